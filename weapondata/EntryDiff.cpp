#include "EntryDiff.h"

#include "EntryLister.h"
#include "FieldEdit.h"
#include "HunkPlaces.h"
#include "LineFields.h"
#include "TextLines.h"
#include "ValueRules.h"
#include "VersionLines.h"
#include "VersionPairs.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <future>
#include <string_view>
#include <system_error>
#include <thread>

namespace {
using F = TRecordField;
using TViews = std::vector<std::string_view>;

TViews ViewsOf(const LineList& Lines) {
    return TViews(Lines.Lines().begin(), Lines.Lines().end());
}

TDiffLine DiffLine(const TVersion& Lines, int Index) {
    return {std::string(Lines.Get(Index)), Lines.EntryKey(Index), Index};
}

// A field of two lines that differs: its number and both values.
struct TFieldPair {
    int Number = 0;
    std::string_view Before, After;
};

// The fields that differ between two single-spaced lines with as many blanks: the lines'
// common start and end hold the same fields under the same numbers, so only the fields
// between them are read. False for lines of other field counts.
bool DifferingFields(std::string_view A, std::string_view B, std::vector<TFieldPair>& Out) {
    if (std::count(A.begin(), A.end(), ' ') != std::count(B.begin(), B.end(), ' '))
        return false;
    const std::size_t prefix = static_cast<std::size_t>(
        std::mismatch(A.begin(), A.end(), B.begin(), B.end()).first - A.begin());
    std::size_t suffix = 0;
    const std::size_t most = std::min(A.size(), B.size()) - prefix;
    while (suffix < most && A[A.size() - 1 - suffix] == B[B.size() - 1 - suffix])
        ++suffix;
    // The field the first difference is in (or ends), as it starts in both.
    std::size_t from = prefix == 0 ? std::string_view::npos : A.rfind(' ', prefix - 1);
    from = from == std::string_view::npos ? 0 : from + 1;
    int number = 1 + static_cast<int>(
                         std::count(A.begin(), A.begin() + static_cast<std::ptrdiff_t>(from), ' '));
    std::size_t atA = from, atB = from;
    while (atA <= A.size() && atB <= B.size() &&
           (atA < A.size() - suffix || atB < B.size() - suffix)) {
        const std::size_t endA = std::min(A.find(' ', atA), A.size());
        const std::size_t endB = std::min(B.find(' ', atB), B.size());
        const std::string_view before = A.substr(atA, endA - atA);
        const std::string_view after = B.substr(atB, endB - atB);
        if (before != after)
            Out.push_back({number, before, after});
        atA = endA + 1;
        atB = endB + 1;
        ++number;
    }
    return true;
}

// The change of two single-spaced lines of one layout, read in one pass each: what an edit
// of the changed fields would write is then the new line itself, and only the values need
// judging. False where the fields need the general reading (CompareEntry).
bool CompareSpacedEntry(TEntryChange& Change, std::string_view b, const TRecordLayout& Layout) {
    const std::string& a = Change.OldText;
    if (!SingleSpaced(a) || !SingleSpaced(b))
        return false;
    std::vector<TFieldPair> differing;
    int fieldCount = 0;
    if (DifferingFields(a, b, differing)) {
        fieldCount = 1 + static_cast<int>(std::count(b.begin(), b.end(), ' '));
    } else {
        const std::vector<std::string_view> before = SplitFields(a);
        const std::vector<std::string_view> after = SplitFields(b);
        // A field dropped is an edit no value makes.
        if (after.size() < before.size())
            return false;
        fieldCount = static_cast<int>(after.size());
        for (std::size_t n = 0; n < after.size(); ++n)
            if (n >= before.size() || before[n] != after[n])
                differing.push_back({static_cast<int>(n) + 1,
                                     n < before.size() ? before[n] : std::string_view(), after[n]});
    }
    const auto add = [&](const TFieldRef& Ref, int Number) {
        for (const TFieldPair& field : differing)
            if (field.Number == Number)
                Change.Fields.push_back({Ref, std::string(field.Before), std::string(field.After)});
    };
    // As CompareEntry orders them: the marker, the meanings, the fields after the layout's.
    add({std::nullopt, 1}, 1);
    std::array<int, static_cast<std::size_t>(F::Count_)> numbers{};
    for (std::size_t k = 0; k < Layout.Fields.size(); ++k)
        numbers[static_cast<std::size_t>(Layout.Fields[k])] = static_cast<int>(k) + 2;
    for (int meaning = 0; meaning < static_cast<int>(F::Count_); ++meaning)
        if (const int number = numbers[static_cast<std::size_t>(meaning)])
            add({static_cast<F>(meaning), 0}, number);
    for (const TFieldPair& field : differing)
        if (field.Number > Layout.FieldCount() && field.Number <= fieldCount)
            Change.Fields.push_back({{std::nullopt, field.Number},
                                     std::string(field.Before),
                                     std::string(field.After)});
    // The values a checked edit judges: a field beyond every layout, or a value the rules
    // refuse, goes with its whole line.
    Change.WholeLine = Change.Fields.empty();
    const TRecordLayout& edited = EntryLayout(Change.Entry.List, b);
    for (const TFieldChange& change : Change.Fields)
        if (!FieldNumberProblem(change.Field).empty() ||
            !ValueProblem(change.Field, edited, change.New).empty())
            Change.WholeLine = true;
    return true;
}

// Change holds the entry, its lines and its old text; B is the new text.
void CompareEntry(TEntryChange& change, std::string_view b) {
    const TEntryKey& Key = change.Entry;
    const std::string& a = change.OldText;
    const TRecordLayout& oldLayout = EntryLayout(Key.List, a);
    const TRecordLayout& newLayout = EntryLayout(Key.List, b);
    const bool sameLayout = oldLayout.Kind == newLayout.Kind;
    // The new line is kept for a change made with it: the fields tell the others.
    const auto done = [&change, b] {
        if (change.WholeLine)
            change.NewText = b;
    };
    if (sameLayout && CompareSpacedEntry(change, b, oldLayout)) {
        done();
        return;
    }
    const auto compare = [&](const TFieldRef& ref) {
        std::string before = ReadField(a, oldLayout, ref).value_or("");
        std::string after = ReadField(b, newLayout, ref).value_or("");
        if (before != after)
            change.Fields.push_back({ref, std::move(before), std::move(after)});
    };
    // A recomposed line takes its marker from the fire type and drops what its layout lacks.
    if (sameLayout)
        compare({std::nullopt, 1});
    for (int field = 0; field < static_cast<int>(F::Count_); ++field) {
        const auto meaning = static_cast<F>(field);
        if (newLayout.FieldNumber(meaning) != 0 ||
            (sameLayout && oldLayout.FieldNumber(meaning) != 0))
            compare({meaning, 0});
    }
    if (sameLayout) {
        const int last = std::max(FieldCount(a), FieldCount(b));
        for (int number = oldLayout.FieldCount() + 1; number <= last; ++number)
            compare({std::nullopt, number});
    }

    std::vector<TFieldEdit> edits;
    for (const auto& field : change.Fields)
        edits.push_back({field.Field, field.New});
    // A value a checked edit would refuse (one the file already holds, such as a stored
    // text in a number field) goes with its whole line: the patch carries it as it is.
    try {
        // Other blanks alone are the whole line too: no edit writes them.
        change.WholeLine = edits.empty() || ApplyFieldEdits(a, Key.List, edits) != b;
    } catch (const EFieldEdit&) {
        change.WholeLine = true;
    }
    done();
}

// Lines added (or removed) next to a copy of themselves can be taken as added at any place
// along the copies; patching cannot tell such a hunk, put after its last neighbour that is
// a copy, from one already made. So each is moved down past its copies, pairing the first
// line with the copy after it instead, for as long as no other change is in the way.
void SlideRepeats(std::vector<std::pair<int, int>>& Matches, const TVersion& A, const TVersion& B) {
    // Entries never slide: each is its own line.
    const auto same = [](const TVersion& V, int X, int Y) {
        return !V.IsEntry(X) && !V.IsEntry(Y) && V.Get(X) == V.Get(Y);
    };
    for (std::size_t m = 0; m < Matches.size(); ++m) {
        const auto [prevA, prevB] = m > 0 ? Matches[m - 1] : std::pair(-1, -1);
        auto& [i, j] = Matches[m];
        if (i == prevA + 1 && j > prevB + 1) {
            // B[prevB + 1, j) added: B[j] may pair with its copy at the top of them.
            if (same(B, prevB + 1, j))
                j = prevB + 1;
        } else if (j == prevB + 1 && i > prevA + 1) {
            if (same(A, prevA + 1, i))
                i = prevA + 1;
        }
    }
}

TLineMove::TKind MoveKind(const TVersion& Old, int OldLine, const TVersion& New, int NewLine) {
    using K = TLineMove::TKind;
    const bool wasEntry = Old.IsEntry(OldLine);
    const bool isEntry = New.IsEntry(NewLine);
    const bool same = Old.Get(OldLine) == New.Get(NewLine);
    if (wasEntry && isEntry)
        return ListOfKey(Old.Key(OldLine)) != ListOfKey(New.Key(NewLine)) ? K::OtherList
               : same                                                     ? K::Moved
                                                                          : K::MovedChanged;
    if (wasEntry)
        return same ? K::Unlisted : K::CommentedOut;
    return same ? K::Listed : K::Uncommented;
}

// The pairs a diff keeps as the same line: entries of one list (changed or not) and other
// lines with the same bytes. An entry commented out, or moved to the other list, is
// removed there and added as what it became; those and the moves go to Moves.
std::vector<std::pair<int, int>> SameLines(const TVersion& Old, const TVersion& New,
                                           TDiffSteps& Steps, std::vector<TLineMove>& Moves,
                                           std::optional<TFamilies>& NewFamilies) {
    const TVersionPairs pairs = PairVersions(Old, New, Steps, &NewFamilies);
    std::vector<std::pair<int, int>> matches;
    for (int i = 0; i < Old.Count(); ++i) {
        const int j = pairs.NewOf[static_cast<std::size_t>(i)];
        if (j < 0)
            continue;
        const bool entries =
            Old.IsEntry(i) && New.IsEntry(j) && ListOfKey(Old.Key(i)) == ListOfKey(New.Key(j));
        if (pairs.InOrder(i) &&
            (entries || (!Old.IsEntry(i) && !New.IsEntry(j) && Old.Get(i) == New.Get(j))))
            matches.emplace_back(i, j);
        else if (Old.IsEntry(i) || New.IsEntry(j))
            Moves.push_back({MoveKind(Old, i, New, j), i, j});
    }
    return matches;
}
} // namespace

