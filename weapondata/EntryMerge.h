#pragma once

#include "EntryDiff.h"
#include "FieldMerge.h"
#include "FieldNames.h"
#include "LineList.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Three versions of a weapon file merged: BASE, and MINE and THEIRS, each made from it.
//
// Each side's lines are paired with BASE's as diff pairs them (VersionPairs.h): an entry by
// its list, name and place among the lines of that name; the lines of a run by their bytes
// where the run was renumbered; an entry renamed, moved (within its list or to the other),
// commented out or uncommented by its bytes but for the name, the marker or the comment;
// every other line by its bytes. Lines changed on one side only take that side's bytes; a
// line both sides changed the same way is taken once. An entry both sides changed is merged
// field by field: a field changed on one side is taken, on both sides to the same value
// taken once (FieldMerge.h).
// Comments, blank lines and the lines after the end marker merge as GNU diff3 -m merges
// lines: where both sides changed lines that touch, or added lines at one place, it is a
// conflict unless both made the same lines. An entry one side changed (or moved) and the
// other removed or commented out is a conflict, as is an entry both sides moved to
// different places. Swapping MINE and THEIRS gives the same lines when the merge is clean,
// and the same conflicts with the sides swapped when not.
//
// The result is a sequence of chunks in file order: clean lines, and conflicts, each with
// the lines of both sides and of BASE, and what conflicts in them. It costs a few bytes a
// line besides the inputs: lines are views into the inputs (which must outlive the result)
// or into lines the result holds.

enum class TMergeConflictKind {
    Field,   // a field of an entry both sides changed, to different values
    Removed, // an entry or line one side changed or moved, the other removed or commented out
    Moved,   // an entry both sides moved, to different places
    Lines,   // lines both sides changed differently, lines added at one place included
};

// The kind as reports name it: "field", "changed and removed", "moved to two places", "lines".
const char* MergeConflictKindName(TMergeConflictKind Kind);

struct TMergeConflict {
    TMergeConflictKind Kind = TMergeConflictKind::Lines;
    // The entry as each version lists it; none where that version has no such entry (or,
    // for Lines, where the conflict is not one entry's).
    std::optional<TEntryKey> BaseEntry, MineEntry, TheirsEntry;
    // Field: the field, and each version's value of it ("" where its layout lacks it).
    // Removed and Moved: each version's line ("" where it has none). Lines: nothing; the
    // chunk's sides hold the lines.
    std::optional<TFieldRef> Field;
    std::string Base, Mine, Theirs;
    // Where the conflict is in each input, 0-based; -1 where that version has no line.
    int BaseLine = -1, MineLine = -1, TheirsLine = -1;
    // Field: the value SettleField gave it.
    std::optional<std::string> Settled;
};

// Where a clean line comes from.
enum class TMergeOrigin : unsigned char {
    Base,   // unchanged on both sides
    Mine,   // as MINE has it (changed there only)
    Theirs, // as THEIRS has it
    Both,   // both sides made the same change
    Fields, // merged from both sides' fields
};

struct TMergeChunk {
    // A clean chunk: its lines and where each comes from.
    std::vector<std::string_view> Lines;
    std::vector<TMergeOrigin> Origins;

    // A conflict chunk: the lines each side has in its place, every change of the other
    // side that did merge made in them (for a Field conflict, one line each: MINE's line
    // with THEIRS' other changes, and THEIRS' line with MINE's), and BASE's lines.
    std::vector<std::string_view> Mine, Base, Theirs;
    std::vector<TMergeConflict> Conflicts; // one or more, in line and field order
    // Field conflicts: the entry's list and its three lines as the inputs have them.
    TEntryList List = TEntryList::Weapon;
    std::string_view BaseLine, MineLine, TheirsLine;
    // How a chunk with no Field conflict is settled; nullopt until SettleChunk.
    std::optional<TMergeSide> SettledSide;
    bool SettledBoth = false; // settled with MINE's lines, then THEIRS'

    // Where the chunk's lines start in each input, 0-based (for a clean chunk, where the
    // input's lines that it stands for start).
    int BaseStart = 0, MineStart = 0, TheirsStart = 0;

    bool IsConflict() const { return !Conflicts.empty(); }
};

class TMergeResult {
public:
    TMergeResult() = default;
    TMergeResult(TMergeResult&&) = default;
    TMergeResult& operator=(TMergeResult&&) = default;
    // Not copied: the chunks look into the lines it holds.
    TMergeResult(const TMergeResult&) = delete;
    TMergeResult& operator=(const TMergeResult&) = delete;

    const std::vector<TMergeChunk>& Chunks() const { return FChunks; }
    // Conflicts in all chunks, settled or not.
    std::size_t ConflictCount() const;
    // No conflict at all: Lines gives the same lines whichever side it prefers.
    bool Clean() const { return ConflictCount() == 0; }

    // Conflict Conflict of chunk Chunk, a Field conflict, is to hold Value: one of the three
    // values, or one typed in. A typed value must pass the rules of kvw set and the window
    // (ValueProblem); a fire type of a layout the other values cannot fill is refused too.
    // Throws EFieldEdit, changing nothing, or std::out_of_range / std::logic_error for a
    // conflict that is not there or not a Field conflict.
    void SettleField(std::size_t Chunk, std::size_t Conflict, std::string Value);
    // A chunk without Field conflicts is to take Side's lines, or with Both MINE's lines
    // followed by THEIRS' (as a load order keeps the entries two mods add at one place).
    void SettleChunk(std::size_t Chunk, TMergeSide Side, bool Both = false);

    // The lines of a chunk as settled: a clean chunk's lines; a conflict's lines with each
    // field SettleField gave a value to holding it, and everything else unsettled as
    // Prefer's side has it. Throws EFieldEdit for settled values that cannot stand together
    // (a typed fire type whose layout another value cannot fill).
    std::vector<std::string> SettledLines(std::size_t Chunk, TMergeSide Prefer) const;
    // Every line of the merge as SettledLines gives them, handed to Visit in order without
    // copying the clean ones (the view lasts for the call).
    void VisitLines(TMergeSide Prefer, const std::function<void(std::string_view)>& Visit) const;
    // The same, as a list of lines.
    std::vector<std::string> Lines(TMergeSide Prefer) const;

private:
    friend class TMergeBuilder;
    std::vector<TMergeChunk> FChunks;
    std::deque<std::string> FHeld; // merged lines the chunks look into
};

// BASE, MINE and THEIRS merged. The views must outlive the result.
TMergeResult MergeLineViews(const std::vector<std::string_view>& Base,
                            const std::vector<std::string_view>& Mine,
                            const std::vector<std::string_view>& Theirs);
// The same over line lists, which must outlive the result.
TMergeResult MergeLineLists(const LineList& Base, const LineList& Mine, const LineList& Theirs);
// The same over files' lines as TTextLines holds them, which must outlive the result.
class TTextLines;
TMergeResult MergeTextLines(const TTextLines& Base, const TTextLines& Mine,
                            const TTextLines& Theirs);
