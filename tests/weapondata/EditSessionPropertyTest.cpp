// Random editing sessions on generated weapon files, checked after every command against the
// model of SessionModel.h and a model of the files here: the lines, every step of the
// history, the clean point, what each page shows, what commits and saves return and write.
#include "EditSession.h"
#include "FieldEdit.h"
#include "PageBinding.h"
#include "SessionModel.h"

#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>
#include <rapidcheck/state.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>

namespace fs = std::filesystem;

namespace {
using namespace SessionModel;

// Seen and Disk are kept apart so that a write by another program, which changes Disk alone, makes
// the two differ; a checked save is refused while they do. Saving over the file or loading it
// brings them together again.
struct TModel : TSessionModel {
    std::string File;                        // what Save writes; "" when none is open
    std::string Seen;                        // the file's bytes as last read or written here
    std::map<std::string, std::string> Disk; // bytes each file must hold
    // The number goes into the next file name, whether fileN, copyN or asN, and goes up with each
    // new file, so no two commands of a run make the same name.
    int Files = 0;                           // files made so far
    std::vector<std::string> Texts;          // the files another load may open

    // Sets the session's side only. The caller puts the same bytes into Disk first, or Verify
    // would look for a file the model does not hold.
    void Load(const std::string& Text, const std::string& Name) {
        Open(Text);
        File = Name;
        Seen = Text;
    }
};

// ---- The system under test: a session, the editor's page binding and their folder. ----
struct TSut {
    // The two objects do not know each other: each page call is handed the session, and a change
    // to the lines reaches the pages only through a following ShowChanged or Clear.
    TEditSession Session;
    TPageBinding Pages;
    fs::path Dir;
    // An empty name stays an empty path, which is what the session must report when no file is
    // open. Joining "" to Dir would give the folder's own path instead.
    std::string PathOf(const std::string& Name) const {
        return Name.empty() ? std::string() : (Dir / Name).string();
    }
    // Binary mode keeps "\r\n", lone "\r" and NUL bytes as they are on the disk. A file that
    // cannot be opened reads as an empty string.
    static std::string Read(const std::string& Path) {
        std::ifstream in(Path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The temporary stream is destroyed at the end of the statement, so the bytes have left its
    // buffer before the caller goes on to load the file or read it back.
    static void Write(const std::string& Path, const std::string& Bytes) {
        std::ofstream(Path, std::ios::binary) << Bytes;
    }
};

// Turns the model's spans into the session's own step type, both to compare recorded steps with ==
// and to make the step that TCommitSpans commits.
THistoryStep StepOf(const TSteps& Spans) {
    THistoryStep step;
    for (const TSpan& span : Spans)
        step.Spans.push_back({span.Line, span.Old, span.New});
    return step;
}

void VerifyPage(const TModel& Model, const TSut& Sut, bool GunAiming) {
    const TEntryList list = GunAiming ? TEntryList::GunAiming : TEntryList::Weapon;
    const TShownPage& page = Model.Page(GunAiming);
    // A page that shows nothing must give no name at all, which differs from an empty name: TShow
    // can ask for "" too.
    RC_ASSERT(Sut.Pages.ShownName(list) == (page.Valid ? std::optional(page.Name) : std::nullopt));
    // Checked before the early return, so a page that shows nothing must also agree with the model
    // about its line.
    RC_ASSERT(Sut.Pages.ShownLine(Sut.Session, list) == Model.ShownLine(GunAiming));
    if (!page.Valid)
        return;
    if (GunAiming) {
        const TGunAimPage& shown = Sut.Pages.ShownGunAimPage();
        RC_ASSERT(std::vector<std::string>(shown.begin(), shown.end()) == page.Page.Slots);
    } else {
        // Slots and flags are copied into vectors because the model holds them as vectors, and
        // containers of different types do not compare with ==.
        const TWeaponPage& shown = Sut.Pages.ShownWeaponPage();
        RC_ASSERT(std::vector<std::string>(shown.Slots.begin(), shown.Slots.end()) ==
                  page.Page.Slots);
        RC_ASSERT(std::vector<bool>(shown.Flags.begin(), shown.Flags.end()) == page.Page.Flags);
    }
}

// After every command: the lines, the whole history (each step, so every undo and redo
// target), the clean point, the file named, what each page shows; with Disk, every file.
std::atomic<long> gCommands{0}; // commands run, for the long run's figure

// Model is the state after the command, while run gets the state before it, so callers pass
// nextState(Model) or a copy they advanced themselves. Disk is set by the commands that deal with
// files; the others skip reading every file back.
void Verify(const TModel& Model, const TSut& Sut, bool Disk = false) {
    // Counts calls of Verify, so the first check of each run, made before its commands, adds one
    // as well.
    ++gCommands;
    RC_ASSERT(Sut.Session.Lines().Lines() == Model.Lines());
    RC_ASSERT(Sut.Session.Done() == Model.Done);
    RC_ASSERT(Sut.Session.IsClean() == Model.Clean());
    RC_ASSERT(Sut.Session.CanUndo() == (Model.Done > 0));
    // Done is how many steps are applied; the steps from index Done on are undone ones that redo
    // can bring back. With 5 steps and Done at 3, undo takes back step 2 and redo applies step 3.
    RC_ASSERT(Sut.Session.CanRedo() == (Model.Done < static_cast<int>(Model.Steps.size())));
    RC_ASSERT(Sut.Session.Steps().size() == Model.Steps.size());
    // The undone steps are compared too, so a wrong redo target shows at once and not only when a
    // later redo uses it.
    for (std::size_t i = 0; i < Model.Steps.size(); ++i)
        RC_ASSERT(Sut.Session.Steps()[i] == StepOf(Model.Steps[i]));
    RC_ASSERT(Sut.Session.Path() == Sut.PathOf(Model.File));
    // The stamp is held against Seen and not against Disk: after another program's write it must
    // still describe the file as the session last read or wrote it.
    if (!Model.File.empty())
        RC_ASSERT(Sut.Session.Stamp().Size == Model.Seen.size());
    VerifyPage(Model, Sut, false);
    VerifyPage(Model, Sut, true);
    // Goes over every file of the run, including copies and files no longer open, so a save that
    // touches the wrong file is noticed.
    if (Disk)
        for (const auto& [name, bytes] : Model.Disk)
            RC_ASSERT(TSut::Read(Sut.PathOf(name)) == bytes);
}

// ---- Generated files with the format's traps. ----
const std::vector<std::string> kFireTypes{"MELEE",       "PROJECTILE", "INSTANT_HIT", "USE",
                                          "AREA_EFFECT", "CAMERA",     "melee",       "x"};

// Of 12 parts, 4 are plain numbers, 6 are names and odd bytes, and 2 are texts that are empty or
// hold blanks, marks or line breaks. The NUL text needs its length given, as a conversion from the
// literal alone would stop at the NUL.
rc::Gen<std::string> Value() {
    return rc::gen::weightedOneOf<std::string>({
        // Numbers are what most boxes take; the rest are refused there and kept elsewhere.
        {4, rc::gen::element<std::string>("7", "0.25", "+4", "-0.5", "12.", ".5")},
        {6, rc::gen::element<std::string>("1", "2.5", "-3", "x", "ALPHA", "BRAVO", "X[1]",
                                          "ALPHA[1]", "CUCHILLO\xE9", "\x80\xFF", "\x01",
                                          std::string("a\0b", 3), "0", "3", "F00")},
        {2, rc::gen::element<std::string>("", "a b", "a\tb", "a#b", "%a", "a\rb", "a\nb")},
    });
}

// One line of a weapon file.
rc::Gen<std::string> WeaponLine() {
    using namespace rc;
    // Inside gen::exec each * draws a value that later draws may depend on, here the layout on the
    // type and the field count on the layout, and rapidcheck can still shrink them.
    return gen::exec([] {
        const std::string type =
            *gen::element<std::string>("MELEE", "PROJECTILE", "INSTANT_HIT", "USE", "AREA_EFFECT");
        const TModelLayout layout = LayoutOfType(type);
        // The "\xA3" mark is drawn for MELEE lines only, about half of them; lines of the other
        // types start with "$".
        std::string line = type == "MELEE" && *gen::arbitrary<bool>() ? "\xA3" : "$";
        line += *gen::element<std::string>(" ", "  ", "\t") +
                *gen::element<std::string>("ALPHA", "BRAVO", "X", "CUCHILLO\xE9", "D\x80") + " " +
                type;
        // Short lines stop early; long ones carry fields past the layout.
        const int count =
            *gen::weightedOneOf<int>({{3, gen::just(layout.Count)},
                                      {1, gen::inRange(3, layout.Count)},
                                      {1, gen::inRange(layout.Count + 1, layout.Count + 4)}});
        // Mark, name and type are fields 1 to 3, so the loop starts at 4. A count of 3 leaves the
        // line with nothing after its type.
        for (int number = 4; number <= count; ++number) {
            std::string field;
            if (number == layout.Flags) {
                // The upper bound of inRange is left out, so a layout of 5 digits gives 1 to 6 of
                // them: too few, just enough, or one too many.
                const int digits = *gen::inRange(1, layout.Digits + 2);
                // Four times in five the digit comes from the first GroupCapacity + 1 characters,
                // so a capacity of 7 gives 0 to 7. Otherwise it is any of the 23, which includes
                // capitals, values too large for the group and "G", which is no hex digit. Groups
                // past the fifth use the fifth one's capacity.
                for (int group = 1; group <= digits; ++group)
                    field += "0123456789abcdefABCDEFG"[*gen::inRange(
                        0, *gen::weightedOneOf<int>(
                               {{4, gen::just(GroupCapacity(std::min(group, 5)) + 1)},
                                {1, gen::just(23)}}))];
            } else {
                field = *gen::element<std::string>("1", "0.5", "x9", std::string("n\0l", 3),
                                                   "\xC0\xFF", "\x81\x8D", "2");
            }
            // The single space is listed twice, so half of the gaps are one space and a quarter
            // each are two spaces or a tab.
            line += *gen::element<std::string>(" ", " ", "  ", "\t") + field;
        }
        return line;
    });
}

rc::Gen<std::string> AnyLine() {
    using namespace rc;
    // Six lines in ten are weapon entries, two are gun-aiming entries and two are comments, blank
    // lines or stray text. The length 14 keeps the NUL in the comment and the text behind it.
    return gen::weightedOneOf<std::string>({
        {6, WeaponLine()},
        {2, gen::map(
                gen::element<std::string>("SIDEARM", "ALPHA", "X[1]", "GUN\xE9"),
                [](const std::string& Name) { return "% " + Name + " 0.1 0.2 0.3 0.4 5 6 7 8"; })},
        {2, gen::element<std::string>("# comment \x80\xFF", std::string("  # NUL \0 here", 14), "#",
                                      "", "   ", "x y % z", "lone")},
    });
}

// A file's lines, some of them repeated right below themselves (runs of one name).
rc::Gen<std::vector<std::string>> SomeLines() {
    using namespace rc;
    // Half of the non-empty lists get one line a second time, put before a line drawn on its own.
    // The same name can then stand twice, next to each other or far apart.
    return gen::exec([] {
        std::vector<std::string> lines = *gen::container<std::vector<std::string>>(AnyLine());
        if (!lines.empty() && *gen::arbitrary<bool>())
            lines.insert(lines.begin() + *gen::inRange<std::size_t>(0, lines.size()),
                         lines[*gen::inRange<std::size_t>(0, lines.size())]);
        return lines;
    });
}

rc::Gen<std::string> WeaponFile() {
    using namespace rc;
    return gen::exec([] {
        std::vector<std::string> lines = *SomeLines();
        // Now and then a file over 64 KiB: its entries many times over.
        if (!lines.empty() &&
            *gen::weightedOneOf<bool>({{1, gen::just(true)}, {9, gen::just(false)}})) {
            // The copy is needed because the loop below appends to lines: walking lines itself
            // would read a vector that grows and moves its storage.
            const std::vector<std::string> block = lines;
            // The size is tested only between whole blocks. The 2 added for each line stands for a
            // "\r\n" and also makes empty lines count, so a block of one empty line still ends the
            // loop, after 32769 rounds.
            for (std::size_t bytes = 0; bytes <= 65536;)
                for (const std::string& line : block) {
                    lines.push_back(line);
                    bytes += line.size() + 2;
                }
        }
        // One file in ten goes without the end line, and then the lines added below simply carry
        // on the list; in the others they stand behind the end.
        if (*gen::weightedOneOf<bool>({{9, gen::just(true)}, {1, gen::just(false)}}))
            lines.push_back(*gen::element<std::string>("ENDWEAPONDATA", "EndWeaponData"));
        const auto after = *gen::container<std::vector<std::string>>(AnyLine());
        lines.insert(lines.end(), after.begin(), after.end());
        std::string text;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            text += lines[i];
            // Each line draws its own break, so one file can mix all three. The last line gets one
            // only half the time, which gives files that end without a line break.
            if (i + 1 < lines.size() || *gen::arbitrary<bool>())
                text += *gen::element<std::string>("\r\n", "\n", "\r");
        }
        return text;
    });
}

// ---- The operations. ----
using TCommand = rc::state::Command<TModel, TSut>;

// The user picks an entry by its place in the list or types a name.
struct TShow : TCommand {
    bool GunAiming;
    std::string Name;
    explicit TShow(const TModel& Model) {
        GunAiming = *rc::gen::arbitrary<bool>();
        const auto listed = Listed(Model.Lines(), GunAiming);
        // Six times in seven the name is one the list holds now. Otherwise, or when the list is
        // empty, it is a fixed name that may or may not be there, so showing an absent entry is
        // tried too.
        if (!listed.empty() &&
            *rc::gen::weightedOneOf<bool>({{6, rc::gen::just(true)}, {1, rc::gen::just(false)}}))
            Name = listed[*rc::gen::inRange<std::size_t>(0, listed.size())].Name;
        else
            Name = *rc::gen::element<std::string>("NOSUCH", "ALPHA", "X[1]", "");
    }
    void apply(TModel& Model) const override { Model.Show(GunAiming, Name); }
    // rapidcheck hands run the model as it was before the command. The command acts on the
    // session, and nextState applies the same command to a copy of the model for the comparison.
    void run(const TModel& Model, TSut& Sut) const override {
        if (GunAiming)
            Sut.Pages.ShowGunAim(Sut.Session, Name);
        else
            Sut.Pages.ShowWeapon(Sut.Session, Name);
        Verify(nextState(Model), Sut);
    }
    void show(std::ostream& Os) const override {
        Os << "Show " << (GunAiming ? "gun-aiming " : "weapon ") << rc::toString(Name);
    }
};

// The pages committed with some boxes changed and some flags toggled, as the window commits
// them whole: a rename, a fire type of this layout or another, any other value.
struct TCommitPage : TCommand {
    bool GunAiming;
    // The same box can be listed twice. Edited and run both go through the list in order, so the
    // later value wins on both sides.
    std::vector<std::pair<std::size_t, std::string>> Values; // box, value
    // Indexes from 0 to 16. A flag listed twice is toggled back, which makes a commit that leaves
    // it as it was.
    std::vector<int> Toggled;                                // flags
    explicit TCommitPage(const TModel& Model) {
        GunAiming =
            *rc::gen::weightedOneOf<bool>({{1, rc::gen::just(true)}, {3, rc::gen::just(false)}});
        // Four times in seven one box is changed, twice in seven two to four, and once in seven
        // none, so a commit of an untouched page is tried as well.
        const int boxes = *rc::gen::weightedOneOf<int>(
            {{4, rc::gen::just(1)}, {2, rc::gen::inRange(2, 5)}, {1, rc::gen::just(0)}});
        for (int i = 0; i < boxes; ++i) {
            const std::size_t box =
                *rc::gen::inRange<std::size_t>(0, GunAiming ? 9 : kSlots.size());
            // The fire type box takes words from kFireTypes, in which "melee" and "x" stand beside
            // the usual spellings; any other box takes a general value.
            const bool fireType = !GunAiming && box == kFireTypeSlot;
            Values.emplace_back(box, fireType ? *rc::gen::elementOf(kFireTypes) : *Value());
        }
        // Now and then a fire type of another layout than the shown line's.
        if (!GunAiming && Model.Weapon.Valid &&
            *rc::gen::weightedOneOf<bool>({{1, rc::gen::just(true)}, {3, rc::gen::just(false)}}))
            Values.emplace_back(kFireTypeSlot, *rc::gen::elementOf(kFireTypes));
        if (!GunAiming)
            Toggled = *rc::gen::container<std::vector<int>>(*rc::gen::inRange(0, 3),
                                                            rc::gen::inRange(0, 17));
    }
    // Makes on the model's page the edits that run makes on the session's page. The two must stay
    // in step, or the commits compared are not the same commit.
    TPage Edited(const TModel& Model) const {
        TPage page = Model.Page(GunAiming).Page;
        // Slots are empty here, so indexing them would be out of bounds. run still edits and
        // commits the session's page, and the model's answer then cannot depend on those edits.
        if (page.Slots.empty()) // never shown: nothing to commit
            return page;
        for (const auto& [box, value] : Values)
            page.Slots[box] = value;
        for (const int flag : Toggled)
            page.Flags[static_cast<std::size_t>(flag)] =
                !page.Flags[static_cast<std::size_t>(flag)];
        return page;
    }
    void apply(TModel& Model) const override { Model.CommitPage(GunAiming, Edited(Model)); }
    void run(const TModel& Model, TSut& Sut) const override {
        bool refused = false;
        int written = -2;
        // Only EFieldEdit counts as a refusal. Any other exception leaves run and fails the
        // property.
        try {
            if (GunAiming) {
                // A copy, as the window has its own boxes: the page the binding holds stays as
                // shown until the commit is called.
                TGunAimPage page = Sut.Pages.ShownGunAimPage();
                for (const auto& [box, value] : Values)
                    page[box] = value;
                written = Sut.Pages.CommitGunAim(Sut.Session, page);
            } else {
                TWeaponPage page = Sut.Pages.ShownWeaponPage();
                for (const auto& [box, value] : Values)
                    page.Slots[box] = value;
                for (const int flag : Toggled)
                    page.Flags[static_cast<std::size_t>(flag)] =
                        !page.Flags[static_cast<std::size_t>(flag)];
                written = Sut.Pages.CommitWeapon(Sut.Session, page);
            }
        } catch (const EFieldEdit&) {
            refused = true;
        }
        // CommitPage is called on a copy by hand, not through nextState, because its result is
        // needed too: whether it refuses, and which line it reports.
        TModel next = Model;
        const auto expected = next.CommitPage(GunAiming, Edited(Model));
        RC_ASSERT(refused == expected.Refused);
        if (!refused)
            RC_ASSERT(written == expected.Line);
        // Runs after a refused commit as well, so the lines, the history and the pages are checked
        // in that case too.
        Verify(next, Sut);
    }
    void show(std::ostream& Os) const override {
        Os << "Commit the " << (GunAiming ? "gun-aiming" : "weapon") << " page with";
        for (const auto& [box, value] : Values)
            Os << " box " << box << "=" << rc::toString(value);
        // Flags are printed from 1 though they are stored from 0; boxes are printed as stored.
        for (const int flag : Toggled)
            Os << " flag " << flag + 1 << " toggled";
    }
};

// A flag box ticked or cleared on the shown weapon and committed.
struct TTick : TCommitPage {
    // The base constructor has already drawn a whole page edit. Its picks are replaced here, and
    // apply, run and show are inherited, so a tick is checked as a commit with one flag toggled
    // and no box changed.
    explicit TTick(const TModel& Model) : TCommitPage(Model) {
        GunAiming = false;
        Values.clear();
        Toggled = {*rc::gen::inRange(0, 17)};
    }
};

struct TUndo : TCommand {
    // A command whose precondition fails is discarded by rapidcheck, so run can count on a step to
    // undo. The same holds for the preconditions of the other commands.
    void checkPreconditions(const TModel& Model) const override { RC_PRE(Model.Done > 0); }
    void apply(TModel& Model) const override { Model.Undo(); }
    void run(const TModel& Model, TSut& Sut) const override {
        const int line = Sut.Session.Undo();
        // Undo is given no pages, so they are told of the changed line here, before Verify
        // compares them with the model's.
        Sut.Pages.ShowChanged(Sut.Session, line);
        // Model is still the state before the undo, so the step taken back is at Done - 1: with
        // Done at 3 it is step 2.
        RC_ASSERT(line == Model.FirstLine(Model.Done - 1));
        Verify(nextState(Model), Sut);
    }
    void show(std::ostream& Os) const override { Os << "Undo"; }
};

struct TRedo : TCommand {
    void checkPreconditions(const TModel& Model) const override {
        RC_PRE(Model.Done < static_cast<int>(Model.Steps.size()));
    }
    void apply(TModel& Model) const override { Model.Redo(); }
    void run(const TModel& Model, TSut& Sut) const override {
        const int line = Sut.Session.Redo();
        Sut.Pages.ShowChanged(Sut.Session, line);
        // Before the redo, Done is the index of the first undone step, so this is the step just
        // applied again.
        RC_ASSERT(line == Model.FirstLine(Model.Done));
        Verify(nextState(Model), Sut);
    }
    void show(std::ostream& Os) const override { Os << "Redo"; }
};

// The lines replaced as a whole (a table's paste, a reload as one step): lines changed in
// place, a few inserted or removed.
struct TReplaceAll : TCommand {
    // Positions count in the lines as they are before anything is removed or inserted. A position
    // drawn twice keeps the later line.
    std::vector<std::pair<std::size_t, std::string>> Changes; // at, new line
    std::size_t InsertAt = 0;
    std::vector<std::string> Inserted;
    std::size_t Removed = 0;
    explicit TReplaceAll(const TModel& Model) {
        const std::size_t count = Model.Lines().size();
        // With no lines there is no position to draw, since inRange needs a range that is not
        // empty.
        if (count > 0)
            Changes = *rc::gen::container<std::vector<std::pair<std::size_t, std::string>>>(
                *rc::gen::inRange(0, 4),
                rc::gen::pair(rc::gen::inRange<std::size_t>(0, count), AnyLine()));
        if (*rc::gen::arbitrary<bool>()) {
            // The bound count + 1 lets the insertion fall behind the last line, and at 0 when
            // there are no lines.
            InsertAt = *rc::gen::inRange<std::size_t>(0, count + 1);
            Inserted =
                *rc::gen::container<std::vector<std::string>>(*rc::gen::inRange(0, 3), AnyLine());
            // No more than three lines go, and no more than are left: with 10 lines and InsertAt
            // at 9 the bound is 2, so none or one is removed.
            Removed =
                *rc::gen::inRange<std::size_t>(0, std::min<std::size_t>(count - InsertAt, 3) + 1);
        }
    }
    // The positions were drawn for the model at that moment. When rapidcheck shrinks a failing run
    // it drops earlier commands, and the lines may then be fewer, so the positions are tested
    // again.
    void checkPreconditions(const TModel& Model) const override {
        for (const auto& change : Changes)
            RC_PRE(change.first < Model.Lines().size());
        RC_PRE(InsertAt + Removed <= Model.Lines().size());
    }
    // The order matters: changes use the old positions, then the removal, then the insertion at
    // the same place. A line changed inside the removed range is lost with it.
    std::vector<std::string> Target(const TModel& Model) const {
        std::vector<std::string> lines = Model.Lines();
        for (const auto& [at, line] : Changes)
            lines[at] = line;
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(InsertAt),
                    lines.begin() + static_cast<std::ptrdiff_t>(InsertAt + Removed));
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(InsertAt), Inserted.begin(),
                     Inserted.end());
        return lines;
    }
    // Where the lines differ: with as many lines as before, one span for each changed line;
    // otherwise one span from the first line that differs to the last.
    TSteps Expected(const TModel& Model) const {
        const std::vector<std::string>& now = Model.Lines();
        const std::vector<std::string> target = Target(Model);
        TSteps spans;
        if (now.size() == target.size()) {
            for (std::size_t i = 0; i < now.size(); ++i)
                if (now[i] != target[i])
                    spans.push_back({static_cast<int>(i), {now[i]}, {target[i]}});
            return spans;
        }
        std::size_t head = 0;
        while (head < now.size() && head < target.size() && now[head] == target[head])
            ++head;
        std::size_t tail = 0;
        while (tail + head < now.size() && tail + head < target.size() &&
               now[now.size() - 1 - tail] == target[target.size() - 1 - tail])
            ++tail;
        spans.push_back({static_cast<int>(head),
                         {now.begin() + static_cast<std::ptrdiff_t>(head),
                          now.end() - static_cast<std::ptrdiff_t>(tail)},
                         {target.begin() + static_cast<std::ptrdiff_t>(head),
                          target.end() - static_cast<std::ptrdiff_t>(tail)}});
        return spans;
    }
    void apply(TModel& Model) const override {
        // Both values are worked out before Commit changes the model's lines. When the target
        // equals the lines there is no step, so nothing is committed and the history stays as it
        // was.
        if (const TSteps spans = Expected(Model); Target(Model) != Model.Lines()) {
            Model.Commit(spans);
            // After Commit the new step is at Done - 1. This is the model's side of the
            // ShowChanged call in run.
            Model.FollowStep(Model.FirstLine(Model.Done - 1));
        }
    }
    void run(const TModel& Model, TSut& Sut) const override {
        const bool made = Sut.Session.ReplaceAll(Target(Model));
        RC_ASSERT(made == (Target(Model) != Model.Lines()));
        // Only when a step was made is the last one in Steps the one just committed; otherwise it
        // would be an older step, or there would be none.
        if (made)
            Sut.Pages.ShowChanged(Sut.Session, Sut.Session.Steps().back().Spans.front().Line);
        Verify(nextState(Model), Sut);
    }
    void show(std::ostream& Os) const override {
        Os << "Replace all lines: " << Changes.size() << " changed, " << Inserted.size()
           << " inserted and " << Removed << " removed at " << InsertAt;
    }
};

