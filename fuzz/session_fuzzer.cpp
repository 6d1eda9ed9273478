// Bytes as a weapon file and a sequence of editing operations on it (show an entry, commit a
// page with some boxes changed or a flag ticked, a step of several lines, undo, redo, save,
// open the saved text again). After each one the session and the editor's page binding are
// checked against the session model of the tests: the lines are what the operation asked
// for and no other line changed, every step of the history holds what it replaced and wrote,
// the pages show what their names reach, refused commits change nothing, the lines are clean
// exactly where they were last saved, and a save's text opens as the same lines.

#include "FuzzCheck.h"
#include "SessionModel.h"

#include "EditSession.h"
#include "EntryIndex.h"
#include "FieldEdit.h"
#include "PageBinding.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {
using namespace SessionModel;

// Operations come after the first "\xFF\xFE" pair; without one, the input is all file.
constexpr std::string_view kOperations = "\xFF\xFE";

class TReader {
public:
    explicit TReader(std::string_view Bytes) : FBytes(Bytes) {}
    bool More() const { return FAt < FBytes.size(); }
    unsigned Next() { return More() ? static_cast<unsigned char>(FBytes[FAt++]) : 0u; }
    // Up to 8 bytes as a value: any bytes, blanks and line breaks included.
    std::string Value() {
        const unsigned length = Next() % 9;
        std::string value;
        for (unsigned i = 0; i < length && More(); ++i)
            value += static_cast<char>(Next());
        return value;
    }

private:
    std::string_view FBytes;
    std::size_t FAt = 0;
};

THistoryStep StepOf(const TSteps& Spans) {
    THistoryStep step;
    for (const TSpan& span : Spans)
        step.Spans.push_back({span.Line, span.Old, span.New});
    return step;
}

void CheckPage(const TSessionModel& Model, const TEditSession& Session, const TPageBinding& Pages,
               bool GunAiming) {
    const TEntryList list = GunAiming ? TEntryList::GunAiming : TEntryList::Weapon;
    const TShownPage& page = Model.Page(GunAiming);
    Require(Pages.ShownName(list) == (page.Valid ? std::optional(page.Name) : std::nullopt),
            "a page shows its entry by the name the model has");
    Require(Pages.ShownLine(Session, list) == Model.ShownLine(GunAiming),
            "a page's name reaches the line the model's reaches");
    if (!page.Valid)
        return;
    if (GunAiming) {
        const TGunAimPage& shown = Pages.ShownGunAimPage();
        Require(std::vector<std::string>(shown.begin(), shown.end()) == page.Page.Slots,
                "the gun-aiming page shows what the model shows");
    } else {
        const TWeaponPage& shown = Pages.ShownWeaponPage();
        Require(std::vector<std::string>(shown.Slots.begin(), shown.Slots.end()) ==
                        page.Page.Slots &&
                    std::vector<bool>(shown.Flags.begin(), shown.Flags.end()) == page.Page.Flags,
                "the weapon pages show what the model shows");
    }
}

