#include "SequenceMatch.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {
using TPairs = std::vector<std::pair<int, int>>;

// The common start and end are matched, and the middle by a shortest edit script.
TEST(SequenceMatch, MatchesALongestCommonSubsequence) {
    const std::vector<int> a{1, 2, 3, 4, 5};
    const std::vector<int> b{1, 9, 3, 4, 8, 5};
    EXPECT_EQ(MatchSequences(a, b), (TPairs{{0, 0}, {2, 2}, {3, 3}, {4, 5}}));
    EXPECT_EQ(MatchSequences(a, a), (TPairs{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}));
    EXPECT_EQ(MatchSequences({}, b), TPairs{});
    EXPECT_EQ(MatchSequences({7, 7}, {7}), (TPairs{{0, 0}}));
}

// A middle that needs more edits than allowed is left unmatched, with nothing of a
// search given up half way.
TEST(SequenceMatch, AMiddleBeyondTheEditsAllowedStaysUnmatched) {
    const std::vector<int> a{1, 2, 3, 4, 5};
    const std::vector<int> b{1, 9, 3, 4, 8, 5};
    EXPECT_EQ(MatchSequences(a, b, 1), (TPairs{{0, 0}, {4, 5}}));
    EXPECT_EQ(MatchSequences(a, b, 3), (TPairs{{0, 0}, {2, 2}, {3, 3}, {4, 5}}));
}
} // namespace
