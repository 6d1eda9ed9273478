#pragma once

#include <utility>
#include <vector>

// The pairs (i, j) with A[i] == B[j] of a longest common subsequence of A and B, in order,
// found with at most MaxEdits insertions and deletions beyond the common start and end;
// past that the middle is left unmatched.
std::vector<std::pair<int, int>> MatchSequences(const std::vector<int>& A,
                                                const std::vector<int>& B, int MaxEdits = 2000);

// The same, first pairing the items that occur once in A and once in B (the longest run of
// such pairs in order), then each stretch between them as above: where a line could pair
// with either of two copies, the line that is one of a kind decides, and a long sequence
// with few changes is never given up on. Negative items (blank lines, which say nothing of
// where they are) are never paired first.
std::vector<std::pair<int, int>> MatchSequencesByUniqueItems(const std::vector<int>& A,
                                                             const std::vector<int>& B,
                                                             int MaxEdits = 2000);
