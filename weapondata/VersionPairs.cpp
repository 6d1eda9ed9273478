#include "VersionPairs.h"

#include "CollapseBlanks.h"
#include "SequenceMatch.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

namespace {
// How many fields, by number, two lines have alike.
int SharedFields(std::string_view A, std::string_view B) {
    int shared = 0;
    for (std::size_t a = 0, b = 0;;) {
        while (a < A.size() && IsBlank(A[a]))
            ++a;
        while (b < B.size() && IsBlank(B[b]))
            ++b;
        if (a == A.size() || b == B.size())
            return shared;
        const std::size_t aStart = a;
        const std::size_t bStart = b;
        while (a < A.size() && !IsBlank(A[a]))
            ++a;
        while (b < B.size() && !IsBlank(B[b]))
            ++b;
        shared += A.substr(aStart, a - aStart) == B.substr(bStart, b - bStart);
    }
}

constexpr std::size_t kTableCells = 1 << 16;

// The pairs (i, j), in order, that give the most Weight(i, j) in total over A[0, N) and
// B[0, M) (each item paired at most once, the pairs in the order of both); among equal
// totals the earliest pairs. Weight 0 never pairs.
template <typename TWeight>
std::vector<std::pair<int, int>> BestPairs(int N, int M, const TWeight& Weight) {
    const auto width = static_cast<std::size_t>(M) + 1;
    std::vector<int> best((static_cast<std::size_t>(N) + 1) * width, 0);
    std::vector<int> weights(static_cast<std::size_t>(N) * static_cast<std::size_t>(M), 0);
    const auto cell = [&](int i, int j) -> int& {
        return best[static_cast<std::size_t>(i) * width + static_cast<std::size_t>(j)];
    };
    const auto weight = [&](int i, int j) -> int& {
        return weights[static_cast<std::size_t>(i) * static_cast<std::size_t>(M) +
                       static_cast<std::size_t>(j)];
    };
    for (int i = N - 1; i >= 0; --i)
        for (int j = M - 1; j >= 0; --j) {
            weight(i, j) = Weight(i, j);
            int value = std::max(cell(i + 1, j), cell(i, j + 1));
            if (weight(i, j) > 0)
                value = std::max(value, weight(i, j) + cell(i + 1, j + 1));
            cell(i, j) = value;
        }
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0, j = 0; i < N && j < M;) {
        if (weight(i, j) > 0 && cell(i, j) == weight(i, j) + cell(i + 1, j + 1))
            pairs.emplace_back(i++, j++);
        else if (cell(i, j) == cell(i + 1, j))
            ++i;
        else
            ++j;
    }
    return pairs;
}

void Pair(TVersionPairs& Pairs, int Old, int New) {
    Pairs.NewOf[static_cast<std::size_t>(Old)] = New;
    Pairs.OldOf[static_cast<std::size_t>(New)] = Old;
}

// The lines of one family that are not paired by their bytes: by the fields they share, or
// in order where there are too many to weigh.
void PairBySharedFields(std::span<const int> Old, std::span<const int> New, const TVersion& OldV,
                        const TVersion& NewV, TVersionPairs& Pairs) {
    if (Old.empty() || New.empty())
        return;
    if (Old.size() * New.size() > kTableCells) {
        for (std::size_t k = 0; k < std::min(Old.size(), New.size()); ++k)
            Pair(Pairs, Old[k], New[k]);
        return;
    }
    // The most alike first, whatever their order: a line moved among the lines of its name
    // and changed there pairs with itself (a move). Among equals, the earlier lines first.
    struct TCandidate {
        int Shared, Old, New;
    };
    std::vector<TCandidate> candidates;
    for (int i = 0; i < static_cast<int>(Old.size()); ++i)
        for (int j = 0; j < static_cast<int>(New.size()); ++j)
            candidates.push_back({SharedFields(OldV.Get(Old[static_cast<std::size_t>(i)]),
                                               NewV.Get(New[static_cast<std::size_t>(j)])),
                                  i, j});
    std::sort(candidates.begin(), candidates.end(), [](const TCandidate& A, const TCandidate& B) {
        return std::tuple(-A.Shared, std::abs(A.Old - A.New), A.Old, A.New) <
               std::tuple(-B.Shared, std::abs(B.Old - B.New), B.Old, B.New);
    });
    for (const TCandidate& candidate : candidates) {
        const int old = Old[static_cast<std::size_t>(candidate.Old)];
        const int line = New[static_cast<std::size_t>(candidate.New)];
        if (Pairs.NewOf[static_cast<std::size_t>(old)] < 0 &&
            Pairs.OldOf[static_cast<std::size_t>(line)] < 0)
            Pair(Pairs, old, line);
    }
}

