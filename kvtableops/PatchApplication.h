#pragma once

#include "EntryDiff.h"
#include "LineList.h"

#include <string>
#include <vector>

// A patch carried onto the document's lines, or what stops it.
struct TCarriedPatch {
    LineList Lines; // the lines with the patch carried over; as they were when it is not
    // Before settling: every conflict, nothing carried over. Once settled: what the
    // settled patch still could not carry over, which the rest was carried over without
    // (those already shown as left out when it was settled are not repeated).
    std::vector<TPatchConflict> Conflicts;
    bool Changed = false; // whether Lines differ from the document's
};

// Patch carried onto Mine when it has no conflicts. Throws EPatchValue.
TCarriedPatch CarryPatch(const LineList& Mine, const TEntryDiff& Patch);
// Patch carried onto Mine with its Conflicts (as CarryPatch gave them) settled: each field
// conflict, in order, takes the value of Values at its place among them; what has no place
// is left out. Throws EPatchValue.
TCarriedPatch CarrySettledPatch(const LineList& Mine, TEntryDiff Patch,
                                const std::vector<TPatchConflict>& Conflicts,
                                const std::vector<std::string>& Values);
// The conflicts in words, one a line.
std::string ConflictWords(const std::vector<TPatchConflict>& Conflicts);