void Check(const TSessionModel& Model, const TEditSession& Session, const TPageBinding& Pages) {
    Require(Session.Lines().Lines() == Model.Lines(), "the lines are what the commands asked");
    Require(Session.Done() == Model.Done, "the steps done are those made");
    Require(Session.Steps().size() == Model.Steps.size(), "every step is kept until a commit");
    for (std::size_t i = 0; i < Model.Steps.size(); ++i)
        Require(Session.Steps()[i] == StepOf(Model.Steps[i]),
                "each step holds the lines it replaced and wrote");
    Require(Session.IsClean() == Model.Clean(), "clean exactly where the lines were last saved");
    CheckPage(Model, Session, Pages, false);
    CheckPage(Model, Session, Pages, true);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string_view input(reinterpret_cast<const char*>(Data), Size);
    const std::size_t split = input.find(kOperations);
    const std::string_view file = input.substr(0, split);
    TReader ops(split == std::string_view::npos ? std::string_view()
                                                : input.substr(split + kOperations.size()));

    TEditSession session;
    TPageBinding pages;
    session.Open(file, "");
    TSessionModel model;
    model.Open(std::string(file));
    Check(model, session, pages);
    int operations = 0;
    while (ops.More() && ++operations <= 64) {
        const unsigned op = ops.Next() % 9;
        switch (op) {
        case 0: // show an entry by its place in the list, or by a name no entry has
        case 1: {
            const bool gunAiming = op == 1;
            const auto listed = Listed(model.Lines(), gunAiming);
            const unsigned pick = ops.Next();
            const std::string name =
                listed.empty() || pick == 255 ? "NOSUCH" : listed[pick % listed.size()].Name;
            if (gunAiming)
                pages.ShowGunAim(session, name);
            else
                pages.ShowWeapon(session, name);
            model.Show(gunAiming, name);
            break;
        }
        case 2:   // commit the weapon pages with up to three boxes changed (name, fire type...)
        case 3:   // tick a flag and commit
        case 4: { // commit the gun-aiming page with up to three boxes changed
            const bool gunAiming = op == 4;
            TPage edited = model.Page(gunAiming).Page;
            TWeaponPage weapon = pages.ShownWeaponPage();
            TGunAimPage gunAim = pages.ShownGunAimPage();
            if (op == 3) {
                const std::size_t flag = ops.Next() % kFlagCount;
                weapon.Flags[flag] = !weapon.Flags[flag];
                if (!edited.Flags.empty())
                    edited.Flags[flag] = !edited.Flags[flag];
            } else {
                const unsigned boxes = ops.Next() % 3 + 1;
                for (unsigned i = 0; i < boxes; ++i) {
                    const std::size_t box =
                        ops.Next() % (gunAiming ? kGunAimSlotCount : kWeaponSlotCount);
                    const std::string value = ops.Value();
                    (gunAiming ? gunAim[box] : weapon.Slots[box]) = value;
                    if (!edited.Slots.empty())
                        edited.Slots[box] = value;
                }
            }
            int written = -2;
            bool refused = false;
            try {
                written = gunAiming ? pages.CommitGunAim(session, gunAim)
                                    : pages.CommitWeapon(session, weapon);
            } catch (const EFieldEdit&) {
                refused = true;
            }
            const auto expected = model.CommitPage(gunAiming, edited);
            Require(refused == expected.Refused, "a commit is refused where the rules refuse it");
            Require(refused || written == expected.Line, "a commit writes the line its page shows");
            break;
        }
        case 5: // undo
        case 6: // redo
            if (op == 5 ? session.CanUndo() : session.CanRedo()) {
                const int line = op == 5 ? session.Undo() : session.Redo();
                pages.ShowChanged(session, line);
                if (op == 5)
                    model.Undo();
                else
                    model.Redo();
                Require(line == model.FirstLine(model.Done - (op == 5 ? 0 : 1)),
                        "undo and redo bring the step's first line into view");
            }
            break;
        case 7: { // save (the text a save writes), then open it again
            TEditSession reopened;
            reopened.Open(session.Lines().Text(), "");
            Require(reopened.Lines().Lines() == session.Lines().Lines(),
                    "a saved text opens as the same lines");
            session.MarkClean();
            model.CleanAt = model.Done;
            break;
        }
        case 8: { // a step of several lines: one replaced, some inserted or removed after it
            const std::size_t count = model.Lines().size();
            const std::size_t at = count == 0 ? 0 : ops.Next() % (count + 1);
            const std::size_t dropped =
                at < count ? ops.Next() % std::min<std::size_t>(count - at, 3) : 0;
            TSteps spans{{static_cast<int>(at),
                          {model.Lines().begin() + static_cast<std::ptrdiff_t>(at),
                           model.Lines().begin() + static_cast<std::ptrdiff_t>(at + dropped)},
                          {}}};
            // A line holds no line break: the caller splits text into lines first.
            for (unsigned i = ops.Next() % 3; i > 0; --i) {
                std::string line = ops.Value();
                std::replace(line.begin(), line.end(), '\r', ' ');
                std::replace(line.begin(), line.end(), '\n', ' ');
                spans.front().New.push_back(line);
            }
            const bool made = session.Commit(StepOf(spans));
            Require(made == (spans.front().Old != spans.front().New),
                    "a step is made exactly when it changes something");
            if (made) {
                pages.ShowChanged(session, spans.front().Line);
                model.Commit(spans);
                model.FollowStep(spans.front().Line);
            }
            break;
        }
        }
        Check(model, session, pages);
    }
    return 0;
}
