// Mods merged in load order over generated files and the edits users make
// (EditedVersions.h): a mod that changed nothing leaves the others' lines as they are, and
// two mods merge as the three-way merge of their files, each conflict telling both mods'
// values.
#include "ModMerge.h"

#include "../EditedVersions.h"
#include "../PropertyShares.h"

#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

namespace {
using namespace edited;
using TTexts = std::vector<std::string>;

TModMergeResult Merge(const TTexts& Base, const std::vector<const TTexts*>& Mods,
                      TModPrefer Prefer) {
    const std::vector<std::string_view> base(Base.begin(), Base.end());
    std::vector<TModFile> mods;
    for (const TTexts* mod : Mods)
        mods.push_back({"mod", {mod->begin(), mod->end()}});
    return MergeMods(base, mods, Prefer);
}

} // namespace

// A mod that is BASE itself, or the same mod listed twice, changes nothing: the result is
// the one mod's lines, byte for byte, whatever the preference.
RC_GTEST_PROP(ModMergeLaws, AModThatChangedNothingLeavesTheOthers, ()) {
    const TFile base = *FirstVersion();
    TLog log;
    const TTexts a = TextsOf(base);
    const TTexts b = TextsOf(Edit(base, log, "b", Uniform(1, 7), AllEdits()));
    static shares::TShares shares("ModMergeLaws.AModThatChangedNothingLeavesTheOthers");
    std::set<std::string> kinds;
    for (const TEdit edit : log.Made)
        kinds.insert(EditName(edit));
    shares.Count(kinds);
    const std::vector<std::vector<const TTexts*>> orders{
        {&b}, {&a, &b}, {&b, &a}, {&b, &b}, {&a, &b, &a}};
    for (const auto& mods : orders)
        for (const TModPrefer prefer : {TModPrefer::None, TModPrefer::Later, TModPrefer::Earlier}) {
            const TModMergeResult merged = Merge(a, mods, prefer);
            RC_ASSERT(merged.Conflicts.empty());
            RC_ASSERT(merged.Merged);
            RC_ASSERT(merged.Lines == b);
        }
}

