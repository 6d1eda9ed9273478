#include "EntryDiff.h"

#include "EntryLister.h"
#include "FieldEdit.h"
#include "FlatIds.h"
#include "SequenceMatch.h"
#include "TextLines.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace {
using F = TRecordField;
using TViews = std::vector<std::string_view>;

// Thrown from the passes when the progress said stop; caught where the diff was asked for.
struct TDiffStopped {};

// Counts the lines the passes go over and asks the progress, if any, now and then: a call
// every few thousand lines costs nothing next to the lines themselves.
class TDiffSteps {
public:
    TDiffSteps() = default;
    TDiffSteps(const TDiffProgress& Progress, std::size_t Total)
        : FProgress(&Progress), FTotal(Total) {}

    // A pass starts: asked at once, so that even a short one can be stopped.
    void Start() { Ask(); }
    void Step() {
        if (FProgress && ++FDone % kEvery == 0)
            Ask();
    }

private:
    static constexpr std::size_t kEvery = 4096;
    void Ask() {
        if (FProgress && !(*FProgress)(std::min(FDone, FTotal), FTotal))
            throw TDiffStopped{};
    }

    const TDiffProgress* FProgress = nullptr;
    std::size_t FTotal = 0;
    std::size_t FDone = 0;
};

// The names listed in the files of one comparison, each kept once, numbered from 0.
class TEntryNames {
public:
    int Id(std::string_view Name) {
        // A later version lists mostly the same names in the same order: the name after the
        // last one found is tried first, with no look-up in the table.
        if (FLast + 1 < FIds.Count() && FIds.Known(FLast + 1) == Name)
            return ++FLast;
        FLast = Find(Name);
        return FLast;
    }
    std::string_view Name(int Id) const { return FIds.Known(Id); }
    int Count() const { return FNext; }
    // Every version is listed: names are only looked up by number from now on.
    void Seal() { FIds.ForgetLookups(); }

private:
    int Find(std::string_view Name) {
        // The name is put in the store first, where the table can look at it, and taken
        // back when it is already known. Blocks are filled, never grown, so no name moves.
        if (FBlocks.empty() || FBlocks.back().capacity() - FBlocks.back().size() < Name.size())
            FBlocks.emplace_back().reserve(std::max(kBlockSize, Name.size()));
        std::string& block = FBlocks.back();
        const std::size_t at = block.size();
        block += Name;
        const std::string_view kept(block.data() + at, Name.size());
        const int known = FIds.Count();
        const int id = FIds.Id(kept, FNext);
        if (id < known)
            block.resize(at);
        return id;
    }

    static constexpr std::size_t kBlockSize = 1 << 20;
    int FNext = 0;
    int FLast = -1;
    TFlatIds<std::string_view> FIds;
    std::vector<std::string> FBlocks;
};

// The entry a line is, in a few bytes: a million lines are compared without a key each.
struct TLineKey {
    std::int32_t Name = -1; // 2 * name id + 1 for the gun-aiming list; -1 for no entry
    std::int32_t Nth = 0;
};

TEntryList ListOf(const TLineKey& Key) {
    return Key.Name % 2 ? TEntryList::GunAiming : TEntryList::Weapon;
}

std::optional<TEntryKey> KeyOf(const TLineKey& Key, const TEntryNames& Names) {
    if (Key.Name < 0)
        return std::nullopt;
    return TEntryKey{ListOf(Key), std::string(Names.Name(Key.Name / 2)), Key.Nth};
}

// A version's lines, as views or as a file's text holds them (a few bytes a line).
class TLines {
public:
    explicit TLines(const TViews& Views) : FViews(&Views) {}
    explicit TLines(const TTextLines& Text) : FText(&Text) {}

    int Count() const { return FViews ? static_cast<int>(FViews->size()) : FText->Count(); }
    std::string_view Get(int Index) const {
        return FViews ? (*FViews)[static_cast<std::size_t>(Index)] : FText->Get(Index);
    }

private:
    const TViews* FViews = nullptr;
    const TTextLines* FText = nullptr;
};

// The index of the line that ends Lister's listing: the first end marker, the line count
// when it needs none, 0 (nothing listed) when it needs one and there is none.
int ListingLimit(const TLines& Lines, const TEntryLister& Lister) {
    if (!Lister.NeedsEndMarker())
        return Lines.Count();
    for (int i = 0; i < Lines.Count(); ++i)
        if (Lister.IsEndMarker(Lines.Get(i)))
            return i;
    return 0;
}

