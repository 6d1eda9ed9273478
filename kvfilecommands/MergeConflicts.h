#pragma once

#include "EntryDiff.h"
#include "EntryMerge.h"

#include <string>
#include <vector>

// A merge's conflicts as the conflicts dialog shows them, and the user's choices put back.

// One row for each conflict, in the merge's order: a field conflict with its three values,
// any other in words that say MINE's version is kept.
std::vector<TPatchConflict> ConflictRows(const TMergeResult& Merge);
// Each field conflict holds its value of Values, in ConflictRows' order; every other
// conflict takes MINE's lines. A value the rules refuse throws EFieldEdit, and the
// merge is then only partly settled: the caller drops it.
void SettleConflicts(TMergeResult& Merge, const std::vector<std::string>& Values);