// The lines of one family on both sides: alone on both, the same entry; else equal bytes
// first, then the rest by the fields they share.
void PairFamily(std::span<const int> Old, std::span<const int> New, const TVersion& OldV,
                const TVersion& NewV, TVersionPairs& Pairs) {
    if (Old.size() == 1 && New.size() == 1) {
        Pair(Pairs, Old.front(), New.front());
        return;
    }
    // A run left as it was, the usual case: its lines pair in order.
    if (Old.size() == New.size() &&
        std::equal(Old.begin(), Old.end(), New.begin(),
                   [&](int A, int B) { return OldV.Get(A) == NewV.Get(B); })) {
        for (std::size_t k = 0; k < Old.size(); ++k)
            Pair(Pairs, Old[k], New[k]);
        return;
    }
    std::vector<std::pair<int, int>> same;
    if (Old.size() * New.size() <= kTableCells) {
        same = BestPairs(static_cast<int>(Old.size()), static_cast<int>(New.size()),
                         [&](int i, int j) {
                             return OldV.Get(Old[static_cast<std::size_t>(i)]) ==
                                            NewV.Get(New[static_cast<std::size_t>(j)])
                                        ? 1
                                        : 0;
                         });
    } else {
        TFlatIds<std::string_view> ids;
        int next = 0;
        std::vector<int> a, b;
        for (const int line : Old)
            a.push_back(ids.Id(OldV.Get(line), next));
        for (const int line : New)
            b.push_back(ids.Id(NewV.Get(line), next));
        same = MatchSequences(a, b);
    }
    for (const auto& [i, j] : same)
        Pair(Pairs, Old[static_cast<std::size_t>(i)], New[static_cast<std::size_t>(j)]);
    // The others by the fields they share, in order: a line changed in its place, or moved
    // among the lines of its name and changed there (a move, then).
    std::vector<int> oldLeft, newLeft;
    for (const int line : Old)
        if (Pairs.NewOf[static_cast<std::size_t>(line)] < 0)
            oldLeft.push_back(line);
    for (const int line : New)
        if (Pairs.OldOf[static_cast<std::size_t>(line)] < 0)
            newLeft.push_back(line);
    PairBySharedFields(oldLeft, newLeft, OldV, NewV, Pairs);
}

// Lines that are no entries, not blank, and that each version has once, paired where their
// bytes are the same.
void PairUniqueLines(const TVersion& Old, const TVersion& New, TVersionPairs& Pairs) {
    const auto other = [](const TVersion& V, int I) {
        return !V.IsEntry(I) && V.Get(I).find_first_not_of(" \t") != std::string_view::npos;
    };
    // Each text numbered, with how often each side has it and where it last stood.
    TFlatIds<std::string_view> ids;
    int next = 0;
    struct TSeen {
        int InOld = 0, InNew = 0, AtOld = -1, AtNew = -1;
    };
    std::vector<TSeen> seen;
    for (int i = 0; i < Old.Count(); ++i)
        if (other(Old, i)) {
            const int id = ids.Id(Old.Get(i), next);
            if (id == static_cast<int>(seen.size()))
                seen.emplace_back();
            ++seen[static_cast<std::size_t>(id)].InOld;
            seen[static_cast<std::size_t>(id)].AtOld = i;
        }
    if (seen.empty())
        return;
    const int known = next;
    for (int j = 0; j < New.Count(); ++j)
        if (other(New, j)) {
            const int id = ids.Id(New.Get(j), next);
            if (id >= known)
                continue;
            ++seen[static_cast<std::size_t>(id)].InNew;
            seen[static_cast<std::size_t>(id)].AtNew = j;
        }
    for (const TSeen& line : seen)
        if (line.InOld == 1 && line.InNew == 1)
            Pair(Pairs, line.AtOld, line.AtNew);
}

