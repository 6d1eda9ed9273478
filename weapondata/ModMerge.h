#pragma once

#include "EntryDiff.h"
#include "EntryMerge.h"
#include "FieldNames.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Mods merged in load order: BASE, and mods each made from it, folded one after the other.
//
// The first mod is taken as it is; each next one is merged three-way (EntryMerge.h) with
// BASE as the base, what the mods before it made as MINE and the mod as THEIRS. A field two
// mods set to different values, an entry one mod changed and another removed, an entry two
// mods moved to different places, and lines two mods changed differently are conflicts.
// Entries several mods add at one place are all kept, in load order, and an entry a later
// mod adds there with the same bytes as an earlier one is added once; two mods making the
// same change make it once.
//
// Prefer settles conflicts: Later takes the value (or lines) of the last mod in load order
// that set it, as a game's load order does; Earlier that of the first; None settles
// nothing, and the merge then has no lines when there is any conflict.
//
// Each conflict is told once, however many mods meet there, with BASE's value and every
// mod's that differs from it. The result depends only on the inputs: the window's merge
// and the command line's give the same bytes.

enum class TModPrefer { None, Later, Earlier };

struct TModFile {
    std::string Name;                    // how the mod is named to the user (its file name)
    std::vector<std::string_view> Lines; // its lines; must outlive the call
};

// What one mod has where a conflict is.
struct TModValue {
    std::size_t Mod = 0; // index in load order
    // Field: the mod's value ("" where its layout lacks the field). Removed and Moved: the
    // mod's line. Lines: the lines there, each ended by "\n": the mods before the one that
    // met them are told as one, named by the last of them whose own lines differ from
    // BASE's there (or the one just before), then each later mod that met them.
    std::string Value;
    bool Removed = false; // the mod removed the entry or line, or commented it out
    int Line = -1;        // where it is in the mod, 0-based; -1 where the mod has no line
};

struct TModConflict {
    TMergeConflictKind Kind = TMergeConflictKind::Lines;
    std::optional<TEntryKey> Entry; // as BASE lists it; none for lines that are no entry
    std::optional<TFieldRef> Field; // Field conflicts
    int BaseLine = -1;              // 0-based in BASE; for Lines, where its lines start
    std::string Base;               // as TModValue::Value, for BASE
    std::vector<TModValue> Values;  // each mod that differs from BASE there, in load order
    // The mod whose value the result holds, when Prefer settled it.
    std::optional<std::size_t> Winner;
};

struct TModMergeResult {
    // The merged file's lines; empty when a conflict is left unsettled (Prefer None).
    std::vector<std::string> Lines;
    // In BASE's line order, then field order.
    std::vector<TModConflict> Conflicts;
    // Whether Lines is the merge: no conflict, or every one settled.
    bool Merged = false;
};

// Mods (at least one) merged onto Base in their order. Never throws for lines of a file but
// std::bad_alloc; std::invalid_argument for no mods.
TModMergeResult MergeMods(const std::vector<std::string_view>& Base,
                          const std::vector<TModFile>& Mods, TModPrefer Prefer);

// What each mod changes against BASE, as diff tells it (EntryDiff.h), one per mod in load
// order: for a mod manager to show what a mod brings.
std::vector<TEntryDiff> ModContributions(const std::vector<std::string_view>& Base,
                                         const std::vector<TModFile>& Mods);
