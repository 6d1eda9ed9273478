/*
 * Builds history steps that bring the other file's content into this one, at three sizes: one
 * cell, one entry, or everything. The cell and entry functions look up a finished comparison,
 * while AllTheirsStep makes its own diff of the two files. None of them changes the lines: they
 * return spans holding the old and new text, or no spans and the reason in Told.
 */
#include "TakeTheirs.h"

#include "ComparisonRows.h"
#include "FieldEdit.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

TTaken TheirCellStep(const LineList& Mine, const TComparison& Comparison, TEntryList List,
                     int MyLine, TRecordField Field) {
    // Must come first: the lookups below need a real line of this file.
    if (MyLine < 0)
        return {{}, "this entry is only in the other file; Take Their Entry (Ctrl+E) takes it"};
    if (Comparison.StateOf(MyLine) == TCompareState::OnlyHere)
        return {{}, "the other file has no such entry"};
    const std::optional<std::string> theirs = Comparison.TheirValue(MyLine, Field);
    if (!theirs)
        return {{}, "the other file has the same value"};
    const std::string& line = Mine.Get(MyLine);
    try {
        return {THistoryStep::OneLine(
                    MyLine, line, ApplyFieldEdits(line, List, {{TFieldRef{Field, 0}, *theirs}})),
                {}};
    } catch (const EFieldEdit& error) {
        return {{}, error.what()};
    }
}

namespace {
// The entry on From goes to before At as their line Line: one step, its spans in order.
THistoryStep MoveStep(const LineList& Mine, int From, int At, std::string Line) {
    std::string old = Mine.Get(From);
    if (At == From || At == From + 1)
        return {{{From, {std::move(old)}, {std::move(Line)}}}};
    TLineSpan removed{From, {std::move(old)}, {}};
    TLineSpan added{At, {}, {std::move(Line)}};
    if (At < From)
        return {{std::move(added), std::move(removed)}};
    return {{std::move(removed), std::move(added)}};
}

TTaken Moved(const LineList& Mine, const LineList& Theirs, const TComparison::TOnlyThere& Entry) {
    return {MoveStep(Mine, Entry.MovedFrom, Entry.InsertAt, Theirs.Get(Entry.TheirLine)),
            "moved to where the other file has it"};
}
} // namespace

TTaken TheirEntryStep(const LineList& Mine, const LineList& Theirs, const TComparison& Comparison,
                      TEntryList List, int MyLine, int TheirLine) {
    if (MyLine < 0) {
        // An entry without a line here is found by its line in the other file. MovedFrom tells
        // whether this file has it elsewhere, which makes it a move and not a plain insertion that
        // would leave it twice.
        for (const auto& entry : Comparison.OnlyThere(List))
            if (entry.TheirLine == TheirLine)
                return entry.MovedFrom >= 0
                           ? Moved(Mine, Theirs, entry)
                           : TTaken{{{{entry.InsertAt, {}, {Theirs.Get(TheirLine)}}}}, {}};
        return {{}, "the other file has no entry there that this file lacks"};
    }
    // Asked before the state, so a moved entry is taken as a move whatever its state says.
    if (const TComparison::TOnlyThere* move = Comparison.MoveOf(MyLine))
        return Moved(Mine, Theirs, *move);
    switch (Comparison.StateOf(MyLine)) {
    case TCompareState::Changed: {
        const TComparison::TChanged& change = *Comparison.ChangeOf(MyLine);
        const std::string unmarked = UnmarkedDifferences(change);
        return {THistoryStep::OneLine(MyLine, Mine.Get(MyLine), Theirs.Get(change.TheirLine)),
                unmarked.empty() ? std::string() : "taken as the other file has it: " + unmarked};
    }
    case TCompareState::Same:
        return {{}, "the other file has the same entry"};
    case TCompareState::OnlyHere:
    case TCompareState::OnlyThere:
        break;
    }
    return {{}, "the other file has no such entry"};
}

namespace {
std::string Counted(std::size_t Count, const char* One, const char* Many) {
    return std::to_string(Count) + " " + (Count == 1 ? One : Many);
}

// Whether Added holds Removed commented out: another line that ends with it.
bool CommentedOut(const TDiffLine& Removed, const std::vector<TDiffLine>& Added) {
    return std::any_of(Added.begin(), Added.end(), [&](const TDiffLine& Line) {
        return !Line.Entry && Line.Text.size() > Removed.Text.size() &&
               Line.Text.ends_with(Removed.Text);
    });
}
} // namespace