// Of the pairs in old order, the run whose new lines rise too that weighs most (an entry
// far more than another line, which only tells which of two entries moved); the others are
// marked as moves.
void MarkMoves(TVersionPairs& Pairs, const std::vector<int>& Olds, const TVersion& Old) {
    const auto newOf = [&](std::size_t K) {
        return Pairs.NewOf[static_cast<std::size_t>(Olds[K])];
    };
    const auto weight = [&](std::size_t K) -> std::int64_t {
        return Old.IsEntry(Olds[K]) ? std::int64_t(1) << 24 : 1;
    };
    // The heaviest run ending at each new line so far, as a tree of prefix maxima over the
    // new lines (its slots 1-based): each pair extends the heaviest run below its new line.
    int size = 1;
    for (std::size_t k = 0; k < Olds.size(); ++k)
        size = std::max(size, newOf(k) + 2);
    std::vector<std::pair<std::int64_t, int>> tree(static_cast<std::size_t>(size) + 1, {0, -1});
    const auto best = [&](int Below) {
        std::pair<std::int64_t, int> found{0, -1};
        for (int at = Below; at > 0; at -= at & -at)
            found = std::max(found, tree[static_cast<std::size_t>(at)]);
        return found;
    };
    const auto raise = [&](int At, std::pair<std::int64_t, int> Run) {
        for (; At <= size; At += At & -At)
            tree[static_cast<std::size_t>(At)] = std::max(tree[static_cast<std::size_t>(At)], Run);
    };
    std::vector<int> before(Olds.size(), -1);
    std::pair<std::int64_t, int> heaviest{0, -1};
    for (std::size_t k = 0; k < Olds.size(); ++k) {
        const std::pair<std::int64_t, int> below = best(newOf(k));
        before[k] = below.second;
        const std::pair<std::int64_t, int> run{below.first + weight(k), static_cast<int>(k)};
        raise(newOf(k) + 1, run);
        heaviest = std::max(heaviest, run);
    }
    std::vector<bool> kept(Olds.size(), false);
    for (int k = heaviest.second; k >= 0; k = before[static_cast<std::size_t>(k)])
        kept[static_cast<std::size_t>(k)] = true;
    for (std::size_t k = 0; k < Olds.size(); ++k)
        if (!kept[k])
            Pairs.Moved[static_cast<std::size_t>(Olds[k])] = true;
}

// The pairs in order, as (old, new), in old order.
std::vector<std::pair<int, int>> InOrderPairs(const TVersionPairs& Pairs) {
    std::vector<std::pair<int, int>> inOrder;
    for (int i = 0; i < static_cast<int>(Pairs.NewOf.size()); ++i)
        if (Pairs.InOrder(i))
            inOrder.emplace_back(i, Pairs.NewOf[static_cast<std::size_t>(i)]);
    return inOrder;
}

// Lines not paired yet between two pairs in order, paired by their bytes.
void PairGaps(const TVersion& Old, const TVersion& New, TVersionPairs& Pairs, TDiffSteps& Steps) {
    const std::vector<std::pair<int, int>> inOrder = InOrderPairs(Pairs);
    TFlatIds<std::string_view> ids;
    int next = 0;
    std::vector<int> oldLines, newLines, a, b;
    Steps.Start();
    for (std::size_t p = 0; p <= inOrder.size(); ++p) {
        const auto [fromOld, fromNew] = p > 0 ? inOrder[p - 1] : std::pair(-1, -1);
        const auto [toOld, toNew] =
            p < inOrder.size() ? inOrder[p] : std::pair(Old.Count(), New.Count());
        oldLines.clear();
        newLines.clear();
        for (int i = fromOld + 1; i < toOld; ++i)
            if (Pairs.NewOf[static_cast<std::size_t>(i)] < 0)
                oldLines.push_back(i);
        for (int j = fromNew + 1; j < toNew; ++j)
            if (Pairs.OldOf[static_cast<std::size_t>(j)] < 0)
                newLines.push_back(j);
        Steps.Step();
        if (oldLines.empty() || newLines.empty())
            continue;
        a.clear();
        b.clear();
        // Blank lines go by negative numbers: they never decide where others pair.
        const auto id = [&](std::string_view Line) {
            const int number = ids.Id(Line, next);
            return Line.find_first_not_of(" \t") == std::string_view::npos ? -1 - number : number;
        };
        for (const int line : oldLines)
            a.push_back(id(Old.Get(line)));
        for (const int line : newLines)
            b.push_back(id(New.Get(line)));
        for (const auto& [i, j] : MatchSequencesByUniqueItems(a, b))
            Pair(Pairs, oldLines[static_cast<std::size_t>(i)],
                 newLines[static_cast<std::size_t>(j)]);
    }
}

