// Random editing sessions on generated weapon files, checked after every step against a
// small model of the rules written here: which lines the lists show and under which names,
// what a value edit and a ticked flag write, what a step of the history holds, when the
// lines are clean, and the bytes of every save.
#include "EditSession.h"
#include "FieldEdit.h"
#include "PageBinding.h"

#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>
#include <rapidcheck/state.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>

namespace fs = std::filesystem;

namespace {
// ---- The model: the rules, written from the file format and the editor's promises. ----

// CR, LF and CR LF each end a line; a break at the very end adds no empty line.
std::vector<std::string> SplitLines(std::string_view Text) {
    std::vector<std::string> lines;
    std::string line;
    bool any = false;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const char c = Text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            any = false;
            if (c == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
            any = true;
        }
    }
    if (any)
        lines.push_back(line);
    return lines;
}

// A save: every line followed by CR LF.
std::string SavedBytes(const std::vector<std::string>& Lines) {
    std::string bytes;
    for (const auto& line : Lines)
        bytes += line + "\r\n";
    return bytes;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Fields: the runs of non-blanks, after an empty first field when the line starts with a
// blank; a line of blanks has none.
std::vector<std::string> Fields(const std::string& Line) {
    std::vector<std::string> fields;
    std::string token;
    for (const char c : Line) {
        if (IsBlank(c)) {
            if (!token.empty())
                fields.push_back(token);
            token.clear();
        } else {
            token += c;
        }
    }
    if (!token.empty())
        fields.push_back(token);
    if (!fields.empty() && !Line.empty() && IsBlank(Line.front()))
        fields.insert(fields.begin(), "");
    return fields;
}

std::string FieldOf(const std::string& Line, int Number) {
    const auto fields = Fields(Line);
    return Number >= 1 && Number <= static_cast<int>(fields.size())
               ? fields[static_cast<std::size_t>(Number - 1)]
               : std::string();
}

std::string Join(const std::vector<std::string>& Fields) {
    std::string line;
    for (std::size_t i = 0; i < Fields.size(); ++i)
        line += (i ? " " : "") + Fields[i];
    return line;
}

std::string Trimmed(std::string Name) {
    const auto control = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!Name.empty() && control(Name.front()))
        Name.erase(Name.begin());
    while (!Name.empty() && control(Name.back()))
        Name.pop_back();
    return Name;
}

bool IsEndMarker(const std::string& Line) {
    static const std::string kEnd = "ENDWEAPONDATA";
    if (Line.size() != kEnd.size())
        return false;
    for (std::size_t i = 0; i < Line.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(Line[i])) != kEnd[i])
            return false;
    return true;
}

struct TListed {
    std::string Name;
    int Line;
};

// The two lists: nothing without an end marker, nothing from it on. A weapon is a line with
// no "#" or "%", named by field 2, a repeat of the name above (lines with "#" or "%" do not
// count) numbered [1], [2], ...; a gun-aiming entry has "%" as field 1.
std::vector<TListed> Listed(const std::vector<std::string>& Lines, bool GunAiming) {
    std::vector<TListed> listed;
    int end = -1;
    for (std::size_t i = 0; i < Lines.size() && end < 0; ++i)
        if (IsEndMarker(Lines[i]))
            end = static_cast<int>(i);
    std::string previous;
    int running = 1;
    for (int i = 0; i < end; ++i) {
        const std::string& line = Lines[static_cast<std::size_t>(i)];
        if (GunAiming) {
            if (FieldOf(line, 1) == "%" && !FieldOf(line, 2).empty())
                listed.push_back({Trimmed(FieldOf(line, 2)), i});
            continue;
        }
        if (line.find_first_of("#%") != std::string::npos)
            continue;
        const std::string field = FieldOf(line, 2);
        std::string name = field;
        if (field == previous)
            name += "[" + std::to_string(running++) + "]";
        else
            running = 1;
        previous = field;
        if (!name.empty())
            listed.push_back({Trimmed(name), i});
    }
    return listed;
}

int Resolve(const std::vector<TListed>& Listed, const std::string& Name) {
    if (Name.empty())
        return -1;
    for (const auto& entry : Listed)
        if (entry.Name == Name)
            return entry.Line;
    return -1;
}