// Both lists in one reading of the lines. A line both lists show is the gun-aiming entry,
// and counts in the weapon list's numbering all the same.
std::vector<TLineKey> ListLineKeys(const TLines& Lines, TEntryNames& Names, TDiffSteps& Steps) {
    std::vector<TLineKey> keys(static_cast<std::size_t>(Lines.Count()));
    TEntryLister weapons(ListingOf(TEntryList::Weapon));
    TEntryLister gunAiming(ListingOf(TEntryList::GunAiming));
    const int weaponLimit = ListingLimit(Lines, weapons);
    const int gunAimingLimit = ListingLimit(Lines, gunAiming);
    std::vector<std::int32_t> seen; // lines so far by key name
    const auto count = [&](const TEntryLister& Lister, int List) {
        const int name = 2 * Names.Id(Lister.Name()) + List;
        if (seen.size() <= static_cast<std::size_t>(name))
            seen.resize(static_cast<std::size_t>(name) + 2 + seen.size() / 2, 0);
        return TLineKey{name, ++seen[static_cast<std::size_t>(name)]};
    };
    const int limit = std::max(weaponLimit, gunAimingLimit);
    Steps.Start();
    for (int i = 0; i < limit; ++i) {
        Steps.Step();
        const std::string_view line = Lines.Get(i);
        TLineKey& key = keys[static_cast<std::size_t>(i)];
        if (i < weaponLimit && weapons.Take(line))
            key = count(weapons, 0);
        if (i < gunAimingLimit && gunAiming.Take(line))
            key = count(gunAiming, 1);
    }
    return keys;
}

TViews ViewsOf(const LineList& Lines) {
    return TViews(Lines.Lines().begin(), Lines.Lines().end());
}

// A version's lines with the entry each is.
struct TKeyedLines {
    const TLines& Lines;
    std::vector<TLineKey> Keys;
    const TEntryNames& Names;

    int Count() const { return Lines.Count(); }
    std::string_view Get(int Index) const { return Lines.Get(Index); }
    const TLineKey& Key(int Index) const { return Keys[static_cast<std::size_t>(Index)]; }
};

// Numbers for lines, equal for equal lines: an entry by its key, any other line by its
// bytes. The texts are looked at where they are, never copied.
class TAlignment {
public:
    explicit TAlignment(const TEntryNames& Names) : FNextRepeat(2 * Names.Count()) {}

    std::vector<int> Ids(const TKeyedLines& Lines, TDiffSteps& Steps) {
        std::vector<int> ids;
        ids.reserve(Lines.Keys.size());
        Steps.Start();
        for (int i = 0; i < Lines.Count(); ++i) {
            Steps.Step();
            const TLineKey& key = Lines.Key(i);
            ids.push_back(key.Name < 0 ? FTexts.Id(Lines.Get(i), FNextText) : -1 - EntryId(key));
        }
        return ids;
    }

private:
    // An entry's first line under its name is numbered by the name alone; only later ones
    // need a table.
    int EntryId(const TLineKey& Key) {
        if (Key.Nth == 1)
            return Key.Name;
        const std::uint64_t packed =
            (static_cast<std::uint64_t>(Key.Name) << 32) | static_cast<std::uint32_t>(Key.Nth);
        return FRepeats.Id(packed, FNextRepeat);
    }

    int FNextText = 0;
    int FNextRepeat;
    TFlatIds<std::string_view> FTexts;
    TFlatIds<std::uint64_t> FRepeats;
};

TDiffLine DiffLine(const TKeyedLines& Lines, int Index) {
    return {std::string(Lines.Get(Index)), KeyOf(Lines.Key(Index), Lines.Names), Index};
}

TEntryChange CompareEntry(const TEntryKey& Key, const TKeyedLines& Old, int OldLine,
                          const TKeyedLines& New, int NewLine) {
    TEntryChange change{Key,
                        OldLine,
                        NewLine,
                        {},
                        false,
                        std::string(Old.Get(OldLine)),
                        std::string(New.Get(NewLine))};
    const std::string& a = change.OldText;
    const std::string& b = change.NewText;
    const TRecordLayout& oldLayout = EntryLayout(Key.List, a);
    const TRecordLayout& newLayout = EntryLayout(Key.List, b);
    const bool sameLayout = oldLayout.Kind == newLayout.Kind;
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
    return change;
}

