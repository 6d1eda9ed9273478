// Bytes as a weapon file and a sequence of editing operations on it (show an entry, set a
// value, tick a flag, change the fire type, undo, redo, save, open the saved text again).
// After each one: a commit either changes nothing or makes one step that replaces one line
// with a line that reads back as written; undo and redo restore the bytes of the step;
// the lines are clean exactly where they were last saved; a save's text opens as the same
// lines.

#include "FuzzCheck.h"

#include "EditSession.h"
#include "EntryIndex.h"
#include "FieldEdit.h"
#include "PageBinding.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {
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

// The history's own record, kept beside the session's: steps done and the clean point.
struct TExpected {
    struct TStep {
        int Line;
        std::string Old;
        std::string New;
    };
    std::vector<TStep> Steps;
    int Done = 0;
    int CleanAt = 0;
};

void Check(const TEditSession& Session, const TExpected& Expected) {
    Require(Session.Done() == Expected.Done, "the steps done are those made");
    Require(Session.Steps().size() == Expected.Steps.size(), "every step is kept until a commit");
    for (std::size_t i = 0; i < Expected.Steps.size(); ++i)
        Require(Session.Steps()[i] == THistoryStep::OneLine(Expected.Steps[i].Line,
                                                            Expected.Steps[i].Old,
                                                            Expected.Steps[i].New),
                "each step holds the bytes it replaced and wrote");
    Require(Session.IsClean() == (Expected.Done == Expected.CleanAt),
            "clean exactly where the lines were last saved");
}

// A commit: nothing changed, or one new step replacing one line with a line whose fields
// read back as written.
void CheckCommit(const TEditSession& Session, TExpected& Expected, const LineList& Before) {
    const LineList& after = Session.Lines();
    Require(after.Count() == Before.Count(), "a commit keeps the line count");
    int changed = -1;
    for (int i = 0; i < after.Count(); ++i)
        if (after.Get(i) != Before.Get(i)) {
            Require(changed < 0, "a commit changes one line");
            changed = i;
        }
    if (changed < 0) {
        Require(Session.Done() == Expected.Done, "a commit that changes nothing makes no step");
        return;
    }
    Expected.Steps.resize(static_cast<std::size_t>(Expected.Done));
    if (Expected.CleanAt > Expected.Done)
        Expected.CleanAt = -1;
    Expected.Steps.push_back({changed, Before.Get(changed), after.Get(changed)});
    ++Expected.Done;
    try {
        RequireReadBack(after.Get(changed), LayoutOf(TLayoutKind::Projectile), {});
    } catch (const EFieldEdit&) {
        Require(false, "a committed line reads back as written");
    }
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
    TExpected expected;
    std::string saved = session.Lines().Text();
    int operations = 0;
    while (ops.More() && ++operations <= 64) {
        const unsigned op = ops.Next() % 8;
        const LineList before = session.Lines();
        std::vector<std::string> names;
        ListEntries(before, op == 1 ? GunAimingListing() : WeaponListing(), names);
        try {
            switch (op) {
            case 0: // show a weapon by its place in the list
            case 1: // show a gun-aiming entry
            {
                const std::string name =
                    names.empty() ? std::string() : names[ops.Next() % names.size()];
                if (op == 0)
                    pages.ShowWeapon(session, name);
                else
                    pages.ShowGunAim(session, name);
                break;
            }
            case 2: { // set a weapon value (the name, the fire type, any slot)
                TWeaponPage page = pages.ShownWeaponPage();
                page.Slots[ops.Next() % kWeaponSlotCount] = ops.Value();
                pages.CommitWeapon(session, page);
                break;
            }
            case 3: { // tick a flag
                TWeaponPage page = pages.ShownWeaponPage();
                const std::size_t flag = ops.Next() % kFlagCount;
                page.Flags[flag] = !page.Flags[flag];
                pages.CommitWeapon(session, page);
                break;
            }
            case 4: { // set a gun-aiming value
                TGunAimPage page = pages.ShownGunAimPage();
                page[ops.Next() % kGunAimSlotCount] = ops.Value();
                pages.CommitGunAim(session, page);
                break;
            }
            case 5: // undo
                if (session.CanUndo()) {
                    const TExpected::TStep& step =
                        expected.Steps[static_cast<std::size_t>(expected.Done - 1)];
                    const int line = session.Undo();
                    pages.ShowChanged(session, line);
                    Require(line == step.Line, "undo changes the step's line");
                    Require(session.Lines().Get(step.Line) == step.Old,
                            "undo puts the old bytes back");
                    --expected.Done;
                }
                break;
            case 6: // redo
                Require(session.CanRedo() ==
                            (expected.Done < static_cast<int>(expected.Steps.size())),
                        "what can be redone is what was undone since the last commit");
                if (session.CanRedo()) {
                    const TExpected::TStep& step =
                        expected.Steps[static_cast<std::size_t>(expected.Done)];
                    const int line = session.Redo();
                    pages.ShowChanged(session, line);
                    Require(line == step.Line, "redo changes the step's line");
                    Require(session.Lines().Get(step.Line) == step.New,
                            "redo puts the new bytes back");
                    ++expected.Done;
                }
                break;
            case 7: { // save (the text a save writes), then open it again
                saved = session.Lines().Text();
                expected.CleanAt = expected.Done;
                TEditSession reopened;
                reopened.Open(saved, "");
                Require(reopened.Lines().Lines() == session.Lines().Lines(),
                        "a saved text opens as the same lines");
                session.MarkClean();
                break;
            }
            }
        } catch (const EFieldEdit&) {
            Require(session.Lines().Lines() == before.Lines(), "a refused commit changes nothing");
        }
        if (op >= 2 && op <= 4)
            CheckCommit(session, expected, before);
        else if (op != 5 && op != 6)
            Require(session.Lines().Lines() == before.Lines(),
                    "only commits, undo and redo change lines");
        Check(session, expected);
    }
    return 0;
}
