/*
 * Compares two weapon files and carries such a comparison onto another file, as the diff and patch
 * commands. AddDiffCommands registers both with callbacks that run Diff or Patch. Diff loads both
 * files, compares them and prints the result as text or as a JSON patch; Patch reads that JSON,
 * fits it to the session's lines and commits it as one step. DiffText words the changes for diff
 * and for a patch's dry run. Results go to Run.Out or an output file, notes and conflicts to
 * Run.Err, and the outcome to Run.Exit.
 */
#include "ChangeSummary.h"
#include "Document.h"
#include "EntryLister.h"
#include "Output.h"
#include "PatchJson.h"

#include "Errors.h"
#include "TextLines.h"

#include <exception>
#include <future>
#include <map>
#include <set>
#include <system_error>

namespace {
// The "% " in front tells a gun-aiming entry from a weapon entry of the same name.
std::string EntryLabel(const TEntryKey& Key) {
    return (Key.List == TEntryList::GunAiming ? "% " : "") + Key.Name;
}

std::string Shown(const std::string& Value) {
    return Value.empty() ? "(none)" : Value;
}

// Turns an open error into EKvw, the error these commands throw; other exceptions pass through.
void LoadText(TTextLines& Lines, const std::string& Path) {
    try {
        Lines.LoadFromFile(Path);
    } catch (const EFOpenError& error) {
        throw EKvw(error.what());
    }
}

// Both files read at the same time (most of reading a large file is the system's work), the
// first one's error told first, as when read one after the other.
void LoadBoth(TTextLines& First, const std::string& FirstPath, TTextLines& Second,
              const std::string& SecondPath) {
    std::future<void> second;
    try {
        // std::async throws system_error when no thread can be started, and the files are then
        // read in turn. An error from LoadText in the thread does not land in that catch: the
        // future keeps it until get().
        second = std::async(std::launch::async, [&] { LoadText(Second, SecondPath); });
    } catch (const std::system_error&) {
        LoadText(First, FirstPath);
        LoadText(Second, SecondPath);
        return;
    }
    std::exception_ptr failed;
    try {
        LoadText(First, FirstPath);
    } catch (...) {
        failed = std::current_exception();
    }
    // Waited for before anything is thrown, since the task writes into the caller's Second. If
    // both files fail, the first one's error is thrown and the second's is dropped.
    second.wait();
    if (failed)
        std::rethrow_exception(failed);
    second.get();
}

// Line.Entry must be set: it is read without a test, so callers check it or rely on the kind of
// move.
std::string EntryText(const TDiffLine& Line) {
    return std::string(EntryListName(Line.Entry->List)) + " entry " + Line.Entry->Name;
}

std::string LineText(const TDiffLine& Line) {
    return Line.Entry ? EntryText(Line) + " (line " + std::to_string(Line.Line + 1) + ")"
                      : "line " + std::to_string(Line.Line + 1) + ": " + Line.Text;
}

// A line the new version has at another place or in another form, as one change.
std::string MoveText(const TLineMove& Move, const TDiffLine& Was, const TDiffLine& Is) {
    const std::string from = " (line " + std::to_string(Was.Line + 1) + ")";
    const std::string to = " (line " + std::to_string(Is.Line + 1) + ")";
    using K = TLineMove::TKind;
    // Each case names a side on which the line is an entry. For Uncommented and Listed that is the
    // new one, as the old line was a comment or stood after the end marker. OtherList reads the
    // entries of both sides.
    switch (Move.Kind) {
    case K::Moved:
        return EntryText(Was) + " moved from line " + std::to_string(Was.Line + 1) + " to line " +
               std::to_string(Is.Line + 1);
    case K::MovedChanged:
        return EntryText(Was) + " moved from line " + std::to_string(Was.Line + 1) + " to line " +
               std::to_string(Is.Line + 1) + " and rewritten: " + Was.Text + " -> " + Is.Text;
    case K::OtherList:
        return EntryText(Was) + from + " moved to the " +
               std::string(EntryListName(Is.Entry->List)) + " list as " + Is.Entry->Name + to;
    case K::CommentedOut:
        return EntryText(Was) + from + " commented out" + to;
    case K::Uncommented:
        return EntryText(Is) + to + " taken back in from the comment" + from;
    case K::Unlisted:
        return EntryText(Was) + from + " no longer listed: it is after the end marker" + to;
    case K::Listed:
        return EntryText(Is) + to + " listed: it is before the end marker now" + from;
    case K::Rewritten:
        break;
    }
    return EntryText(Was) + from + " rewritten: " + Was.Text + " -> " + Is.Text;
}

std::string DiffText(const TEntryDiff& Diff) {
    std::string text;
    for (const TEntryChange& change : Diff.Changed) {
        const std::string label = EntryLabel(change.Entry);
        for (const TFieldChange& field : change.Fields)
            text += field.Field.Meaning == TRecordField::Name
                        ? label + " renamed " + Shown(field.New) + "\n"
                        : label + " " + FieldRefName(field.Field) + " " + Shown(field.Old) +
                              " -> " + Shown(field.New) + "\n";
        if (change.WholeLine)
            text += label + " line " + std::to_string(change.OldLine + 1) +
                    " rewritten: " + change.OldText + " -> " + change.NewText + "\n";
    }
    // The lines the moves tell of, by their line in either version.
    std::map<int, const TDiffLine*> removed, added;
    for (const TLineHunk& hunk : Diff.Hunks) {
        for (const TDiffLine& line : hunk.Removed)
            removed[line.Line] = &line;
        for (const TDiffLine& line : hunk.Added)
            added[line.Line] = &line;
    }
    std::map<int, const TLineMove*> movedFrom;
    std::set<int> movedTo;
    // A move is told as one change only when the hunks hold both of its lines; otherwise the line
    // they do hold is treated as a plain removal or addition. This also guarantees that added.at()
    // below finds the new line.
    for (const TLineMove& move : Diff.Moves)
        if (removed.count(move.OldLine) && added.count(move.NewLine)) {
            movedFrom[move.OldLine] = &move;
            movedTo.insert(move.NewLine);
        }
    for (const TLineHunk& hunk : Diff.Hunks) {
        // Lines a step takes in around its change (so that it fits in one place) are no change.
        std::size_t head = 0;
        while (head < hunk.Removed.size() && head < hunk.Added.size() &&
               hunk.Removed[head].Text == hunk.Added[head].Text)
            ++head;
        // The head is taken off both sizes so that no line is counted twice: Removed {A} and Added
        // {A, A} give head 1 and tail 0, which leaves one added A to tell.
        std::size_t tail = 0;
        while (tail < hunk.Removed.size() - head && tail < hunk.Added.size() - head &&
               hunk.Removed[hunk.Removed.size() - 1 - tail].Text ==
                   hunk.Added[hunk.Added.size() - 1 - tail].Text)
            ++tail;
        // With Removed {A, B, C} and Added {A, X, C}, head and tail are both 1 and only B and X
        // are told.
        for (std::size_t k = head; k + tail < hunk.Removed.size(); ++k) {
            const TDiffLine& line = hunk.Removed[k];
            const auto move = movedFrom.find(line.Line);
            text += move == movedFrom.end()
                        ? "- " + LineText(line) + "\n"
                        : MoveText(*move->second, line, *added.at(move->second->NewLine)) + "\n";
        }
        // Lines in movedTo are left out, as a move is told from its old line's side.
        for (std::size_t k = head; k + tail < hunk.Added.size(); ++k)
            if (!movedTo.count(hunk.Added[k].Line))
                text += "+ " + LineText(hunk.Added[k]) + "\n";
    }
    return text;
}

// Whether Lines hold the end marker, without which a file lists no entries.
bool HasEndMarker(const TTextLines& Lines) {
    // The marker is looked for by the weapon list's rules, and the first match ends the search.
    const TEntryLister lister(ListingOf(TEntryList::Weapon));
    for (int i = 0; i < Lines.Count(); ++i)
        if (lister.IsEndMarker(Lines.Get(i)))
            return true;
    return false;
}

void Diff(TRun& Run, const std::string& OldPath, const std::string& NewPath, bool Json,
          const std::string& Out) {
    std::optional<TOutput> output;
    if (!Out.empty()) {
        // The output is set up and checked against both inputs before anything is read, so a
        // refused target costs no comparison.
        output.emplace(Run, Out);
        output->RefuseInputs({OldPath, NewPath});
    }
    RefuseOneStreamTwice({OldPath, NewPath});
    TEntryDiff diff;
    {
        // Each file is held once as it was read, its lines views into it, and let go once
        // compared: the changes hold their own bytes.
        TTextLines before;
        TTextLines after;
        LoadBoth(before, OldPath, after, NewPath);
        // The pairs hold pointers, which keeps the loop from copying the loaded files. A missing
        // end marker is only noted, and the comparison goes on.
        for (const auto& [lines, path] : {std::pair{&before, &OldPath}, {&after, &NewPath}})
            if (!HasEndMarker(*lines))
                Run.Err << NoEntriesNote(*path);
        diff = DiffTextLines(before, after);
    }
    const std::string text = Json ? PatchToJson(diff) : DiffText(diff);
    // JSON goes to Run.Out unchanged, as Patch is to read it back; text for people passes through
    // Run.Shown.
    if (!output)
        Run.Out << (Json ? text : Run.Shown(text));
    else
        output->Write(text, !Json);
    // 1 means that the files differ, not that the command failed.
    Run.Exit = diff.Empty() ? 0 : 1;
}

struct TPatchArgs {
    std::string Out;
    bool Force = false, Quiet = false, DryRun = false;
};

// A conflict sets exit 1 even when --force saves the rest. With -o the result is saved even if
// Commit returns false, so the target is written in either case.
void Patch(TRun& Run, const std::string& Path, const std::string& PatchPath,
           const TPatchArgs& Args) {
    RefuseOneStreamTwice({Path, PatchPath});
    std::optional<TOutput> output;
    // A dry run sets up no output, even when -o is given. Only the patch is refused as a target:
    // FILE may be one, as it is also where the result goes without -o.
    if (!Args.Out.empty() && !Args.DryRun) {
        output.emplace(Run, Args.Out);
        output->RefuseInputs({PatchPath});
    }
    TEditSession session = LoadSession(Path);
    const TEntryDiff diff = PatchFromJson(ReadInput(PatchPath));
    // Every entry of the patch would be a conflict: the reason comes first.
    if (ListsNoEntries(session.Lines()))
        Run.Err << NoEntriesNote(Path);
    // The file's lines are held once: the patch is carried over as one step of the session,
    // made on them in place.
    TCarriedDiff carried = CarryEntryDiff(session.Lines(), diff);
    // Conflicts are told even with --quiet, which silences only the closing summary.
    for (const TPatchConflict& conflict : carried.Conflicts)
        Run.Err << Printable(Path + ": conflict: " + conflict.Message) << "\n";
    const int conflicted = static_cast<int>(carried.Conflicts.size());
    if (conflicted > 0)
        Run.Exit = 1;
    const TChangeCount made{carried.Entries, carried.Fields, carried.Added, carried.Removed};
    const std::string command = Args.DryRun ? "patch --dry-run" : "patch";
    // This test comes before the dry run's, so a dry run with conflicts shows its changes only
    // together with --force.
    if (conflicted > 0 && !Args.Force) {
        // Nothing is written: what --force would make is told all the same.
        Run.Err << "kvw: " << command << ": " << ConflictCount(conflicted) << "; nothing written"
                << (made.Entries + made.Added + made.Removed > 0
                        ? "; --force makes the rest (" + Described(made) + ")"
                        : std::string())
                << "\n";
        return;
    }
    if (Args.DryRun) {
        // The step is applied to a copy, so the session's own lines remain as the old side of the
        // comparison.
        LineList lines = session.Lines();
        ApplyStep(lines, carried.Step);
        Run.Out << Run.Shown(ChangesText(DiffLineLists(session.Lines(), lines)));
        if (!Args.Quiet)
            Run.Err << SummaryLine(command, made, conflicted, "; nothing written");
        return;
    }
    // Saved as kvw set saves; what was done is told once it is done.
    if (session.Commit(std::move(carried.Step)) || output)
        SaveSession(session, output ? &*output : nullptr);
    if (!Args.Quiet)
        Run.Err << SummaryLine(command, made, conflicted, "");
}
} // namespace