// Lines added (or removed) next to a copy of themselves can be taken as added at any place
// along the copies; patching cannot tell such a hunk, put after its last neighbour that is
// a copy, from one already made. So each is moved down past its copies, pairing the first
// line with the copy after it instead, for as long as no other change is in the way.
void SlideRepeats(std::vector<std::pair<int, int>>& Matches, const std::vector<int>& A,
                  const std::vector<int>& B) {
    for (std::size_t m = 0; m < Matches.size(); ++m) {
        const auto [prevA, prevB] = m > 0 ? Matches[m - 1] : std::pair(-1, -1);
        auto& [i, j] = Matches[m];
        const auto same = [](int X, int Y) { return X == Y && X >= 0; }; // entries never slide
        if (i == prevA + 1 && j > prevB + 1) {
            // B[prevB + 1, j) added: B[j] may pair with its copy at the top of them.
            if (same(B[static_cast<std::size_t>(prevB + 1)], B[static_cast<std::size_t>(j)]))
                j = prevB + 1;
        } else if (j == prevB + 1 && i > prevA + 1) {
            if (same(A[static_cast<std::size_t>(prevA + 1)], A[static_cast<std::size_t>(i)]))
                i = prevA + 1;
        }
    }
}
} // namespace

std::vector<std::optional<TEntryKey>> EntryKeysOf(const LineList& Lines) {
    const TViews views = ViewsOf(Lines);
    TEntryNames names;
    TDiffSteps steps;
    const std::vector<TLineKey> keys = ListLineKeys(TLines(views), names, steps);
    std::vector<std::optional<TEntryKey>> result;
    result.reserve(keys.size());
    for (const TLineKey& key : keys)
        result.push_back(KeyOf(key, names));
    return result;
}

namespace {
// Steps counts each version's lines twice (their entries, then their numbers) and the old
// version's once more (the changes).
TEntryDiff DiffVersions(const TLines& OldLines, const TLines& NewLines, TDiffSteps& Steps) {
    TEntryNames names;
    TKeyedLines Old{OldLines, ListLineKeys(OldLines, names, Steps), names};
    TKeyedLines New{NewLines, ListLineKeys(NewLines, names, Steps), names};
    names.Seal();
    std::vector<std::pair<int, int>> matches;
    {
        // The lines' numbers only serve the matching: they are let go before the changes,
        // which may be many, are made.
        TAlignment alignment(names);
        const std::vector<int> a = alignment.Ids(Old, Steps);
        const std::vector<int> b = alignment.Ids(New, Steps);
        matches = MatchSequences(a, b);
        SlideRepeats(matches, a, b);
    }

    TEntryDiff diff;
    // Counted first, so that the list of changes is made once at its size, never copied over
    // as it grows.
    std::size_t changed = 0;
    for (const auto& [mi, mj] : matches)
        changed += Old.Get(mi) != New.Get(mj);
    diff.Changed.reserve(changed);
    int i = 0;
    int j = 0;
    Steps.Start();
    // The ends of both versions close the last hunk, as a match past them would.
    for (std::size_t m = 0; m <= matches.size(); ++m) {
        Steps.Step();
        const auto [mi, mj] = m < matches.size() ? matches[m] : std::pair(Old.Count(), New.Count());
        if (i < mi || j < mj) {
            TLineHunk hunk;
            hunk.OldLine = i;
            if (j > 0)
                hunk.Before = DiffLine(New, j - 1);
            for (; i < mi; ++i)
                hunk.Removed.push_back(DiffLine(Old, i));
            for (; j < mj; ++j)
                hunk.Added.push_back(DiffLine(New, j));
            if (j < New.Count())
                hunk.After = DiffLine(New, j);
            diff.Hunks.push_back(std::move(hunk));
        }
        if (mi < Old.Count() && Old.Get(mi) != New.Get(mj))
            diff.Changed.push_back(CompareEntry(*KeyOf(Old.Key(mi), names), Old, mi, New, mj));
        i = mi + 1;
        j = mj + 1;
    }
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