// Lines added (or removed) next to a copy of themselves could be paired at any place along
// the copies: each is taken as added after its last copy, the first line pairing with the
// copy after it, as long as no other change is in the way. So two versions that add the same
// line to a run of copies add it at one place. Entries never slide: each is its own line.
void SlideAlongCopies(const TVersion& Old, const TVersion& New, TVersionPairs& Pairs) {
    std::vector<std::pair<int, int>> inOrder = InOrderPairs(Pairs);
    const auto same = [](const TVersion& V, int X, int Y) {
        return !V.IsEntry(X) && !V.IsEntry(Y) && V.Get(X) == V.Get(Y);
    };
    // A line between two pairs in order that is paired as a move stays where it is.
    const auto free = [](const std::vector<int>& Of, int From, int To) {
        for (int x = From; x < To; ++x)
            if (Of[static_cast<std::size_t>(x)] >= 0)
                return false;
        return true;
    };
    for (std::size_t m = 0; m < inOrder.size(); ++m) {
        const auto [prevA, prevB] = m > 0 ? inOrder[m - 1] : std::pair(-1, -1);
        auto& [i, j] = inOrder[m];
        if (i == prevA + 1 && j > prevB + 1 && same(New, prevB + 1, j) &&
            free(Pairs.OldOf, prevB + 1, j)) {
            Pairs.OldOf[static_cast<std::size_t>(j)] = -1;
            j = prevB + 1;
        } else if (j == prevB + 1 && i > prevA + 1 && same(Old, prevA + 1, i) &&
                   free(Pairs.NewOf, prevA + 1, i)) {
            Pairs.NewOf[static_cast<std::size_t>(i)] = -1;
            i = prevA + 1;
        } else {
            continue;
        }
        Pair(Pairs, i, j);
    }
}

// Line without the field Number (and the blanks before it): what a rename or a move to the
// other list leaves alike.
std::string WithoutField(std::string_view Line, int Number) {
    std::size_t at = 0;
    int field = 1;
    if (!Line.empty() && IsBlank(Line.front()))
        field = 2;
    while (true) {
        const std::size_t blanks = at;
        while (at < Line.size() && IsBlank(Line[at]))
            ++at;
        const std::size_t start = at;
        while (at < Line.size() && !IsBlank(Line[at]))
            ++at;
        if (start == at)
            return std::string(Line);
        if (field++ == Number)
            return std::string(Line.substr(0, blanks)) + "\x01" + std::string(Line.substr(at));
    }
}

// Line without the "#" and blanks it starts with: a commented-out entry's own line.
std::string_view Uncommented(std::string_view Line) {
    const std::size_t start = Line.find_first_not_of("# \t");
    return start == std::string_view::npos ? std::string_view() : Line.substr(start);
}

using TLooseKey = std::tuple<int, int, std::string>; // how, list, text

