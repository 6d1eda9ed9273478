/*
 * Turns a merge's conflicts into rows for the user and writes the chosen values back into the
 * merge. ConflictRows and SettleConflicts both walk the chunks, and the conflicts in each, from
 * first to last; values are matched to conflicts by that order alone, so a change to one walk
 * needs the same change in the other.
 */
#include "MergeConflicts.h"

#include <string>

namespace {
std::string EntryName(const TMergeConflict& Conflict) {
    // MINE's key names the entry where there is one, as that is the version the user knows; an
    // entry missing there is named from the base, then from THEIRS. A GunAiming entry gets a "% "
    // prefix, so "Rifle" reads "% Rifle".
    for (const auto* key : {&Conflict.MineEntry, &Conflict.BaseEntry, &Conflict.TheirsEntry})
        if (*key)
            return ((*key)->List == TEntryList::GunAiming ? "% " : "") + (*key)->Name;
    return {};
}

std::string Words(const TMergeConflict& Conflict) {
    // A negative MineLine means the conflict has no line in MINE, and the base's is used. Lines
    // count from 0 here and from 1 in the text: 11 is shown as 12.
    const int line = Conflict.MineLine >= 0 ? Conflict.MineLine : Conflict.BaseLine;
    switch (Conflict.Kind) {
    case TMergeConflictKind::Removed:
        return EntryName(Conflict) + ": removed in one version and changed in the other; " +
               "your version is kept";
    case TMergeConflictKind::Moved:
        return EntryName(Conflict) + ": moved to different places; your version's place is kept";
    case TMergeConflictKind::Field:
    case TMergeConflictKind::Lines:
        break;
    }
    return "Lines from line " + std::to_string(line + 1) +
           ": changed differently in both versions; your version's lines are kept";
}
} // namespace

std::vector<TPatchConflict> ConflictRows(const TMergeResult& Merge) {
    std::vector<TPatchConflict> rows;
    for (const TMergeChunk& chunk : Merge.Chunks()) {
        for (const TMergeConflict& conflict : chunk.Conflicts) {
            if (conflict.Kind != TMergeConflictKind::Field || !conflict.Field) {
                rows.push_back({Words(conflict), std::nullopt});
                continue;
            }
            const TEntryKey key = conflict.MineEntry   ? *conflict.MineEntry
                                  : conflict.BaseEntry ? *conflict.BaseEntry
                                                       : conflict.TheirsEntry.value_or(TEntryKey{});
            rows.push_back(
                {EntryName(conflict), TFieldConflict{0, 0, key, *conflict.Field, conflict.Mine,
                                                     conflict.Base, conflict.Theirs}});
        }
    }
    return rows;
}

void SettleConflicts(TMergeResult& Merge, const std::vector<std::string>& Values) {
    // Runs on across chunks and is not reset: with one field conflict in the first chunk and two
    // in the third, the third takes Values[1] and Values[2].
    std::size_t value = 0;
    for (std::size_t chunk = 0; chunk < Merge.Chunks().size(); ++chunk) {
        const TMergeChunk& settling = Merge.Chunks()[chunk];
        if (!settling.IsConflict())
            continue;
        bool fields = false;
        for (std::size_t conflict = 0; conflict < settling.Conflicts.size(); ++conflict) {
            if (settling.Conflicts[conflict].Kind != TMergeConflictKind::Field)
                continue;
            fields = true;
            // With too few values the remaining fields are not settled here, rather than read past
            // the end.
            if (value < Values.size())
                Merge.SettleField(chunk, conflict, Values[value]);
            ++value;
        }
        if (!fields)
            Merge.SettleChunk(chunk, TMergeSide::Mine);
    }
}