std::vector<std::optional<TEntryKey>> EntryKeysOf(const LineList& Lines) {
    const TViews views = ViewsOf(Lines);
    const TLines lines(views);
    TEntryNames names;
    TDiffSteps steps;
    const TVersion version = ReadVersion(lines, names, steps);
    std::vector<std::optional<TEntryKey>> result;
    result.reserve(version.Keys.size());
    for (int i = 0; i < version.Count(); ++i)
        result.push_back(version.EntryKey(i));
    return result;
}

namespace {
// A changed entry the new version has twice or more as it becomes (or as it was), none of
// them at its name and place: carried again, the change could not tell which line is its
// own. It goes as a step that removes the old line and adds the new one, whose lines
// around it tell its place.
void UnpairUnclearChanges(std::vector<std::pair<int, int>>& Matches, const TVersion& Old,
                          const TVersion& New, const TFamilies& families,
                          std::vector<TLineMove>& Moves) {
    std::erase_if(Matches, [&](const std::pair<int, int>& Match) {
        const auto [i, j] = Match;
        if (!Old.IsEntry(i))
            return false;
        // One line of its name on each side: the line it is (renamed or not), whatever its
        // bytes.
        if (New.Family(j) == Old.Family(i) &&
            families.Of(static_cast<std::size_t>(New.Family(j))).size() == 1)
            return false;
        const std::string_view before = Old.Get(i);
        const std::string_view after = New.Get(j);
        if (before == after)
            return false;
        int fits = 0;
        bool atKey = false;
        for (const std::int32_t family : {New.Family(j), Old.Family(i)}) {
            if (family < 0)
                continue;
            for (const int line : families.Of(static_cast<std::size_t>(family))) {
                if (New.Get(line) != before && New.Get(line) != after)
                    continue;
                ++fits;
                atKey = atKey || (line == j && New.Key(line) == Old.Key(i));
            }
            if (New.Family(j) == Old.Family(i))
                break;
        }
        if (fits <= 1 || atKey)
            return false;
        Moves.push_back({TLineMove::TKind::Rewritten, i, j});
        return true;
    });
    std::sort(Moves.begin(), Moves.end(),
              [](const TLineMove& A, const TLineMove& B) { return A.OldLine < B.OldLine; });
}

// The steps between the matches, with the lines around them.
struct THunkSpan {
    TLineHunk Hunk;
    int NewLine = 0;       // where its added lines start in the new version
    std::size_t After = 0; // the match after it
};
std::vector<THunkSpan> HunksOf(const std::vector<std::pair<int, int>>& Matches, const TVersion& Old,
                               const TVersion& New) {
    std::vector<THunkSpan> hunks;
    int i = 0;
    int j = 0;
    for (std::size_t m = 0; m <= Matches.size(); ++m) {
        const auto [mi, mj] = m < Matches.size() ? Matches[m] : std::pair(Old.Count(), New.Count());
        if (i < mi || j < mj) {
            THunkSpan span;
            span.NewLine = j;
            span.After = m;
            TLineHunk& hunk = span.Hunk;
            hunk.OldLine = i;
            // The neighbours as the new version has them, an entry among them known by its
            // name and place as the old version lists it: the steps before may renumber it.
            if (j > 0) {
                hunk.Before = DiffLine(New, j - 1);
                if (i > 0)
                    hunk.Before->Entry = Old.EntryKey(i - 1);
            }
            for (; i < mi; ++i)
                hunk.Removed.push_back(DiffLine(Old, i));
            for (; j < mj; ++j)
                hunk.Added.push_back(DiffLine(New, j));
            if (j < New.Count()) {
                hunk.After = DiffLine(New, j);
                if (mi < Old.Count())
                    hunk.After->Entry = Old.EntryKey(mi);
            }
            hunks.push_back(std::move(span));
        }
        i = mi + 1;
        j = mj + 1;
    }
    return hunks;
}

// A step whose lines and neighbours fit elsewhere too, in the old version as it was or in
// the new one as it became, could not be carried back onto either with certainty: such a
// step takes in the unchanged lines around it, one on each side at a time, until it fits
// only where it is; where only changed entries are beside it, those (told in Moves as
// rewritten), and more lines at a time as rounds go by.
void WidenUnclearHunks(std::vector<std::pair<int, int>>& Matches, const TVersion& Old,
                       const TVersion& New, std::vector<TLineMove>& Moves) {
    constexpr int kRounds = 32;
    for (int round = 0; round < kRounds; ++round) {
        const std::vector<THunkSpan> spans = HunksOf(Matches, Old, New);
        if (spans.empty())
            return;
        std::vector<TLineHunk> hunks;
        for (const THunkSpan& span : spans)
            hunks.push_back(span.Hunk);
        const THunkPlaces inOld(Old, hunks);
        const THunkPlaces inNew(New, hunks);
        std::vector<bool> drop(Matches.size(), false);
        bool widened = false;
        for (std::size_t h = 0; h < spans.size(); ++h) {
            const TLineHunk& hunk = hunks[h];
            const THunkPlaces::TPlace before = inOld.Place(hunk, 0);
            const THunkPlaces::TPlace after = inNew.Place(hunk, 0);
            if (before.State == THunkPlaces::TState::Old && before.At == hunk.OldLine &&
                before.Others.empty() && after.State == THunkPlaces::TState::Made &&
                after.At == spans[h].NewLine && after.Others.empty())
                continue;
            // Lines that are the same in both versions join the step first; an entry changed
            // in place stays a change of its fields unless nothing else is left beside the
            // step. Steps that stay unclear take in more lines each round.
            const auto unchanged = [&](std::size_t M) {
                return Old.Get(Matches[M].first) == New.Get(Matches[M].second);
            };
            const std::size_t next = spans[h].After;
            const bool hasBefore = next > 0;
            const bool hasAfter = next < Matches.size();
            const bool anyUnchanged =
                (hasBefore && unchanged(next - 1)) || (hasAfter && unchanged(next));
            const std::size_t width = round < 4 ? 1 : std::size_t{1} << std::min(round - 3, 28);
            for (std::size_t k = 0; k < width && k < next; ++k) {
                const std::size_t m = next - 1 - k;
                if (width == 1 && anyUnchanged && !unchanged(m))
                    break;
                widened = widened || !drop[m];
                drop[m] = true;
            }
            for (std::size_t m = next; m < Matches.size() && m < next + width; ++m) {
                if (width == 1 && anyUnchanged && !unchanged(m))
                    break;
                widened = widened || !drop[m];
                drop[m] = true;
            }
        }
        if (!widened)
            break;
        std::vector<std::pair<int, int>> kept;
        kept.reserve(Matches.size());
        for (std::size_t m = 0; m < Matches.size(); ++m)
            if (!drop[m])
                kept.push_back(Matches[m]);
            else if (Old.Get(Matches[m].first) != New.Get(Matches[m].second))
                Moves.push_back({TLineMove::TKind::Rewritten, Matches[m].first, Matches[m].second});
        Matches = std::move(kept);
    }
    std::sort(Moves.begin(), Moves.end(),
              [](const TLineMove& A, const TLineMove& B) { return A.OldLine < B.OldLine; });
}

// The change of each changed pair, each made apart from the others: shared among a few
// threads when no one is told of the progress and there are many (most of the work is the
// new memory they take), else one after the other.
void CompareChanged(const std::vector<std::pair<int, int>>& Matches,
                    const std::vector<std::uint32_t>& Changed, const TVersion& Old,
                    const TVersion& New, TDiffSteps& Steps, std::vector<TEntryChange>& Out) {
    // Each change's own bytes are copied here, where the memory the comparison let go of is
    // at hand.
    Out.resize(Changed.size());
    for (std::size_t k = 0; k < Changed.size(); ++k) {
        const auto [mi, mj] = Matches[Changed[k]];
        TEntryChange& change = Out[k];
        change.Entry = *Old.EntryKey(mi);
        change.OldLine = mi;
        change.NewLine = mj;
        change.OldText = Old.Get(mi);
    }
    const auto compare = [&](std::size_t From, std::size_t To) {
        for (std::size_t k = From; k < To; ++k) {
            if (Steps.Told())
                Steps.Step();
            TEntryChange& change = Out[k];
            CompareEntry(change, New.Get(change.NewLine));
        }
    };
    constexpr std::size_t kLeastShare = 16384;
    constexpr std::size_t kMostThreads = 4;
    const std::size_t threads =
        Steps.Told() ? 1
                     : std::min({kMostThreads, Changed.size() / kLeastShare,
                                 std::max<std::size_t>(1, std::thread::hardware_concurrency())});
    Steps.Start();
    if (threads <= 1) {
        compare(0, Changed.size());
        return;
    }
    const std::size_t share = (Changed.size() + threads - 1) / threads;
    const auto end = [&](std::size_t Share) {
        return std::min(Changed.size(), (Share + 1) * share);
    };
    std::vector<std::future<void>> others;
    std::size_t started = 1;
    try {
        for (; started < threads; ++started)
            others.push_back(
                std::async(std::launch::async, compare, started * share, end(started)));
    } catch (const std::system_error&) {
        // No thread to be had: the rest are made here.
    }
    compare(0, end(0));
    for (std::size_t rest = started; rest < threads; ++rest)
        compare(rest * share, end(rest));
    for (std::future<void>& other : others)
        other.get();
}

// Steps counts each version's lines once (their entries), the names and the stretches
// between paired lines once each, and the old version's lines once more (the changes).
TEntryDiff DiffVersions(const TLines& OldLines, const TLines& NewLines, TDiffSteps& Steps) {
    TEntryNames names;
    const TVersion Old = ReadVersion(OldLines, names, Steps);
    const TVersion New = ReadVersion(NewLines, names, Steps);
    names.Seal();
    // The pairing only serves the matches: it is let go before the changes, which may be
    // many, are made.
    TEntryDiff diff;
    std::vector<std::pair<int, int>> matches;
    {
        std::optional<TFamilies> families;
        matches = SameLines(Old, New, Steps, diff.Moves, families);
        SlideRepeats(matches, Old, New);
        UnpairUnclearChanges(matches, Old, New, *families, diff.Moves);
    }
    WidenUnclearHunks(matches, Old, New, diff.Moves);

    // Found first, so that the list of changes is made once at its size, never copied over
    // as it grows.
    std::vector<std::uint32_t> changed;
    for (std::size_t m = 0; m < matches.size(); ++m)
        if (Old.Get(matches[m].first) != New.Get(matches[m].second))
            changed.push_back(static_cast<std::uint32_t>(m));
    for (THunkSpan& span : HunksOf(matches, Old, New))
        diff.Hunks.push_back(std::move(span.Hunk));
    CompareChanged(matches, changed, Old, New, Steps, diff.Changed);
    return diff;
}
} // namespace

TEntryDiff DiffLineLists(const LineList& Old, const LineList& New) {
    const TViews oldViews = ViewsOf(Old);
    const TViews newViews = ViewsOf(New);
    TDiffSteps steps;
    return DiffVersions(TLines(oldViews), TLines(newViews), steps);
}

std::optional<TEntryDiff> DiffLineLists(const LineList& Old, const LineList& New,
                                        const TDiffProgress& Progress) {
    if (!Progress)
        return DiffLineLists(Old, New);
    const TViews oldViews = ViewsOf(Old);
    const TViews newViews = ViewsOf(New);
    TDiffSteps steps(Progress, 3 * oldViews.size() + 2 * newViews.size());
    try {
        return DiffVersions(TLines(oldViews), TLines(newViews), steps);
    } catch (const TDiffStopped&) {
        return std::nullopt;
    }
}

TEntryDiff DiffLineViews(const std::vector<std::string_view>& Old,
                         const std::vector<std::string_view>& New) {
    TDiffSteps steps;
    return DiffVersions(TLines(Old), TLines(New), steps);
}

TEntryDiff DiffTextLines(const TTextLines& Old, const TTextLines& New) {
    TDiffSteps steps;
    return DiffVersions(TLines(Old), TLines(New), steps);
}
