#pragma once

#include "EntryDiff.h"
#include "FieldNames.h"
#include "LineList.h"
#include "ModMerge.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Mods merged onto the open file in the table (MergeMods), with where each conflict is in the
// result, for its cells to show it.

struct TModSource {
    std::string Name; // the mod's file name
    LineList Lines;
};

// A conflict as the merged lines hold it: the entry's line, and the field (none where the
// whole entry or other lines conflict), in words that name every mod's value.
struct TModMark {
    int Line = -1;
    std::optional<TRecordField> Field;
    std::string Words;
    std::size_t Conflict = 0; // its index in the merge's conflicts
};

struct TMergedMods {
    TModMergeResult Merge;
    std::vector<TModMark> Marks; // one for each conflict whose entry the lines hold
};

// Mods merged onto Base in load order, conflicts settled by Prefer (Later or Earlier), as
// kvw merge --prefer merges them.
TMergedMods MergeModSources(const LineList& Base, const std::vector<TModSource>& Mods,
                            TModPrefer Prefer);

// The conflicts for the three-value dialog: a field's Mine is the later mod's value (the
// one Prefer Later keeps), its Theirs the earlier mod's; anything else in words.
std::vector<TPatchConflict> ModConflictRows(const TMergedMods& Merged,
                                            const std::vector<TModSource>& Mods);
// Each field conflict holds its value of Values (in ModConflictRows' order), written into
// the merged lines as an edit writes it; the marks say what was chosen. Throws EFieldEdit
// for a value the rules refuse, Merged then unchanged.
void SettleModFields(TMergedMods& Merged, const std::vector<std::string>& Values);