// A step of spans given whole, as a patch or a take-theirs makes it: lines replaced,
// inserted before a line, removed; some spans may change nothing.
struct TCommitSpans : TCommand {
    // Only the place and the number of the dropped lines are kept. Their text is read from the
    // model when the spans are built, so the old lines agree with the lines at hand after
    // shrinking too.
    struct TPiece {
        std::size_t At;
        std::size_t Dropped;
        std::vector<std::string> Taken;
    };
    std::vector<TPiece> Pieces; // in order, apart
    explicit TCommitSpans(const TModel& Model) {
        const std::size_t count = Model.Lines().size();
        std::size_t from = 0;
        const int pieces = *rc::gen::inRange(1, 4);
        for (int i = 0; i < pieces && from <= count; ++i) {
            // The bound count + 1 allows a place behind the last line, where nothing can be
            // dropped and the piece can only append.
            const std::size_t at = *rc::gen::inRange<std::size_t>(from, count + 1);
            const std::size_t dropped =
                *rc::gen::inRange<std::size_t>(0, std::min<std::size_t>(count - at, 2) + 1);
            std::vector<std::string> taken =
                *rc::gen::container<std::vector<std::string>>(*rc::gen::inRange(0, 3), AnyLine());
            // Now and then a span that keeps its lines.
            if (dropped > 0 && *rc::gen::weightedOneOf<bool>(
                                   {{1, rc::gen::just(true)}, {5, rc::gen::just(false)}}))
                taken.assign(Model.Lines().begin() + static_cast<std::ptrdiff_t>(at),
                             Model.Lines().begin() + static_cast<std::ptrdiff_t>(at + dropped));
            // A piece that neither drops nor takes is left out here. All pieces may go this way,
            // and the command then commits an empty step, which must return false.
            if (dropped == 0 && taken.empty())
                continue;
            Pieces.push_back({at, dropped, std::move(taken)});
            // Moves past the dropped lines, and by at least one, so two insertions do not share a
            // place: a piece at 4 that drops none lets the next start at 5, one that drops two at
            // 6.
            from = at + std::max<std::size_t>(dropped, 1);
        }
    }
    // All line numbers refer to the lines before the step; no span's place is shifted by the
    // pieces ahead of it.
    TSteps Spans(const TModel& Model) const {
        TSteps spans;
        for (const TPiece& piece : Pieces)
            spans.push_back(
                {static_cast<int>(piece.At),
                 {Model.Lines().begin() + static_cast<std::ptrdiff_t>(piece.At),
                  Model.Lines().begin() + static_cast<std::ptrdiff_t>(piece.At + piece.Dropped)},
                 piece.Taken});
        return spans;
    }
    void checkPreconditions(const TModel& Model) const override {
        for (const TPiece& piece : Pieces)
            RC_PRE(piece.At + piece.Dropped <= Model.Lines().size());
    }
    // The spans that change something; no step when none does.
    TSteps Expected(const TModel& Model) const {
        TSteps spans = Spans(Model);
        // Worked out from the model at hand and not remembered from the draw: a piece made to keep
        // its lines can become a real change once shrinking alters what stands there.
        std::erase_if(spans, [](const TSpan& Span) { return Span.Old == Span.New; });
        return spans;
    }
    void apply(TModel& Model) const override {
        if (const TSteps spans = Expected(Model); !spans.empty()) {
            Model.Commit(spans);
            Model.FollowStep(Model.FirstLine(Model.Done - 1));
        }
    }
    void run(const TModel& Model, TSut& Sut) const override {
        // The session gets all spans, those that change nothing included. Verify then compares the
        // recorded step with the filtered one, so the session must have dropped them itself.
        const bool made = Sut.Session.Commit(StepOf(Spans(Model)));
        RC_ASSERT(made == !Expected(Model).empty());
        if (made)
            Sut.Pages.ShowChanged(Sut.Session, Sut.Session.Steps().back().Spans.front().Line);
        Verify(nextState(Model), Sut);
    }
    void show(std::ostream& Os) const override {
        Os << "Commit a step of";
        for (const TPiece& piece : Pieces)
            Os << " [at " << piece.At << " drop " << piece.Dropped << " take "
               << rc::toString(piece.Taken) << "]";
    }
};