// Two mods: where the three-way merge of BASE, the first and the second is clean, so is
// the merge of the mods, with the same lines; each field conflict of the three-way merge is
// told, with BASE's value and each mod's; each entry one changed and the other removed is
// told; nothing else is a conflict but lines.
RC_GTEST_PROP(ModMergeLaws, TwoModsMergeAsTheirThreeWayMerge, ()) {
    const TFile base = *FirstVersion();
    TLog firstLog, secondLog;
    const TTexts a = TextsOf(base);
    const TTexts first = TextsOf(Edit(base, firstLog, "m", Uniform(1, 6), AllEdits()));
    const TTexts second = TextsOf(Edit(base, secondLog, "t", Uniform(1, 6), AllEdits()));
    const std::vector<std::string_view> av(a.begin(), a.end());
    const std::vector<std::string_view> fv(first.begin(), first.end());
    const std::vector<std::string_view> sv(second.begin(), second.end());
    const TMergeResult threeWay = MergeLineViews(av, fv, sv);
    const TModMergeResult none = Merge(a, {&first, &second}, TModPrefer::None);
    const TModMergeResult later = Merge(a, {&first, &second}, TModPrefer::Later);
    const TModMergeResult earlier = Merge(a, {&first, &second}, TModPrefer::Earlier);

    std::set<std::string> kinds;
    for (const TModConflict& conflict : none.Conflicts)
        kinds.insert(std::string("mod conflict: ") + MergeConflictKindName(conflict.Kind));
    if (!threeWay.Clean() && none.Conflicts.empty())
        kinds.insert("lines both mods added at one place");
    RC_TAG(none.Conflicts.empty() ? "merged" : "mod conflicts");
    const auto shown = [](const TTexts& Lines) {
        std::string text;
        for (const std::string& line : Lines)
            text += "  " + line + "\n";
        return text;
    };
    RC_LOG() << "base:\n" << shown(a) << "first:\n" << shown(first) << "second:\n" << shown(second);
    for (const TMergeChunk& chunk : threeWay.Chunks())
        for (const TMergeConflict& conflict : chunk.Conflicts)
            RC_LOG() << "three-way " << MergeConflictKindName(conflict.Kind) << " at "
                     << conflict.BaseLine << ": " << conflict.Base << " / " << conflict.Mine
                     << " / " << conflict.Theirs << "\n";
    for (const TModConflict& conflict : none.Conflicts)
        RC_LOG() << "mods " << MergeConflictKindName(conflict.Kind) << " at " << conflict.BaseLine
                 << ": " << conflict.Base << " / " << conflict.Values.size() << " values\n";
    static shares::TShares shares("ModMergeLaws.TwoModsMergeAsTheirThreeWayMerge");
    shares.Count(kinds);

    if (threeWay.Clean()) {
        for (const TModMergeResult* merged : {&none, &later, &earlier}) {
            RC_ASSERT(merged->Conflicts.empty());
            RC_ASSERT(merged->Lines == threeWay.Lines(TMergeSide::Mine));
        }
        return;
    }
    RC_ASSERT(none.Merged == none.Conflicts.empty());
    RC_ASSERT(later.Merged);
    RC_ASSERT(earlier.Merged);
    RC_ASSERT(later.Conflicts.size() == none.Conflicts.size());
    // A conflict the three-way merge finds in two places (an entry both moved) is told once.
    std::set<std::tuple<int, int, std::string>> told;
    for (const TMergeChunk& chunk : threeWay.Chunks())
        for (const TMergeConflict& conflict : chunk.Conflicts) {
            if (conflict.Kind == TMergeConflictKind::Lines)
                continue;
            told.emplace(conflict.BaseLine, static_cast<int>(conflict.Kind),
                         conflict.Field ? FieldRefName(*conflict.Field) : "");
            const auto found = std::find_if(
                none.Conflicts.begin(), none.Conflicts.end(), [&](const TModConflict& C) {
                    return C.Kind == conflict.Kind && C.BaseLine == conflict.BaseLine &&
                           C.Field == conflict.Field;
                });
            RC_ASSERT(found != none.Conflicts.end());
            RC_ASSERT(found->Entry == conflict.BaseEntry);
            if (conflict.Kind != TMergeConflictKind::Field)
                continue;
            RC_ASSERT(found->Base == conflict.Base);
            RC_ASSERT(found->Values.size() == 2u);
            RC_ASSERT(found->Values[0].Mod == 0u);
            RC_ASSERT(found->Values[0].Value == conflict.Mine);
            RC_ASSERT(found->Values[1].Mod == 1u);
            RC_ASSERT(found->Values[1].Value == conflict.Theirs);
        }
    std::size_t lines = 0;
    for (const TModConflict& conflict : none.Conflicts)
        lines += conflict.Kind == TMergeConflictKind::Lines ? 1 : 0;
    RC_ASSERT(none.Conflicts.size() == told.size() + lines);
    for (const TModConflict& conflict : later.Conflicts) {
        RC_ASSERT(conflict.Winner.has_value());
        RC_ASSERT(*conflict.Winner == 1u);
    }
    for (const TModConflict& conflict : earlier.Conflicts)
        RC_ASSERT(conflict.Winner == std::optional<std::size_t>(0));
}

