/*
 * Pairs equal items of two integer sequences in rising order on both sides. The plain matcher
 * strips the common start and end, then runs a greedy edit-script search on the middle, which
 * appends to the caller's list. The other matcher fixes anchors among the items found once on each
 * side, then runs the plain matcher on each stretch between them and shifts the pairs back to
 * whole-sequence places.
 */
#include "SequenceMatch.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>

namespace {
// Greedy shortest edit script over A[aFrom, aTo) and B[bFrom, bTo): appends the matched
// pairs in order to Matches, straight into the caller's list, or nothing when it needs more
// than MaxEdits edits.
void ShortestEdit(const std::vector<int>& A, int aFrom, int aTo, const std::vector<int>& B,
                  int bFrom, int bTo, int MaxEdits, std::vector<std::pair<int, int>>& matches) {
    // Diagonal k holds the points with x - y == k, x items of A and y of B consumed. Each round d
    // keeps the furthest x reached on each diagonal with d edits.
    const int n = aTo - aFrom;
    const int m = bTo - bFrom;
    const int maxD = std::min(MaxEdits, n + m);
    const int offset = maxD + 1;
    // One spare cell on each side: round 0 reads diagonal 1 even when maxD is 0, and the zero
    // there starts the search at x = 0.
    std::vector<int> v(static_cast<std::size_t>(2 * maxD + 3), 0);
    const auto at = [&](std::vector<int>& row, int k) -> int& {
        return row[static_cast<std::size_t>(k + offset)];
    };
    std::vector<std::vector<int>> trace; // trace[d][k + d]: furthest x on diagonal k after d
    int finalD = -1;
    for (int d = 0; d <= maxD && finalD < 0; ++d) {
        // After d edits k has the parity of d, so stepping by 2 leaves the neighbours k - 1 and k
        // + 1 as round d - 1 wrote them, and one row serves both rounds.
        for (int k = -d; k <= d; k += 2) {
            // From k + 1 the step consumes an item of B and x stays; from k - 1 it consumes one of
            // A. The backtrack repeats this same choice, so the two conditions must stay alike.
            int x = (k == -d || (k != d && at(v, k - 1) < at(v, k + 1))) ? at(v, k + 1)
                                                                         : at(v, k - 1) + 1;
            int y = x - k;
            while (x < n && y < m &&
                   A[static_cast<std::size_t>(aFrom + x)] == B[static_cast<std::size_t>(bFrom + y)])
                ++x, ++y;
            at(v, k) = x;
            if (x >= n && y >= m)
                finalD = d;
        }
        // Round d keeps 2d + 1 cells, so the trace grows with the square of the edits: 2000 edits
        // take 2001 * 2001, about four million ints. MaxEdits bounds this memory as well as the
        // time.
        trace.emplace_back(v.begin() + (offset - d), v.begin() + (offset + d + 1));
    }
    if (finalD < 0)
        return;

    const std::size_t first = matches.size();
    int x = n;
    int y = m;
    // Walks back from the end, undoing one edit a round. For A = {5, 7}, B = {7, 6} it goes from
    // (2, 2) to (2, 1), then down the diagonal to (1, 0), which gives the pair (1, 0).
    for (int d = finalD; d > 0; --d) {
        const std::vector<int>& previous = trace[static_cast<std::size_t>(d - 1)];
        const auto prev = [&](int k) { return previous[static_cast<std::size_t>(k + d - 1)]; };
        const int k = x - y;
        const int prevK = (k == -d || (k != d && prev(k - 1) < prev(k + 1))) ? k + 1 : k - 1;
        const int prevX = prev(prevK);
        const int prevY = prevX - prevK;
        while (x > prevX && y > prevY) {
            --x, --y;
            matches.emplace_back(aFrom + x, bFrom + y);
        }
        x = prevX;
        y = prevY;
    }
    // What remains is round 0's run of equal items from the start, which no edit precedes.
    while (x > 0 && y > 0) {
        --x, --y;
        matches.emplace_back(aFrom + x, bFrom + y);
    }
    // Only the pairs added here were found backwards; those the caller put in before them stay in
    // place.
    std::reverse(matches.begin() + static_cast<std::ptrdiff_t>(first), matches.end());
}
} // namespace