// The layouts by their fire type (field 3): field counts, flag fields and digits.
struct TModelLayout {
    int Count;  // fields, marker included
    int Flags;  // the flags field's number
    int Digits; // its groups
    bool Melee;
};
TModelLayout LayoutOfLine(const std::string& Line) {
    const std::string type = FieldOf(Line, 3);
    if (type == "MELEE")
        return {12, 11, 3, true};
    if (type == "PROJECTILE")
        return {30, 26, 5, false};
    return {26, 26, 4, false};
}

// Flag i (0-based, check box order): its group and weight; group 2 has two flags, group 5
// three, the others four.
std::pair<int, int> FlagPlace(int Flag) {
    static const int kGroups[] = {1, 1, 1, 1, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5};
    static const int kWeights[] = {1, 2, 4, 8, 1, 2, 1, 2, 4, 8, 1, 2, 4, 8, 1, 2, 4};
    return {kGroups[Flag], kWeights[Flag]};
}
int GroupCapacity(int Group) {
    return Group == 2 ? 3 : Group == 5 ? 7 : 15;
}
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

struct TStep {
    int Line;
    std::string Old, New;
};

struct TModel {
    std::vector<std::string> Lines;
    std::vector<TStep> Steps;
    int Done = 0;
    int CleanAt = 0;
    std::string File;                        // what Save writes
    std::map<std::string, std::string> Disk; // bytes each file must hold
    std::string WeaponShown, GunShown;       // names the pages show
    int Files = 0;                           // files made so far
    std::vector<std::string> Texts;          // the files another load may open

    bool Clean() const { return Done == CleanAt; }
    int ShownLine(bool GunAiming) const {
        return Resolve(Listed(Lines, GunAiming), GunAiming ? GunShown : WeaponShown);
    }
    // A line replaced by a commit: one step, the steps beyond it gone.
    void Replace(int Line, const std::string& Bytes) {
        if (Lines[static_cast<std::size_t>(Line)] == Bytes)
            return;
        Steps.resize(static_cast<std::size_t>(Done));
        if (CleanAt > Done)
            CleanAt = -1;
        Steps.push_back({Line, Lines[static_cast<std::size_t>(Line)], Bytes});
        Lines[static_cast<std::size_t>(Line)] = Bytes;
        ++Done;
    }
    // After a commit, undo or redo of Line: the page of its list shows it by the name it
    // lists as, if that name reaches it.
    void Follow(int Line, bool GunAiming, bool Always) {
        const auto listed = Listed(Lines, GunAiming);
        std::string& shown = GunAiming ? GunShown : WeaponShown;
        for (const auto& entry : listed)
            if (entry.Line == Line) {
                if (Resolve(listed, entry.Name) == Line)
                    shown = entry.Name;
                else if (Always)
                    shown.clear();
                return;
            }
        if (Always)
            shown.clear();
    }
    void Load(const std::string& Text, const std::string& Name) {
        Lines = SplitLines(Text);
        Steps.clear();
        Done = CleanAt = 0;
        File = Name;
        WeaponShown.clear();
        GunShown.clear();
    }
};

// What writing Value as field Number of Line gives: nullopt when refused (a blank, a line
// break, in a weapon line "#" or "%", or an empty field left inside the line).
std::optional<std::string> EditedLine(const std::string& Line, int Number, const std::string& Value,
                                      bool GunAiming) {
    std::vector<std::string> fields = Fields(Line);
    const int count = static_cast<int>(fields.size());
    if (FieldOf(Line, Number) == Value)
        return Line;
    if (Value.find_first_of(GunAiming ? " \t\r\n" : " \t\r\n#%") != std::string::npos)
        return std::nullopt;
    if (Number > count)
        fields.resize(static_cast<std::size_t>(Number));
    fields[static_cast<std::size_t>(Number - 1)] = Value;
    // An empty field before a filled one would not read back; field 1 may be empty, as a
    // line that starts with a blank reads.
    for (std::size_t i = 1; i < fields.size(); ++i)
        if (fields[i].empty())
            for (std::size_t later = i + 1; later < fields.size(); ++later)
                if (!fields[later].empty())
                    return std::nullopt;
    return Join(fields);
}