TTaken AllTheirsStep(const LineList& Mine, const LineList& Theirs) {
    // Without a progress callback nothing can stop the diff, so the result holds a value.
    return *AllTheirsStep(Mine, Theirs, nullptr);
}

std::optional<TTaken> AllTheirsStep(const LineList& Mine, const LineList& Theirs,
                                    const TDiffProgress& Progress) {
    const std::optional<TEntryDiff> made = DiffLineLists(Mine, Theirs, Progress);
    if (!made)
        return std::nullopt;
    const TEntryDiff& diff = *made;
    // Entries the other file has at another place, under the same name: the hunks remove
    // them here and add them there, so they are taken once, not kept. A renamed entry is
    // kept beside the other file's, as any entry only this file has.
    std::unordered_map<int, const std::string*> myNames, theirNames;
    for (const TLineHunk& hunk : diff.Hunks) {
        for (const TDiffLine& line : hunk.Removed)
            if (line.Entry)
                myNames.emplace(line.Line, &line.Entry->Name);
        for (const TDiffLine& line : hunk.Added)
            if (line.Entry)
                theirNames.emplace(line.Line, &line.Entry->Name);
    }
    std::unordered_set<int> movedFrom, movedTo;
    for (const TLineMove& move : diff.Moves) {
        const auto mine = myNames.find(move.OldLine);
        const auto theirs = theirNames.find(move.NewLine);
        if (mine != myNames.end() && theirs != theirNames.end() &&
            *mine->second == *theirs->second) {
            movedFrom.insert(move.OldLine);
            movedTo.insert(move.NewLine);
        }
    }
    // Keyed by the first line in Mine, so the step's spans come out in ascending order whichever
    // loop adds them.
    std::map<int, TLineSpan> spans;
    std::size_t changed = 0, added = 0, linesAdded = 0, linesRemoved = 0, kept = 0, commented = 0,
                moved = 0;
    for (const TEntryChange& change : diff.Changed) {
        spans[change.OldLine] = {
            change.OldLine, {Mine.Get(change.OldLine)}, {Theirs.Get(change.NewLine)}};
        ++changed;
    }
    for (const TLineHunk& hunk : diff.Hunks) {
        TLineSpan span{hunk.OldLine, {}, {}};
        for (const TDiffLine& removed : hunk.Removed) {
            span.Old.push_back(removed.Text);
            if (!removed.Entry)
                ++linesRemoved;
            else if (movedFrom.contains(removed.Line))
                ++moved;
            else if (CommentedOut(removed, hunk.Added))
                ++commented;
            else {
                // A kept entry goes back in ahead of the hunk's added lines: removing a comment
                // and entry E while adding X gives Old comment, E and New E, X.
                span.New.push_back(removed.Text);
                ++kept;
            }
        }
        for (const TDiffLine& line : hunk.Added) {
            // Every added line is taken; the tests below only decide how it is counted. A moved
            // entry was already counted on its removed side.
            span.New.push_back(line.Text);
            if (!line.Entry)
                ++linesAdded;
            else if (!movedTo.contains(line.Line))
                ++added;
        }
        // Lines that go before a changed entry share its span.
        if (const auto at = spans.find(hunk.OldLine); at != spans.end()) {
            span.Old.insert(span.Old.end(), at->second.Old.begin(), at->second.Old.end());
            span.New.insert(span.New.end(), at->second.New.begin(), at->second.New.end());
        }
        spans[hunk.OldLine] = std::move(span);
    }
    TTaken taken;
    // A hunk that only removes entries kept here has equal Old and New, so it makes no span.
    for (auto& [line, span] : spans)
        if (span.Old != span.New)
            taken.Step.Spans.push_back(std::move(span));
    if (!taken.Taken()) {
        taken.Told = "The other file has nothing to take.";
        return taken;
    }
    // These two counts are told even when 0, the later ones only when they are not: "1 changed
    // entry, 0 entries only there; kept 2 entries only this file has."
    taken.Told =
        "Taken from the other file: " + Counted(changed, "changed entry", "changed entries") +
        ", " + Counted(added, "entry only there", "entries only there");
    if (moved != 0)
        taken.Told += ", " + Counted(moved, "entry moved", "entries moved");
    if (commented != 0)
        taken.Told += ", " + Counted(commented, "entry it comments out", "entries it comments out");
    if (linesAdded + linesRemoved != 0)
        taken.Told += ", other lines: " + std::to_string(linesAdded) + " added, " +
                      std::to_string(linesRemoved) + " removed";
    if (kept != 0)
        taken.Told +=
            "; kept " + Counted(kept, "entry only this file has", "entries only this file has");
    taken.Told += ".";
    return taken;
}