std::vector<std::pair<int, int>> MatchSequences(const std::vector<int>& A,
                                                const std::vector<int>& B, int MaxEdits) {
    const int n = static_cast<int>(A.size());
    const int m = static_cast<int>(B.size());
    int head = 0;
    while (head < n && head < m &&
           A[static_cast<std::size_t>(head)] == B[static_cast<std::size_t>(head)])
        ++head;
    // Bounded by what the head left, so no item is paired twice: for {1, 1} and {1} the head takes
    // the only item of B and the tail stays 0.
    int tail = 0;
    while (tail < n - head && tail < m - head &&
           A[static_cast<std::size_t>(n - 1 - tail)] == B[static_cast<std::size_t>(m - 1 - tail)])
        ++tail;

    // Never more pairs than the shorter sequence has items: the list never grows, and a
    // million pairs are not held twice while it does.
    std::vector<std::pair<int, int>> matches;
    matches.reserve(static_cast<std::size_t>(std::min(n, m)));
    for (int i = 0; i < head; ++i)
        matches.emplace_back(i, i);
    ShortestEdit(A, head, n - tail, B, head, m - tail, MaxEdits, matches);
    for (int i = tail; i > 0; --i)
        matches.emplace_back(n - i, m - i);
    return matches;
}

std::vector<std::pair<int, int>>
MatchSequencesByUniqueItems(const std::vector<int>& A, const std::vector<int>& B, int MaxEdits) {
    // How often each item occurs on each side, and where it occurs once.
    struct TSeen {
        int InA = 0, InB = 0, AtA = -1, AtB = -1;
    };
    std::unordered_map<int, TSeen> seen;
    for (int i = 0; i < static_cast<int>(A.size()); ++i) {
        TSeen& item = seen[A[static_cast<std::size_t>(i)]];
        ++item.InA;
        item.AtA = i;
    }
    for (int j = 0; j < static_cast<int>(B.size()); ++j) {
        TSeen& item = seen[B[static_cast<std::size_t>(j)]];
        ++item.InB;
        item.AtB = j;
    }
    std::vector<std::pair<int, int>> unique;
    for (int i = 0; i < static_cast<int>(A.size()); ++i) {
        const TSeen& item = seen[A[static_cast<std::size_t>(i)]];
        if (item.InA == 1 && item.InB == 1 && A[static_cast<std::size_t>(i)] >= 0)
            unique.emplace_back(i, item.AtB);
    }
    // The longest run of them whose places in B rise too.
    std::vector<int> tails, before(unique.size(), -1);
    // tails[l] is the pair ending a run of l + 1 pairs at the lowest place in B, before[k] the
    // pair ahead of k in its run. Places 2, 0, 1 leave tails at the pairs with 0 and 1, and that
    // is the run.
    for (int k = 0; k < static_cast<int>(unique.size()); ++k) {
        const auto at =
            std::lower_bound(tails.begin(), tails.end(), unique[static_cast<std::size_t>(k)].second,
                             [&](int Tail, int Value) {
                                 return unique[static_cast<std::size_t>(Tail)].second < Value;
                             });
        if (at != tails.begin())
            before[static_cast<std::size_t>(k)] = *(at - 1);
        if (at == tails.end())
            tails.push_back(k);
        else
            *at = k;
    }
    std::vector<std::pair<int, int>> anchors;
    for (int k = tails.empty() ? -1 : tails.back(); k >= 0; k = before[static_cast<std::size_t>(k)])
        anchors.push_back(unique[static_cast<std::size_t>(k)]);
    std::reverse(anchors.begin(), anchors.end());
    std::vector<std::pair<int, int>> matches;
    int i = 0;
    int j = 0;
    // One round more than there are anchors: the last takes the stretch behind the final anchor,
    // or everything when there is none. MaxEdits counts anew for each stretch.
    for (std::size_t k = 0; k <= anchors.size(); ++k) {
        const auto [ai, bj] =
            k < anchors.size() ? anchors[k]
                               : std::pair(static_cast<int>(A.size()), static_cast<int>(B.size()));
        const std::vector<int> a(A.begin() + i, A.begin() + ai);
        const std::vector<int> b(B.begin() + j, B.begin() + bj);
        for (const auto& [x, y] : MatchSequences(a, b, MaxEdits))
            matches.emplace_back(i + x, j + y);
        if (k < anchors.size())
            matches.push_back(anchors[k]);
        i = ai + 1;
        j = bj + 1;
    }
    return matches;
}
