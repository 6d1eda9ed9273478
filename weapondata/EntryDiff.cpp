#include "EntryDiff.h"

#include "FieldEdit.h"
#include "SequenceMatch.h"

#include <map>
#include <unordered_map>

namespace {
using F = TRecordField;

// Built piece by piece: GCC 12 at -O3 misreads chained "+" of strings as overlapping copies.
std::string KeyText(const TEntryKey& Key) {
    std::string text = Key.List == TEntryList::Weapon ? "EW" : "EG";
    text += Key.Name;
    text += '\0';
    text += std::to_string(Key.Nth);
    return text;
}

// Equal lines get equal numbers: entries by their key, other lines by their bytes.
std::vector<int> AlignmentKeys(const LineList& Lines,
                               const std::vector<std::optional<TEntryKey>>& Keys,
                               std::unordered_map<std::string, int>& Ids) {
    std::vector<int> ids;
    ids.reserve(Keys.size());
    for (int i = 0; i < Lines.Count(); ++i) {
        const auto& key = Keys[static_cast<std::size_t>(i)];
        std::string text = key ? KeyText(*key) : "T";
        if (!key)
            text += Lines.Get(i);
        ids.push_back(Ids.emplace(std::move(text), static_cast<int>(Ids.size())).first->second);
    }
    return ids;
}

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
    std::map<std::pair<TEntryList, std::string>, int> seen;
    for (auto& row : ListAllEntries(Lines)) {
        const int nth = ++seen[{row.List, row.Name}];
        keys[static_cast<std::size_t>(row.Line)] = TEntryKey{row.List, std::move(row.Name), nth};
    }
    return keys;
}

TEntryDiff DiffLineLists(const LineList& Old, const LineList& New) {
    const auto oldKeys = EntryKeysOf(Old);
    const auto newKeys = EntryKeysOf(New);
    std::unordered_map<std::string, int> ids;
    const std::vector<int> a = AlignmentKeys(Old, oldKeys, ids);
    const std::vector<int> b = AlignmentKeys(New, newKeys, ids);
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