// Lines left over on both sides, paired by their bytes but for what a rename, a move to
// the other list, or a comment changes.
bool PairLoose(const TVersion& Old, const TVersion& New, TVersionPairs& Pairs) {
    std::map<TLooseKey, std::deque<int>> olds;
    enum { kRenamed, kRelisted, kCommented, kUncommented };
    bool any = false;
    for (int i = 0; i < Old.Count(); ++i) {
        if (Pairs.NewOf[static_cast<std::size_t>(i)] >= 0)
            continue;
        const std::string_view line = Old.Get(i);
        if (Old.IsEntry(i)) {
            const int list = static_cast<int>(ListOfKey(Old.Key(i)));
            olds[{kRenamed, list, WithoutField(line, 2)}].push_back(i);
            olds[{kRelisted, list, WithoutField(line, 1)}].push_back(i);
            olds[{kCommented, 0, std::string(line)}].push_back(i);
        } else {
            olds[{kUncommented, 0, std::string(Uncommented(line))}].push_back(i);
        }
        any = true;
    }
    if (!any)
        return false;
    bool paired = false;
    const auto take = [&](const TLooseKey& Key) {
        const auto found = olds.find(Key);
        while (found != olds.end() && !found->second.empty()) {
            const int old = found->second.front();
            found->second.pop_front();
            // The same old line may wait under several keys: the first pairing takes it.
            if (Pairs.NewOf[static_cast<std::size_t>(old)] < 0)
                return old;
        }
        return -1;
    };
    for (int j = 0; j < New.Count(); ++j) {
        if (Pairs.OldOf[static_cast<std::size_t>(j)] >= 0)
            continue;
        const std::string_view line = New.Get(j);
        int old = -1;
        if (New.IsEntry(j)) {
            const int list = static_cast<int>(ListOfKey(New.Key(j)));
            old = take({kRenamed, list, WithoutField(line, 2)});
            if (old < 0)
                old = take({kRelisted, 1 - list, WithoutField(line, 1)});
            if (old < 0)
                old = take({kUncommented, 0, std::string(line)});
        } else {
            const std::string_view bare = Uncommented(line);
            // An entry's bytes themselves, below the end marker, or after a comment sign.
            if (bare.size() < line.size() &&
                line.substr(0, line.size() - bare.size()).find('#') == std::string_view::npos)
                old = take({kCommented, 0, std::string(line)});
            else
                old = take({kCommented, 0, std::string(bare)});
        }
        if (old < 0)
            continue;
        Pair(Pairs, old, j);
        paired = true;
    }
    return paired;
}

// Which pairs are moves, from the pairs there are now: the heaviest run of them in order
// stays (MarkMoves); a line that is not an entry is no line that moved, it is removed and
// added.
void SettleMoves(const TVersion& Old, TVersionPairs& Pairs) {
    std::vector<int> olds;
    for (int i = 0; i < Old.Count(); ++i) {
        Pairs.Moved[static_cast<std::size_t>(i)] = false;
        if (Pairs.NewOf[static_cast<std::size_t>(i)] >= 0)
            olds.push_back(i);
    }
    MarkMoves(Pairs, olds, Old);
    for (const int i : olds)
        if (!Old.IsEntry(i) && Pairs.Moved[static_cast<std::size_t>(i)]) {
            Pairs.OldOf[static_cast<std::size_t>(Pairs.NewOf[static_cast<std::size_t>(i)])] = -1;
            Pairs.NewOf[static_cast<std::size_t>(i)] = -1;
            Pairs.Moved[static_cast<std::size_t>(i)] = false;
        }
}
} // namespace

TVersionPairs PairVersions(const TVersion& Old, const TVersion& New, TDiffSteps& Steps,
                           std::optional<TFamilies>* NewFamilies) {
    TVersionPairs pairs{std::vector<int>(static_cast<std::size_t>(Old.Count()), -1),
                        std::vector<int>(static_cast<std::size_t>(New.Count()), -1),
                        std::vector<bool>(static_cast<std::size_t>(Old.Count()), false)};
    {
        const int familyCount = 2 * Old.Names.Count();
        const TFamilies oldFamilies(Old, familyCount);
        TFamilies newFamilies(New, familyCount);
        Steps.Start();
        for (std::size_t f = 0; f < oldFamilies.Count(); ++f) {
            Steps.Step();
            const auto olds = oldFamilies.Of(f);
            const auto news = newFamilies.Of(f);
            if (!olds.empty() && !news.empty())
                PairFamily(olds, news, Old, New, pairs);
        }
        if (NewFamilies)
            NewFamilies->emplace(std::move(newFamilies));
    }
    // Other lines that each version has once, paired by their bytes beside the entries: the
    // order of the pairs decides which entry moved.
    PairUniqueLines(Old, New, pairs);
    SettleMoves(Old, pairs);
    PairGaps(Old, New, pairs, Steps);
    SlideAlongCopies(Old, New, pairs);
    // Lines paired by their bytes but for a name, a marker or a comment sign may cross others.
    if (PairLoose(Old, New, pairs))
        SettleMoves(Old, pairs);
    return pairs;
}