// Saves: Save that first checks the file is as it was read, Save that writes over it (the
// user said so), a copy elsewhere, Save As, and saves that fail (no such folder).
enum class TSaveKind { Checked, Overwrite, Copy, SaveAs, FailedSave, FailedSaveAs };
struct TSave : TCommand {
    TSaveKind Kind =
        *rc::gen::element(TSaveKind::Checked, TSaveKind::Overwrite, TSaveKind::Copy,
                          TSaveKind::SaveAs, TSaveKind::FailedSave, TSaveKind::FailedSaveAs);
    // Only the two saves to the session's own path need an open file; copies, Save As and the
    // failing saves bring a path with them.
    void checkPreconditions(const TModel& Model) const override {
        if (Kind == TSaveKind::Checked || Kind == TSaveKind::Overwrite)
            RC_PRE(!Model.File.empty());
    }
    // apply and run both see the model before the command, so they arrive at the same name: with
    // Files at 3 it is copy3.dat or as3.dat. This is why apply takes the name before it counts the
    // file.
    std::string Name(const TModel& Model) const {
        return (Kind == TSaveKind::Copy ? "copy" : "as") + std::to_string(Model.Files) + ".dat";
    }
    // The contents decide: another program writing the same bytes again does not make a checked
    // save fail, while an appended line does.
    bool Refused(const TModel& Model) const {
        return Kind == TSaveKind::FailedSave || Kind == TSaveKind::FailedSaveAs ||
               (Kind == TSaveKind::Checked && Model.Disk.at(Model.File) != Model.Seen);
    }
    void apply(TModel& Model) const override {
        if (Refused(Model))
            return;
        const std::string bytes = SavedBytes(Model.Lines());
        std::string name = Model.File;
        if (Kind == TSaveKind::Copy || Kind == TSaveKind::SaveAs) {
            name = Name(Model);
            ++Model.Files;
        }
        Model.Disk[name] = bytes;
        // A copy elsewhere leaves the changes unsaved: the file the session names lacks them.
        if (name == Model.File || Kind == TSaveKind::SaveAs) {
            // Saving to the open file or under a new name makes the present step the clean point,
            // and later checked saves compare with the bytes just written.
            Model.File = name;
            Model.Seen = bytes;
            Model.CleanAt = Model.Done;
        }
    }
    void run(const TModel& Model, TSut& Sut) const override {
        TEditSession& session = Sut.Session;
        // The folder is not made anywhere, so a save to this path has to fail.
        const std::string missing = (Sut.Dir / "no-such-folder" / "x.dat").string();
        std::optional<TFileStamp> written;
        bool refused = false;
        try {
            switch (Kind) {
            case TSaveKind::Checked: {
                // The stamp is copied first, so the pointer given to SaveTo refers to the file as
                // it was read, whatever the session does with its own stamp during the save.
                const TFileStamp read = session.Stamp();
                written = session.SaveTo(session.Path(), &read);
                break;
            }
            case TSaveKind::Overwrite:
                // Without a stamp to compare, the save goes through even when another program has
                // written the file since.
                written = session.SaveTo(session.Path());
                break;
            case TSaveKind::Copy:
                written = session.SaveTo(Sut.PathOf(Name(Model)));
                break;
            case TSaveKind::SaveAs:
                written = session.SaveAs(Sut.PathOf(Name(Model)));
                break;
            case TSaveKind::FailedSave:
                written = session.SaveTo(missing);
                break;
            case TSaveKind::FailedSaveAs:
                written = session.SaveAs(missing);
                break;
            }
        } catch (const std::exception&) {
            refused = true;
        }
        // Fails both ways: on a save that throws when it should work and on one that works when it
        // should be refused.
        RC_ASSERT(refused == Refused(Model));
        // Empty after a refused save. The lines of the earlier model serve here because saving
        // does not change them.
        if (written) {
            RC_ASSERT(written->Exists);
            RC_ASSERT(written->Size == SavedBytes(Model.Lines()).size());
        }
        RC_ASSERT(!fs::exists(missing));
        Verify(nextState(Model), Sut, true);
    }
    void show(std::ostream& Os) const override {
        // Indexed by the value of Kind, so the order must follow TSaveKind.
        static const char* const kNames[] = {
            "Save, checking the disk", "Save over the disk",    "Save a copy", "Save As",
            "Save into no folder",     "Save As into no folder"};
        Os << kNames[static_cast<int>(Kind)];
    }
};