// ---- The system under test: a session and its folder. ----
struct TSut {
    TEditSession Session;
    TPageBinding Pages;
    fs::path Dir;
    std::string PathOf(const std::string& Name) const { return (Dir / Name).string(); }
    static std::string Read(const std::string& Path) {
        std::ifstream in(Path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void Write(const std::string& Path, const std::string& Bytes) {
        std::ofstream(Path, std::ios::binary) << Bytes;
    }
};

void Verify(const TModel& Model, const TSut& Sut) {
    RC_ASSERT(Sut.Session.Lines().Lines() == Model.Lines);
    RC_ASSERT(Sut.Session.IsClean() == Model.Clean());
    RC_ASSERT(Sut.Session.CanUndo() == (Model.Done > 0));
    RC_ASSERT(Sut.Session.CanRedo() == (Model.Done < static_cast<int>(Model.Steps.size())));
    if (Model.Done > 0) {
        // What undo would restore.
        const THistoryStep& step = Sut.Session.Steps()[static_cast<std::size_t>(Model.Done - 1)];
        const TStep& expected = Model.Steps[static_cast<std::size_t>(Model.Done - 1)];
        RC_ASSERT(step == THistoryStep::OneLine(expected.Line, expected.Old, expected.New));
    }
    for (const auto& [name, bytes] : Model.Disk)
        RC_ASSERT(TSut::Read(Sut.PathOf(name)) == bytes);
}

// ---- Generated files with the format's traps. ----
rc::Gen<std::string> Value() {
    return rc::gen::oneOf(
        rc::gen::element<std::string>("1", "2.5", "-3", "x", "ALPHA", "BRAVO", "CUCHILLO\xE9",
                                      "\x80\xFF", std::string("a\0b", 3)),
        rc::gen::element<std::string>("", "a b", "a\tb", "a#b", "%a", "a\rb", "a\nb"));
}

// One line of a weapon file and the break after it.
rc::Gen<std::string> WeaponLine() {
    using namespace rc;
    return gen::exec([] {
        const std::string type =
            *gen::element<std::string>("MELEE", "PROJECTILE", "INSTANT_HIT", "USE", "AREA_EFFECT");
        const TModelLayout layout = type == "MELEE"        ? TModelLayout{12, 11, 3, true}
                                    : type == "PROJECTILE" ? TModelLayout{30, 26, 5, false}
                                                           : TModelLayout{26, 26, 4, false};
        std::string line = type == "MELEE" && *gen::arbitrary<bool>() ? "\xA3" : "$";
        line += *gen::element<std::string>(" ", "  ", "\t") +
                *gen::element<std::string>("ALPHA", "BRAVO", "CUCHILLO\xE9", "D\x80") + " " + type;
        // Short lines stop early; long ones carry fields past the layout.
        const int count =
            *gen::weightedOneOf<int>({{3, gen::just(layout.Count)},
                                      {1, gen::inRange(3, layout.Count)},
                                      {1, gen::inRange(layout.Count + 1, layout.Count + 4)}});
        for (int number = 4; number <= count; ++number) {
            std::string field;
            if (number == layout.Flags)
                for (int group = 1; group <= layout.Digits; ++group)
                    field += "0123456789abcdefABCDEF"[*gen::inRange(0, GroupCapacity(group) + 1)];
            else
                field = *gen::element<std::string>("1", "0.5", "x9", std::string("n\0l", 3),
                                                   "\xC0\xFF", "\x81\x8D");
            line += *gen::element<std::string>(" ", " ", "  ", "\t") + field;
        }
        return line;
    });
}

rc::Gen<std::string> AnyLine() {
    using namespace rc;
    return gen::weightedOneOf<std::string>({
        {6, WeaponLine()},
        {2, gen::map(
                gen::element<std::string>("SIDEARM", "ALPHA", "GUN\xE9"),
                [](const std::string& Name) { return "% " + Name + " 0.1 0.2 0.3 0.4 5 6 7 8"; })},
        {2, gen::element<std::string>("# comment \x80\xFF", std::string("  # NUL \0 here", 14), "#",
                                      "", "   ", "x y % z", "lone")},
    });
}

rc::Gen<std::string> WeaponFile() {
    using namespace rc;
    return gen::exec([] {
        const auto before = *gen::container<std::vector<std::string>>(AnyLine());
        const auto after = *gen::container<std::vector<std::string>>(AnyLine());
        std::vector<std::string> lines = before;
        // Runs: a line repeated right below itself.
        if (!lines.empty() && *gen::arbitrary<bool>())
            lines.insert(lines.begin() + *gen::inRange<std::size_t>(0, lines.size()),
                         lines[*gen::inRange<std::size_t>(0, lines.size())]);
        if (*gen::weightedOneOf<bool>({{9, gen::just(true)}, {1, gen::just(false)}}))
            lines.push_back(*gen::element<std::string>("ENDWEAPONDATA", "EndWeaponData"));
        lines.insert(lines.end(), after.begin(), after.end());
        std::string text;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            text += lines[i];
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
        const auto listed = Listed(Model.Lines, GunAiming);
        if (!listed.empty() &&
            *rc::gen::weightedOneOf<bool>({{4, rc::gen::just(true)}, {1, rc::gen::just(false)}}))
            Name = listed[*rc::gen::inRange<std::size_t>(0, listed.size())].Name;
        else
            Name = *rc::gen::element<std::string>("NOSUCH", "ALPHA", "");
    }
    void apply(TModel& Model) const override {
        (GunAiming ? Model.GunShown : Model.WeaponShown) = Name;
    }
    void run(const TModel& Model, TSut& Sut) const override {
        if (GunAiming)
            Sut.Pages.ShowGunAim(Sut.Session, Name);
        else
            Sut.Pages.ShowWeapon(Sut.Session, Name);
        RC_ASSERT(Sut.Pages.ShownLine(Sut.Session,
                                      GunAiming ? TEntryList::GunAiming : TEntryList::Weapon) ==
                  Resolve(Listed(Model.Lines, GunAiming), Name));
        Verify(nextState(Model), Sut);
    }
    void show(std::ostream& Os) const override {
        Os << "Show " << (GunAiming ? "gun-aiming " : "weapon ") << '"' << Name << '"';
    }
};

// A value typed into a box of the shown entry's page and committed (a rename, a fire type
// of the same layout, any other value).
struct TSetValue : TCommand {
    bool GunAiming;
    int Number; // the field
    std::string Text;
    explicit TSetValue(const TModel& Model) {
        GunAiming = *rc::gen::arbitrary<bool>();
        const int line = Model.ShownLine(GunAiming);
        if (GunAiming) {
            Number = *rc::gen::inRange(2, 11);
            Text = *Value();
            return;
        }
        Number = *rc::gen::element(2, 3, 4, 5, 6, 7, 8, 17);
        Text = *Value();
        // A fire type keeps the layout: the general one's others, or the same.
        if (Number == 3 && line >= 0) {
            const std::string type = FieldOf(Model.Lines[static_cast<std::size_t>(line)], 3);
            Text = type == "MELEE" || type == "PROJECTILE"
                       ? type
                       : *rc::gen::element<std::string>("INSTANT_HIT", "USE", "CAMERA", "x");
        }
    }
    void checkPreconditions(const TModel& Model) const override {
        RC_PRE(Model.ShownLine(GunAiming) >= 0);
    }
    // The field's number in the line's layout; 0 where it has none.
    int FieldNumber(const std::string& Line) const {
        if (GunAiming || Number != 17)
            return Number;
        return LayoutOfLine(Line).Melee ? 0 : 17;
    }
    std::optional<std::string> Expected(const TModel& Model) const {
        const std::string& line = Model.Lines[static_cast<std::size_t>(Model.ShownLine(GunAiming))];
        const int number = FieldNumber(line);
        return number == 0 ? line : EditedLine(line, number, Text, GunAiming);
    }
    void apply(TModel& Model) const override {
        const int line = Model.ShownLine(GunAiming);
        if (const auto edited = Expected(Model)) {
            Model.Replace(line, *edited);
            Model.Follow(line, GunAiming, true);
        }
    }
    void run(const TModel& Model, TSut& Sut) const override {
        bool refused = false;
        try {
            if (GunAiming) {
                TGunAimPage page = Sut.Pages.ShownGunAimPage();
                page[static_cast<std::size_t>(Number - 2)] = Text;
                Sut.Pages.CommitGunAim(Sut.Session, page);
            } else {
                TWeaponPage page = Sut.Pages.ShownWeaponPage();
                static const TRecordField kMeanings[] = {
                    TRecordField::Name,        TRecordField::FireType, TRecordField::TargetRange,
                    TRecordField::WeaponRange, TRecordField::ModelId,  TRecordField::ModelId2,
                    TRecordField::WeaponSlot};
                page[Number == 17 ? TRecordField::Accuracy : kMeanings[Number - 2]] = Text;
                Sut.Pages.CommitWeapon(Sut.Session, page);
            }
        } catch (const EFieldEdit&) {
            refused = true;
        }
        RC_ASSERT(refused == !Expected(Model).has_value());
        Verify(nextState(Model), Sut);
    }
    void show(std::ostream& Os) const override {
        Os << "Set " << (GunAiming ? "gun-aiming" : "weapon") << " field " << Number << " to "
           << rc::toString(Text);
    }
};

// A flag box ticked or cleared on the shown weapon and committed.
struct TTick : TCommand {
    int Flag = *rc::gen::inRange(0, 17);
    // The flags field and its digits, when each digit is one its group's boxes can show.
    static std::optional<std::string> Digits(const std::string& Line) {
        const TModelLayout layout = LayoutOfLine(Line);
        const std::string digits = FieldOf(Line, layout.Flags);
        for (std::size_t at = 0; at < digits.size() && static_cast<int>(at) < layout.Digits; ++at) {
            const int value = HexValue(digits[at]);
            if (value < 0 || value > GroupCapacity(static_cast<int>(at) + 1))
                return std::nullopt;
        }
        return digits;
    }
    void checkPreconditions(const TModel& Model) const override {
        const int line = Model.ShownLine(false);
        RC_PRE(line >= 0);
        RC_PRE(Digits(Model.Lines[static_cast<std::size_t>(line)]).has_value());
    }
    // Only the ticked flag's group digit changes (in upper case); a flags field short of the
    // layout's groups gets them all.
    std::optional<std::string> Expected(const TModel& Model) const {
        const std::string& line = Model.Lines[static_cast<std::size_t>(Model.ShownLine(false))];
        const TModelLayout layout = LayoutOfLine(line);
        const auto [group, weight] = FlagPlace(Flag);
        if (group > layout.Digits)
            return line;
        std::string digits = *Digits(line);
        for (int g = 1; g <= layout.Digits; ++g) {
            const auto at = static_cast<std::size_t>(g - 1);
            if (at < digits.size() && g != group)
                continue;
            const int value = at < digits.size() ? HexValue(digits[at]) : 0;
            const char digit = "0123456789ABCDEF"[g == group ? value ^ weight : value];
            if (at < digits.size())
                digits[at] = digit;
            else
                digits += digit;
        }
        return EditedLine(line, layout.Flags, digits, false);
    }
    void apply(TModel& Model) const override {
        const int line = Model.ShownLine(false);
        if (const auto edited = Expected(Model)) {
            Model.Replace(line, *edited);
            Model.Follow(line, false, true);
        }
    }
    void run(const TModel& Model, TSut& Sut) const override {
        TWeaponPage page = Sut.Pages.ShownWeaponPage();
        page.Flags[static_cast<std::size_t>(Flag)] = !page.Flags[static_cast<std::size_t>(Flag)];
        bool refused = false;
        try {
            Sut.Pages.CommitWeapon(Sut.Session, page);
        } catch (const EFieldEdit&) {
            refused = true;
        }
        RC_ASSERT(refused == !Expected(Model).has_value());
        Verify(nextState(Model), Sut);
    }
    void show(std::ostream& Os) const override { Os << "Tick flag " << Flag + 1; }
};

struct TUndo : TCommand {
    void checkPreconditions(const TModel& Model) const override { RC_PRE(Model.Done > 0); }
    void apply(TModel& Model) const override {
        const TStep& step = Model.Steps[static_cast<std::size_t>(--Model.Done)];
        Model.Lines[static_cast<std::size_t>(step.Line)] = step.Old;
        Model.Follow(step.Line, false, false);
        Model.Follow(step.Line, true, false);
    }
    void run(const TModel& Model, TSut& Sut) const override {
        const int line = Sut.Session.Undo();
        Sut.Pages.ShowChanged(Sut.Session, line);
        RC_ASSERT(line == Model.Steps[static_cast<std::size_t>(Model.Done - 1)].Line);
        Verify(nextState(Model), Sut);
    }
    void show(std::ostream& Os) const override { Os << "Undo"; }
};

struct TRedo : TCommand {
    void checkPreconditions(const TModel& Model) const override {
        RC_PRE(Model.Done < static_cast<int>(Model.Steps.size()));
    }
    void apply(TModel& Model) const override {
        const TStep& step = Model.Steps[static_cast<std::size_t>(Model.Done++)];
        Model.Lines[static_cast<std::size_t>(step.Line)] = step.New;
        Model.Follow(step.Line, false, false);
        Model.Follow(step.Line, true, false);
    }
    void run(const TModel& Model, TSut& Sut) const override {
        const int line = Sut.Session.Redo();
        Sut.Pages.ShowChanged(Sut.Session, line);
        RC_ASSERT(line == Model.Steps[static_cast<std::size_t>(Model.Done)].Line);
        Verify(nextState(Model), Sut);
    }
    void show(std::ostream& Os) const override { Os << "Redo"; }
};

// Save, or save a copy under another name: the file the session names stays the same.
struct TSave : TCommand {
    bool Copy = *rc::gen::arbitrary<bool>();
    void apply(TModel& Model) const override {
        const std::string name =
            Copy ? "copy" + std::to_string(Model.Files++) + ".dat" : Model.File;
        Model.Disk[name] = SavedBytes(Model.Lines);
        Model.CleanAt = Model.Done;
    }
    void run(const TModel& Model, TSut& Sut) const override {
        if (Copy)
            Sut.Session.SaveTo(Sut.PathOf("copy" + std::to_string(Model.Files) + ".dat"));
        else
            Sut.Session.Save();
        Verify(nextState(Model), Sut);
    }
    void show(std::ostream& Os) const override { Os << (Copy ? "Save a copy" : "Save"); }
};

// Another file is loaded; with unsaved changes the user is asked first and saves, drops
// them, or cancels.
enum class TAnswer { Save, Discard, Cancel };
struct TLoadAnother : TCommand {
    std::size_t Text;
    TAnswer Answer = *rc::gen::element(TAnswer::Save, TAnswer::Discard, TAnswer::Cancel);
    explicit TLoadAnother(const TModel& Model)
        : Text(*rc::gen::inRange<std::size_t>(0, Model.Texts.size())) {}
    bool Loads(const TModel& Model) const { return Model.Clean() || Answer != TAnswer::Cancel; }
    std::string Name(const TModel& Model) const {
        return "file" + std::to_string(Model.Files) + ".dat";
    }
    void apply(TModel& Model) const override {
        if (!Loads(Model))
            return;
        if (!Model.Clean() && Answer == TAnswer::Save)
            Model.Disk[Model.File] = SavedBytes(Model.Lines);
        const std::string name = Name(Model);
        ++Model.Files;
        Model.Disk[name] = Model.Texts[Text];
        Model.Load(Model.Texts[Text], name);
    }
    void run(const TModel& Model, TSut& Sut) const override {
        if (Loads(Model)) {
            if (!Sut.Session.IsClean() && Answer == TAnswer::Save)
                Sut.Session.Save();
            TSut::Write(Sut.PathOf(Name(Model)), Model.Texts[Text]);
            Sut.Session.Load(Sut.PathOf(Name(Model)));
        }
        Verify(nextState(Model), Sut);
    }
    void show(std::ostream& Os) const override {
        Os << "Load another file (" << Text << "), answering "
           << (Answer == TAnswer::Save      ? "Save"
               : Answer == TAnswer::Discard ? "Discard"
                                            : "Cancel");
    }
};

std::atomic<int> gRun{0};
} // namespace

RC_GTEST_PROP(EditSession, RandomSessionsFollowTheRules, ()) {
    TModel model;
    model.Texts = *rc::gen::container<std::vector<std::string>>(3, WeaponFile());
    // Saves are safe saves, flushed to the disk: a folder in memory keeps the runs short.
    const fs::path dir =
        (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
        ("kv-session-" + std::to_string(std::random_device{}()) + "-" + std::to_string(gRun++));
    fs::create_directories(dir);
    TSut sut{{}, {}, dir};
    model.File = "file0.dat";
    model.Files = 1;
    model.Disk[model.File] = model.Texts[0];
    TSut::Write(sut.PathOf(model.File), model.Texts[0]);
    sut.Session.Load(sut.PathOf(model.File));
    model.Load(model.Texts[0], model.File);
    Verify(model, sut);
    rc::state::check(model, sut,
                     rc::state::gen::execOneOfWithArgs<TShow, TSetValue, TTick, TUndo, TRedo, TSave,
                                                       TLoadAnother>());
    fs::remove_all(dir);
}
