#include "EntryDiff.h"

#include "FieldEdit.h"
#include "FlatIds.h"
#include "SequenceMatch.h"

#include <cstdint>

namespace {
using F = TRecordField;

// Numbers for lines, equal for equal lines: an entry by its key, any other line by its
// bytes. The texts are looked at where they are, never copied.
class TAlignment {
public:
    std::vector<int> Ids(const LineList& Lines, const std::vector<std::optional<TEntryKey>>& Keys) {
        std::vector<int> ids;
        ids.reserve(Keys.size());
        for (int i = 0; i < Lines.Count(); ++i) {
            const auto& key = Keys[static_cast<std::size_t>(i)];
            ids.push_back(key ? EntryId(*key) : FTexts.Id(Lines.Get(i), FNext));
        }
        return ids;
    }

private:
    int EntryId(const TEntryKey& Key) {
        const auto name = static_cast<std::uint64_t>(FNames.Id(Key.Name, FNextName));
        const std::uint64_t packed = (name << 33) | (static_cast<std::uint64_t>(Key.Nth) << 1) |
                                     (Key.List == TEntryList::Weapon ? 0u : 1u);
        return FEntries.Id(packed, FNext);
    }

    int FNext = 0;
    int FNextName = 0;
    TFlatIds<std::string_view> FTexts;
    TFlatIds<std::string_view> FNames;
    TFlatIds<std::uint64_t> FEntries;
};

TDiffLine DiffLine(const LineList& Lines, const std::vector<std::optional<TEntryKey>>& Keys,
                   int Index) {
    return {Lines.Get(Index), Keys[static_cast<std::size_t>(Index)], Index};
}

TEntryChange CompareEntry(const TEntryKey& Key, const LineList& Old, int OldLine,
                          const LineList& New, int NewLine) {
    TEntryChange change{Key, OldLine, NewLine, {}, false, Old.Get(OldLine), New.Get(NewLine)};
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
    try {
        change.WholeLine = EditEntryLine(a, Key.List, edits) != b;
    } catch (const EFieldEdit&) {
        change.WholeLine = true;
    }
    return change;
}
} // namespace

std::vector<std::optional<TEntryKey>> EntryKeysOf(const LineList& Lines) {
    std::vector<std::optional<TEntryKey>> keys(static_cast<std::size_t>(Lines.Count()));
    std::vector<TEntryRow> rows = ListAllEntries(Lines);
    // A name's count of lines, list by list: the rows come list by list, each in its order.
    TFlatIds<std::string_view> weaponNames;
    TFlatIds<std::string_view> gunAimingNames;
    std::vector<int> seen;
    std::vector<int> nth;
    nth.reserve(rows.size());
    int next = 0;
    for (const TEntryRow& row : rows) {
        auto& names = row.List == TEntryList::Weapon ? weaponNames : gunAimingNames;
        const auto id = static_cast<std::size_t>(names.Id(row.Name, next));
        seen.resize(static_cast<std::size_t>(next));
        nth.push_back(++seen[id]);
    }
    // Numbered first: the tables look at the rows' names, which move only now.
    for (std::size_t r = 0; r < rows.size(); ++r)
        keys[static_cast<std::size_t>(rows[r].Line)] =
            TEntryKey{rows[r].List, std::move(rows[r].Name), nth[r]};
    return keys;
}

TEntryDiff DiffLineLists(const LineList& Old, const LineList& New) {
    const auto oldKeys = EntryKeysOf(Old);
    const auto newKeys = EntryKeysOf(New);
    TAlignment alignment;
    const std::vector<int> a = alignment.Ids(Old, oldKeys);
    const std::vector<int> b = alignment.Ids(New, newKeys);
    auto matches = MatchSequences(a, b);
    matches.emplace_back(Old.Count(), New.Count());

    TEntryDiff diff;
    int i = 0;
    int j = 0;
    for (const auto& [mi, mj] : matches) {
        if (i < mi || j < mj) {
            TLineHunk hunk;
            hunk.OldLine = i;
            if (j > 0)
                hunk.Before = DiffLine(New, newKeys, j - 1);
            for (; i < mi; ++i)
                hunk.Removed.push_back(DiffLine(Old, oldKeys, i));
            for (; j < mj; ++j)
                hunk.Added.push_back(DiffLine(New, newKeys, j));
            if (j < New.Count())
                hunk.After = DiffLine(New, newKeys, j);
            diff.Hunks.push_back(std::move(hunk));
        }
        if (mi < Old.Count() && Old.Get(mi) != New.Get(mj))
            diff.Changed.push_back(
                CompareEntry(*oldKeys[static_cast<std::size_t>(mi)], Old, mi, New, mj));
        i = mi + 1;
        j = mj + 1;
    }
    return diff;
}