// Another program writes the open file.
struct TDiskChange : TCommand {
    std::string Appended = *rc::gen::element<std::string>("# theirs\r\n", "$ THEIRS USE 1\r\n");
    bool Same =
        *rc::gen::weightedOneOf<bool>({{1, rc::gen::just(true)}, {4, rc::gen::just(false)}});
    void checkPreconditions(const TModel& Model) const override { RC_PRE(!Model.File.empty()); }
    // The same bytes written again (a program that saved it unchanged) are no change.
    std::string Bytes(const TModel& Model) const {
        return Same ? Model.Disk.at(Model.File) : Model.Disk.at(Model.File) + Appended;
    }
    // Seen stays as it was, which is how a later checked save finds out about the change.
    void apply(TModel& Model) const override { Model.Disk[Model.File] = Bytes(Model); }
    void run(const TModel& Model, TSut& Sut) const override {
        // The session is not told of the write. The check after it shows that its lines, history
        // and stamp stay put until it saves or loads.
        TSut::Write(Sut.PathOf(Model.File), Bytes(Model));
        Verify(nextState(Model), Sut, true);
    }
    void show(std::ostream& Os) const override {
        Os << "Another program writes the file" << (Same ? " unchanged" : "");
    }
};

// Another file is loaded, the same file again, a file that is not there, or the file is
// closed; with unsaved changes the user is asked first and saves, drops them, or cancels.
enum class TAnswer { Save, Discard, Cancel };
enum class TLoadKind { Another, Again, Missing, Close };
struct TLoad : TCommand {
    TLoadKind Kind = *rc::gen::weightedOneOf<TLoadKind>({{3, rc::gen::just(TLoadKind::Another)},
                                                         {2, rc::gen::just(TLoadKind::Again)},
                                                         {1, rc::gen::just(TLoadKind::Missing)},
                                                         {1, rc::gen::just(TLoadKind::Close)}});
    // An index into Texts, which keeps its size for the whole run, so it stays valid when earlier
    // commands are dropped.
    std::size_t Text;
    TAnswer Answer = *rc::gen::element(TAnswer::Save, TAnswer::Discard, TAnswer::Cancel);
    explicit TLoad(const TModel& Model)
        : Text(*rc::gen::inRange<std::size_t>(0, Model.Texts.size())) {}
    void checkPreconditions(const TModel& Model) const override {
        if (Kind == TLoadKind::Again)
            RC_PRE(!Model.File.empty());
    }
    // Loading a missing file fails before anything could be lost, so no question is modelled for
    // it; its Answer then counts for nothing.
    bool Asked(const TModel& Model) const { return !Model.Clean() && Kind != TLoadKind::Missing; }
    bool Goes(const TModel& Model) const { return !Asked(Model) || Answer != TAnswer::Cancel; }
    // Without an open file there is nowhere to save to, so the answer Save writes nothing and the
    // load goes on, as with Discard.
    bool SavesFirst(const TModel& Model) const {
        return Asked(Model) && Answer == TAnswer::Save && !Model.File.empty();
    }
    std::string Name(const TModel& Model) const {
        return "file" + std::to_string(Model.Files) + ".dat";
    }
    void apply(TModel& Model) const override {
        if (!Goes(Model) || Kind == TLoadKind::Missing)
            return;
        // Comes before the bytes are read below: loading the same file again must bring back what
        // was just saved. The save writes over what another program put there, with no look at
        // Seen.
        if (SavesFirst(Model)) {
            Model.Disk[Model.File] = SavedBytes(Model.Lines());
            Model.Seen = Model.Disk[Model.File];
            Model.CleanAt = Model.Done;
        }
        if (Kind == TLoadKind::Close) {
            Model.Load("", "");
            Model.Seen.clear();
            return;
        }
        // Again keeps the open file's name and reads Disk, so it picks up what another program
        // wrote; Another gets a new name and its text on Disk before the load.
        std::string name = Model.File;
        if (Kind == TLoadKind::Another) {
            name = Name(Model);
            ++Model.Files;
            Model.Disk[name] = Model.Texts[Text];
        }
        Model.Load(Model.Disk[name], name);
    }
    void run(const TModel& Model, TSut& Sut) const override {
        if (Kind == TLoadKind::Missing) {
            // apply leaves the model alone in this case, so after the exception the old file, its
            // history and the pages must all still be there.
            RC_ASSERT_THROWS(Sut.Session.Load(Sut.PathOf("missing.dat")));
        } else if (Goes(Model)) {
            if (SavesFirst(Model))
                Sut.Session.Save();
            if (Kind == TLoadKind::Close) {
                Sut.Session.Close();
            } else {
                std::string path = Sut.Session.Path();
                if (Kind == TLoadKind::Another) {
                    path = Sut.PathOf(Name(Model));
                    TSut::Write(path, Model.Texts[Text]);
                }
                Sut.Session.Load(path);
            }
            // Load and Close are given no pages, so what they show from the old file is cleared by
            // hand. A cancelled or failed load does not get here and keeps its pages.
            Sut.Pages.Clear();
        }
        Verify(nextState(Model), Sut, true);
    }
    void show(std::ostream& Os) const override {
        // These names and the answers below are indexed by the enum values, so their order must
        // follow TLoadKind and TAnswer.
        static const char* const kKinds[] = {"Load another file", "Load the file again",
                                             "Load a missing file", "Close"};
        static const char* const kAnswers[] = {"Save", "Discard", "Cancel"};
        Os << kKinds[static_cast<int>(Kind)];
        if (Kind == TLoadKind::Another)
            Os << " (" << Text << ")";
        Os << ", answering " << kAnswers[static_cast<int>(Answer)];
    }
};