std::string ChangesText(const TEntryDiff& Diff) {
    return DiffText(Diff);
}

void AddDiffCommands(CLI::App& App, TRun& Run) {
    struct TArgs {
        std::string Old, New, Patch, Out;
        bool Json = false, Force = false;
    };
    // The options write into these objects and the callbacks read them after this function has
    // returned; the shared pointers captured by value keep them alive.
    auto args = std::make_shared<TArgs>();
    auto patchArgs = std::make_shared<TPatchArgs>();
    CLI::App* diff = App.add_subcommand(
        "diff", "What changed, entry by entry and field by field; exit 1 when the files differ");
    diff->add_option("OLD", args->Old, "the old file")->required();
    diff->add_option("NEW", args->New, "the new file")->required();
    diff->add_flag("--json", args->Json, "print the changes as a patch for kvw patch");
    diff->add_option("-o,--output", args->Out,
                     "write them here instead (not OLD or NEW; \"-\" for stdout)");
    diff->callback([&Run, args] { Diff(Run, args->Old, args->New, args->Json, args->Out); });

    CLI::App* patch = App.add_subcommand(
        "patch", "Carry a patch made by diff --json onto FILE: a field is set where it has the "
                 "old value and left where it has the new one; any other value is a conflict "
                 "(exit 1, nothing written unless --force). What is already done is left, so a "
                 "second run changes nothing. Saves over FILE unless -o");
    // Both commands share args: FILE is kept in Old, which the callback hands to Patch as its
    // path.
    patch->add_option("FILE", args->Old, "weapon file")->required();
    patch->add_option("PATCH", args->Patch, "the patch (\"-\" for stdin)")->required();
    patch->add_flag("--force", patchArgs->Force, "make every change that does not conflict");
    patch->add_option("-o,--output", patchArgs->Out,
                      "write the result here instead (\"-\" for stdout)");
    patch->add_flag("--quiet", patchArgs->Quiet, "no summary of what changed");
    patch->add_flag("--dry-run", patchArgs->DryRun,
                    "show on stdout what would change, as diff does, and write nothing");
    patch->callback([&Run, args, patchArgs] { Patch(Run, args->Old, args->Patch, *patchArgs); });
}
