/*
 * Turns a diff of two versions into lookups by the document's line numbers. Both ways of comparing
 * end in the constructor that takes the diff, which fills the changed entries, the lines only the
 * document has and, per list, the entries only the other file has; the queries just read these. A
 * moved entry stands on both sides, tied together by MovedFrom.
 */
#include "Comparison.h"

TComparison::TComparison(const LineList& Mine, const LineList& Theirs)
    : TComparison(DiffLineLists(Mine, Theirs)) {}

std::optional<TComparison> TComparison::Made(const LineList& Mine, const LineList& Theirs,
                                             const TDiffProgress& Progress) {
    std::optional<TEntryDiff> diff = DiffLineLists(Mine, Theirs, Progress);
    if (!diff)
        return std::nullopt;
    return TComparison(*diff);
}

TComparison::TComparison(const TEntryDiff& Diff) {
    for (const TEntryChange& change : Diff.Changed)
        FChanged.emplace(change.OldLine, TChanged{change.NewLine, change.Fields});
    std::unordered_map<int, const std::string*> names; // the document's lines only here
    for (const TLineHunk& hunk : Diff.Hunks)
        for (const TDiffLine& removed : hunk.Removed)
            if (removed.Entry) {
                FOnlyHere.insert(removed.Line);
                names.emplace(removed.Line, &removed.Entry->Name);
            }
    // An entry the other file has elsewhere under the same name (a renamed one is another
    // entry here): their line -> the document's.
    std::unordered_map<int, int> movedFrom;
    // Only moves of lines noted above are kept, so names.at below finds a name for every line in
    // this map.
    for (const TLineMove& move : Diff.Moves)
        if (FOnlyHere.contains(move.OldLine))
            movedFrom.emplace(move.NewLine, move.OldLine);
    for (const TLineHunk& hunk : Diff.Hunks) {
        const int insertAt = hunk.OldLine + static_cast<int>(hunk.Removed.size());
        for (const TDiffLine& added : hunk.Added) {
            if (!added.Entry)
                continue;
            const auto from = movedFrom.find(added.Line);
            const bool moved =
                from != movedFrom.end() && *names.at(from->second) == added.Entry->Name;
            FOnlyThere[added.Entry->List == TEntryList::Weapon ? 0 : 1].push_back(
                {added.Line, insertAt, moved ? from->second : -1});
        }
    }
}

const TComparison::TOnlyThere* TComparison::MoveOf(int MyLine) const {
    // MovedFrom is -1 for entries without a move, so a negative MyLine would match one of those.
    if (MyLine < 0)
        return nullptr;
    for (const auto& list : FOnlyThere)
        for (const TOnlyThere& entry : list)
            if (entry.MovedFrom == MyLine)
                return &entry;
    return nullptr;
}

// A moved entry's line counts as OnlyHere, and a line the diff did not note as Same.
TCompareState TComparison::StateOf(int MyLine) const {
    if (FChanged.contains(MyLine))
        return TCompareState::Changed;
    if (FOnlyHere.contains(MyLine))
        return TCompareState::OnlyHere;
    return TCompareState::Same;
}

const TComparison::TChanged* TComparison::ChangeOf(int MyLine) const {
    const auto found = FChanged.find(MyLine);
    return found == FChanged.end() ? nullptr : &found->second;
}

std::optional<std::string> TComparison::TheirValue(int MyLine, TRecordField Field) const {
    if (const TChanged* change = ChangeOf(MyLine))
        for (const TFieldChange& field : change->Fields)
            if (field.Field.Meaning == Field)
                return field.New;
    return std::nullopt;
}
