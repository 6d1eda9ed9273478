#pragma once

#include <utility>
#include <vector>

// The pairs (i, j) with A[i] == B[j] of a longest common subsequence of A and B, in order,
// found with at most MaxEdits insertions and deletions beyond the common start and end;
// past that the middle is left unmatched.
std::vector<std::pair<int, int>> MatchSequences(const std::vector<int>& A,
                                                const std::vector<int>& B, int MaxEdits = 2000);