// Three mods changing a few fields of a few entries, now and then to the same value: a
// field one mod set, or several to one value, holds it; a field mods set to different
// values is one conflict naming exactly the mods that set it, with their values, and is
// settled with the last one's value (Later) or the first one's (Earlier).
RC_GTEST_PROP(ModMergeLaws, EachFieldHoldsItsModsValueOrTellsThemAll, ()) {
    const TFile base = *FirstVersion();
    const TTexts a = TextsOf(base);
    std::vector<int> entries = FieldEditableEntries(a);
    RC_PRE(!entries.empty());
    while (entries.size() > 2)
        entries.erase(entries.begin() +
                      static_cast<std::ptrdiff_t>(Uniform<std::size_t>(0, entries.size())));
    // origin -> field number -> each mod's value, in load order
    std::map<int, std::map<int, std::vector<std::pair<std::size_t, std::string>>>> set;
    std::vector<TFile> mods(3, base);
    for (std::size_t m = 0; m < mods.size(); ++m) {
        TLog log;
        TEditor editor(mods[m], log, std::string(1, static_cast<char>('a' + m)));
        for (int e = Uniform(1, 4); e > 0; --e)
            editor.ChangeField(TEditor::Pick(entries), {3, 4, 11, 17});
        for (auto& [origin, fields] : log.Fields)
            for (auto& [number, value] : fields) {
                auto& earlier = set[origin][number];
                if (!earlier.empty() && Uniform(0, 3) == 0) {
                    // The same change as an earlier mod's.
                    value = earlier.front().second;
                    std::vector<std::string> f =
                        Fields(mods[m][static_cast<std::size_t>(origin)].Text);
                    f[static_cast<std::size_t>(number - 1)] = value;
                    mods[m][static_cast<std::size_t>(origin)].Text = Joined(f);
                }
                earlier.emplace_back(m, value);
            }
    }
    const TTexts one = TextsOf(mods[0]), two = TextsOf(mods[1]), three = TextsOf(mods[2]);
    const auto expected = [&](bool Later) {
        TTexts lines = a;
        for (const auto& [origin, fields] : set) {
            std::vector<std::string> f = Fields(lines[static_cast<std::size_t>(origin)]);
            for (const auto& [number, values] : fields)
                f[static_cast<std::size_t>(number - 1)] =
                    Later ? values.back().second : values.front().second;
            lines[static_cast<std::size_t>(origin)] = Joined(f);
        }
        return lines;
    };
    std::map<std::pair<int, int>, std::vector<std::pair<std::size_t, std::string>>> twoWays;
    for (const auto& [origin, fields] : set)
        for (const auto& [number, values] : fields)
            for (const auto& value : values)
                if (value.second != values.front().second)
                    twoWays[{origin, number}] = values;
    RC_TAG(twoWays.empty() ? "no field conflict" : "field conflicts");
    static shares::TShares shares("ModMergeLaws.EachFieldHoldsItsModsValueOrTellsThemAll");
    shares.Count(twoWays.empty()       ? std::set<std::string>{}
                 : twoWays.size() == 1 ? std::set<std::string>{"a field conflict"}
                                       : std::set<std::string>{"field conflicts"});

    const TModMergeResult none = Merge(a, {&one, &two, &three}, TModPrefer::None);
    const TModMergeResult later = Merge(a, {&one, &two, &three}, TModPrefer::Later);
    const TModMergeResult earlier = Merge(a, {&one, &two, &three}, TModPrefer::Earlier);
    RC_ASSERT(none.Merged == twoWays.empty());
    RC_ASSERT(later.Lines == expected(true));
    RC_ASSERT(earlier.Lines == expected(false));
    for (const TModMergeResult* merged : {&none, &later, &earlier}) {
        RC_ASSERT(merged->Conflicts.size() == twoWays.size());
        for (const TModConflict& conflict : merged->Conflicts) {
            RC_ASSERT(conflict.Kind == TMergeConflictKind::Field);
            const bool gun = Fields(a[static_cast<std::size_t>(conflict.BaseLine)])[0] == "%";
            const int number = FieldNumber(gun, FieldRefName(*conflict.Field));
            const auto found = twoWays.find({conflict.BaseLine, number});
            RC_ASSERT(found != twoWays.end());
            RC_ASSERT(conflict.Base ==
                      Fields(a[static_cast<std::size_t>(
                          conflict.BaseLine)])[static_cast<std::size_t>(number - 1)]);
            RC_ASSERT(conflict.Values.size() == found->second.size());
            for (std::size_t v = 0; v < conflict.Values.size(); ++v) {
                RC_ASSERT(conflict.Values[v].Mod == found->second[v].first);
                RC_ASSERT(conflict.Values[v].Value == found->second[v].second);
            }
        }
    }
}
