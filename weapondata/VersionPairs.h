#pragma once

#include "VersionLines.h"

#include <optional>
#include <vector>

// Which line of a new version each line of an old one is, as diff, patch and merge pair
// them:
// - an entry by its family (list and name field) and its place in it: the one line of a
//   name on each side is the same entry, whatever its fields; among several (a run, or a
//   name listed more than once) lines with the same bytes pair first, in order, and the
//   others between them by how many fields they share, so that a run renumbered by a
//   line removed, added or moved pairs each member with itself;
// - an entry left over, by its bytes but for the name (renamed), but for the marker (moved
//   to the other list), or but for a leading "#" and blanks (commented out, or no longer
//   listed once the end marker moved above it; and the other way round: uncommented);
// - every other line by its bytes, between the entries paired around it.
// A pair that keeps the order of the pairs around it is in order; one that does not (an
// entry moved) is a move: the line is removed at its old place and added at its new one.
struct TVersionPairs {
    std::vector<int> NewOf;  // for each old line, the new line it is; -1 for none
    std::vector<int> OldOf;  // for each new line, the old line it is; -1 for none
    std::vector<bool> Moved; // for each old line, whether its pair is a move

    bool InOrder(int Old) const {
        const auto at = static_cast<std::size_t>(Old);
        return NewOf[at] >= 0 && !Moved[at];
    }
};

// NewFamilies, when given, takes the new version's families as the pairing found them.
TVersionPairs PairVersions(const TVersion& Old, const TVersion& New, TDiffSteps& Steps,
                           std::optional<TFamilies>* NewFamilies = nullptr);