// Goes into the folder's name beside a random number, so the runs of one process, shrinking
// included, each get a folder of their own.
std::atomic<int> gRun{0};

// The figure a long run reports: how many commands it ran in all, shrinking included.
struct TCommandCount : testing::Environment {
    void TearDown() override { std::printf("commands run: %ld\n", gCommands.load()); }
};
// googletest takes ownership of the environment and deletes it. The variable is there so that the
// registration runs during static initialization, before the tests start.
[[maybe_unused]] testing::Environment* const gCount =
    testing::AddGlobalTestEnvironment(new TCommandCount);
} // namespace

// The mix makes long histories: commits, ticks, undo and redo far more often than loads.
RC_GTEST_PROP(EditSession, RandomSessionsFollowTheRules, ()) {
    TModel model;
    // Three texts for the whole run; the first is also the file the session starts with.
    model.Texts = *rc::gen::container<std::vector<std::string>>(3, WeaponFile());
    // Saves are safe saves, flushed to the disk: a folder in memory keeps the runs short.
    const fs::path dir =
        (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
        ("kv-session-" + std::to_string(std::random_device{}()) + "-" + std::to_string(gRun++));
    fs::create_directories(dir);
    TSut sut{{}, {}, dir};
    // file0.dat is made right here, so the next number free for a name is 1.
    model.Files = 1;
    model.Disk["file0.dat"] = model.Texts[0];
    TSut::Write(sut.PathOf("file0.dat"), model.Texts[0]);
    // The file has to be on the disk before the session loads it. The model is then brought to the
    // same state, and the two are compared before the first command.
    sut.Session.Load(sut.PathOf("file0.dat"));
    model.Load(model.Texts[0], "file0.dat");
    Verify(model, sut, true);
    // Each type is as likely as the number of times it is listed: of 29 entries, TUndo and
    // TCommitPage have 5 each, TLoad and TDiskChange 1 each. Commands whose precondition fails are
    // drawn anew, so the real shares shift a little.
    rc::state::check(model, sut,
                     rc::state::gen::execOneOfWithArgs<
                         TShow, TShow, TShow, TCommitPage, TCommitPage, TCommitPage, TCommitPage,
                         TCommitPage, TTick, TTick, TTick, TTick, TUndo, TUndo, TUndo, TUndo, TUndo,
                         TRedo, TRedo, TRedo, TRedo, TReplaceAll, TReplaceAll, TCommitSpans,
                         TCommitSpans, TSave, TSave, TDiskChange, TLoad>());
    fs::remove_all(dir);
}
