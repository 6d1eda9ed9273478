// Mods merged in load order on files written out by hand: each case gives BASE and the
// mods, and the lines the merge must give or the conflicts it must tell.
#include "ModMerge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using TTexts = std::vector<std::string>;

// A general-layout weapon line: damage is field 11, accuracy field 17.
std::string Gun(const std::string& Name, const std::string& Damage = "9",
                const std::string& Accuracy = "1.0") {
    // Counting "$" as field 1 and the name as 2, Damage lands on 11 and Accuracy on 17. The
    // defaults stand for an unchanged entry, so a case shows just what a mod altered. To alter
    // accuracy alone, the default damage is repeated: Gun("RIFLE", "9", "2.5").
    return "$ " + Name + " INSTANT_HIT 30.0 35.0 303 -1 4 8 12 " + Damage + " 0.4 0.5 0.6 1 50 " +
           Accuracy + " 1.0 11 21 16 31 41 36 500 3E21";
}

struct TMods {
    TTexts Base;
    std::vector<TTexts> Mods;
};

// The views made here point into the strings of In, which must live until MergeMods returns. Mods
// are named from 1 ("mod1.dat"), while conflicts number them from 0, so Mod == 2 is "mod3.dat".
TModMergeResult Merge(const TMods& In, TModPrefer Prefer) {
    const std::vector<std::string_view> base(In.Base.begin(), In.Base.end());
    std::vector<TModFile> mods;
    for (std::size_t m = 0; m < In.Mods.size(); ++m)
        mods.push_back(
            {"mod" + std::to_string(m + 1) + ".dat", {In.Mods[m].begin(), In.Mods[m].end()}});
    return MergeMods(base, mods, Prefer);
}

// There is one Expected for all preferences, so a case belongs here only if its mods do not
// conflict.
struct TCleanCase {
    const char* Name;
    TMods In;
    TTexts Expected;
};

// Two cases mark the limits of dropping repeated additions. Mods adding AXE, BOW and BOW, CROSSBOW
// give a single BOW, since the second one's bytes are already there. A mod adding AXE twice after
// one that added it once gives two: one earlier line accounts for one later line, not for every
// equal one.
const TCleanCase kClean[] = {
    {"one mod is taken as it is",
     {{"# top", Gun("RIFLE"), "ENDWEAPONDATA"}, {{"#top", Gun("RIFLE", "20"), "ENDWEAPONDATA"}}},
     {"#top", Gun("RIFLE", "20"), "ENDWEAPONDATA"}},
    {"two fields of one entry, one by each mod",
     {{Gun("RIFLE"), "ENDWEAPONDATA"},
      {{Gun("RIFLE", "20"), "ENDWEAPONDATA"}, {Gun("RIFLE", "9", "2.5"), "ENDWEAPONDATA"}}},
     {Gun("RIFLE", "20", "2.5"), "ENDWEAPONDATA"}},
    {"the same change by two mods, made once",
     {{Gun("RIFLE"), "ENDWEAPONDATA"},
      {{Gun("RIFLE", "20"), "ENDWEAPONDATA"}, {Gun("RIFLE", "20"), "ENDWEAPONDATA"}}},
     {Gun("RIFLE", "20"), "ENDWEAPONDATA"}},
    {"entries three mods add at one place, all kept in load order",
     {{Gun("RIFLE"), "ENDWEAPONDATA"},
      {{Gun("RIFLE"), Gun("AXE"), "ENDWEAPONDATA"},
       {Gun("RIFLE"), Gun("BOW"), "ENDWEAPONDATA"},
       {Gun("RIFLE"), Gun("CROSSBOW"), "ENDWEAPONDATA"}}},
     {Gun("RIFLE"), Gun("AXE"), Gun("BOW"), Gun("CROSSBOW"), "ENDWEAPONDATA"}},
    {"an entry a later mod adds with an earlier one's bytes, added once",
     {{Gun("RIFLE"), "ENDWEAPONDATA"},
      {{Gun("RIFLE"), Gun("AXE"), Gun("BOW"), "ENDWEAPONDATA"},
       {Gun("RIFLE"), Gun("BOW"), Gun("CROSSBOW"), "ENDWEAPONDATA"}}},
     {Gun("RIFLE"), Gun("AXE"), Gun("BOW"), Gun("CROSSBOW"), "ENDWEAPONDATA"}},
    {"a later mod's second line of the same bytes, still added",
     {{Gun("RIFLE"), "ENDWEAPONDATA"},
      {{Gun("RIFLE"), Gun("AXE"), "ENDWEAPONDATA"},
       {Gun("RIFLE"), Gun("AXE"), Gun("AXE"), "ENDWEAPONDATA"}}},
     {Gun("RIFLE"), Gun("AXE"), Gun("AXE"), "ENDWEAPONDATA"}},
    {"a mod that changes nothing, between two that change one entry",
     {{Gun("RIFLE"), Gun("PISTOL"), "ENDWEAPONDATA"},
      {{Gun("RIFLE", "20"), Gun("PISTOL"), "ENDWEAPONDATA"},
       {Gun("RIFLE"), Gun("PISTOL"), "ENDWEAPONDATA"},
       {Gun("RIFLE"), Gun("PISTOL", "9", "0.5"), "ENDWEAPONDATA"}}},
     {Gun("RIFLE", "20"), Gun("PISTOL", "9", "0.5"), "ENDWEAPONDATA"}},
    {"one mod renames an entry, the next changes its damage",
     {{Gun("RIFLE"), "ENDWEAPONDATA"},
      {{Gun("CARBINE"), "ENDWEAPONDATA"}, {Gun("RIFLE", "20"), "ENDWEAPONDATA"}}},
     {Gun("CARBINE", "20"), "ENDWEAPONDATA"}},
};

class ModMergeClean : public testing::TestWithParam<TCleanCase> {};

TEST_P(ModMergeClean, EveryModsChangesAreInTheResultWhateverThePreference) {
    // With no conflict there is nothing to settle, so even None must give a full result, and Later
    // and Earlier must give the same lines.
    for (const TModPrefer prefer : {TModPrefer::None, TModPrefer::Later, TModPrefer::Earlier}) {
        const TModMergeResult merged = Merge(GetParam().In, prefer);
        EXPECT_TRUE(merged.Merged);
        EXPECT_TRUE(merged.Conflicts.empty());
        EXPECT_EQ(merged.Lines, GetParam().Expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ModMergeClean, testing::ValuesIn(kClean),
                         [](const testing::TestParamInfo<TCleanCase>& Info) {
                             std::string name;
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, so "one mod is taken as it is" becomes
                             // one_mod_is_taken_as_it_is. Case names must still differ after that.
                             // The cast is needed because isalnum is undefined for a negative
                             // char.
                             for (const char c : std::string(Info.param.Name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// Mods 0 and 3 set RIFLE's damage to 20 and mod 2 sets it to 30. Mod 1 changes only PISTOL's
// accuracy, an undisputed change that must survive when the conflict is settled.
const TMods kDamageThreeWays = {
    {"# guns", Gun("RIFLE"), Gun("PISTOL"), "ENDWEAPONDATA"},
    {{"# guns", Gun("RIFLE", "20"), Gun("PISTOL"), "ENDWEAPONDATA"},
     {"# guns", Gun("RIFLE"), Gun("PISTOL", "9", "0.5"), "ENDWEAPONDATA"},
     {"# guns", Gun("RIFLE", "30"), Gun("PISTOL"), "ENDWEAPONDATA"},
     {"# guns", Gun("RIFLE", "20"), Gun("PISTOL"), "ENDWEAPONDATA"}}};

TEST(ModMerge, AFieldModsSetDifferentlyIsOneConflictWithEveryModsValue) {
    const TModMergeResult merged = Merge(kDamageThreeWays, TModPrefer::None);
    EXPECT_FALSE(merged.Merged);
    // An unsettled conflict leaves no lines at all, not even those with PISTOL's undisputed
    // change.
    EXPECT_TRUE(merged.Lines.empty());
    ASSERT_EQ(merged.Conflicts.size(), 1u);
    const TModConflict& conflict = merged.Conflicts.front();
    EXPECT_EQ(conflict.Kind, TMergeConflictKind::Field);
    ASSERT_TRUE(conflict.Entry);
    EXPECT_EQ(conflict.Entry->Name, "RIFLE");
    ASSERT_TRUE(conflict.Field);
    EXPECT_EQ(FieldRefName(*conflict.Field), "damage");
    EXPECT_EQ(conflict.BaseLine, 1);
    EXPECT_EQ(conflict.Base, "9");
    // The second mod left the field alone: it is not named.
    ASSERT_EQ(conflict.Values.size(), 3u);
    EXPECT_EQ(conflict.Values[0].Mod, 0u);
    EXPECT_EQ(conflict.Values[0].Value, "20");
    EXPECT_EQ(conflict.Values[1].Mod, 2u);
    EXPECT_EQ(conflict.Values[1].Value, "30");
    // Mod 3 is listed although mod 0 set the same 20: values are kept per mod, not merged when
    // equal. Mod keeps the place in load order, so the numbers run 0, 2, 3.
    EXPECT_EQ(conflict.Values[2].Mod, 3u);
    EXPECT_EQ(conflict.Values[2].Value, "20");
    // The line in that mod's own file, also counted from 0.
    EXPECT_EQ(conflict.Values[2].Line, 1);
    EXPECT_FALSE(conflict.Winner);
}

TEST(ModMerge, ThePreferenceSettlesAConflictWithTheLastOrTheFirstModThatSetIt) {
    const TModMergeResult later = Merge(kDamageThreeWays, TModPrefer::Later);
    ASSERT_TRUE(later.Merged);
    EXPECT_EQ(later.Lines,
              (TTexts{"# guns", Gun("RIFLE", "20"), Gun("PISTOL", "9", "0.5"), "ENDWEAPONDATA"}));
    ASSERT_EQ(later.Conflicts.size(), 1u);
    // The winner is a mod's place in load order, not an index into Values: mod 3 is Values[2].
    EXPECT_EQ(later.Conflicts.front().Winner, 3u);

    TMods twoWays = kDamageThreeWays;
    // With all four mods the first and the last both say 20, so the lines could not tell Later
    // from Earlier. Without the last mod, Later gives 30 and Earlier 20.
    twoWays.Mods.pop_back();
    const TModMergeResult lastWins = Merge(twoWays, TModPrefer::Later);
    EXPECT_EQ(lastWins.Lines,
              (TTexts{"# guns", Gun("RIFLE", "30"), Gun("PISTOL", "9", "0.5"), "ENDWEAPONDATA"}));
    EXPECT_EQ(lastWins.Conflicts.front().Winner, 2u);

    const TModMergeResult earlier = Merge(twoWays, TModPrefer::Earlier);
    ASSERT_TRUE(earlier.Merged);
    EXPECT_EQ(earlier.Lines,
              (TTexts{"# guns", Gun("RIFLE", "20"), Gun("PISTOL", "9", "0.5"), "ENDWEAPONDATA"}));
    EXPECT_EQ(earlier.Conflicts.front().Winner, 0u);
}

TEST(ModMerge, AnEntryOneModChangesAndAnotherRemovesIsAConflict) {
    const TMods in = {
        {Gun("RIFLE"), Gun("PISTOL"), "ENDWEAPONDATA"},
        {{Gun("RIFLE"), Gun("PISTOL", "12"), "ENDWEAPONDATA"}, {Gun("RIFLE"), "ENDWEAPONDATA"}}};
    const TModMergeResult none = Merge(in, TModPrefer::None);
    EXPECT_FALSE(none.Merged);
    ASSERT_EQ(none.Conflicts.size(), 1u);
    const TModConflict& conflict = none.Conflicts.front();
    EXPECT_EQ(conflict.Kind, TMergeConflictKind::Removed);
    ASSERT_TRUE(conflict.Entry);
    EXPECT_EQ(conflict.Entry->Name, "PISTOL");
    // For a removal the base and the values are whole lines, not single fields.
    EXPECT_EQ(conflict.Base, Gun("PISTOL"));
    ASSERT_EQ(conflict.Values.size(), 2u);
    EXPECT_FALSE(conflict.Values[0].Removed);
    EXPECT_EQ(conflict.Values[0].Value, Gun("PISTOL", "12"));
    EXPECT_TRUE(conflict.Values[1].Removed);
    // The removing mod has no line to point to, so its Line is -1.
    EXPECT_EQ(conflict.Values[1].Line, -1);

    // The preference can settle on the removal too: Later takes the second mod, and PISTOL is
    // gone. Earlier keeps the line with damage 12.
    EXPECT_EQ(Merge(in, TModPrefer::Later).Lines, (TTexts{Gun("RIFLE"), "ENDWEAPONDATA"}));
    EXPECT_EQ(Merge(in, TModPrefer::Earlier).Lines,
              (TTexts{Gun("RIFLE"), Gun("PISTOL", "12"), "ENDWEAPONDATA"}));
}

TEST(ModMerge, ACommentTwoModsRewriteDifferentlyIsAConflictOfLines) {
    const TMods in = {{"# guns", Gun("RIFLE"), "ENDWEAPONDATA"},
                      {{"# guns of mod one", Gun("RIFLE"), "ENDWEAPONDATA"},
                       {"# guns of mod two", Gun("RIFLE", "20"), "ENDWEAPONDATA"}}};
    const TModMergeResult none = Merge(in, TModPrefer::None);
    ASSERT_EQ(none.Conflicts.size(), 1u);
    const TModConflict& conflict = none.Conflicts.front();
    EXPECT_EQ(conflict.Kind, TMergeConflictKind::Lines);
    // A comment belongs to no entry, so the conflict is placed by BaseLine alone.
    EXPECT_FALSE(conflict.Entry);
    EXPECT_EQ(conflict.BaseLine, 0);
    // In a conflict of lines each line in the text ends with "\n", unlike the whole-line values of
    // a removed entry.
    EXPECT_EQ(conflict.Base, "# guns\n");
    ASSERT_EQ(conflict.Values.size(), 2u);
    EXPECT_EQ(conflict.Values[0].Value, "# guns of mod one\n");
    EXPECT_EQ(conflict.Values[1].Value, "# guns of mod two\n");
    // The other changes of both mods are made whichever lines are taken.
    EXPECT_EQ(Merge(in, TModPrefer::Later).Lines,
              (TTexts{"# guns of mod two", Gun("RIFLE", "20"), "ENDWEAPONDATA"}));
    // Damage 20 comes from the second mod even though the first one's comment wins: the preference
    // settles the disputed lines, not the whole file.
    EXPECT_EQ(Merge(in, TModPrefer::Earlier).Lines,
              (TTexts{"# guns of mod one", Gun("RIFLE", "20"), "ENDWEAPONDATA"}));
}

TEST(ModMerge, ConflictsAreToldInTheBaseFilesOrderEachOnce) {
    // The first mod changes only BOW, so conflicts gathered mod by mod could put BOW first. The
    // base has AXE first, and that order must hold. AXE has values from two mods and BOW from
    // three.
    const TMods in = {{Gun("AXE"), Gun("BOW"), "ENDWEAPONDATA"},
                      {{Gun("AXE"), Gun("BOW", "1"), "ENDWEAPONDATA"},
                       {Gun("AXE", "2"), Gun("BOW", "2"), "ENDWEAPONDATA"},
                       {Gun("AXE", "3"), Gun("BOW", "3"), "ENDWEAPONDATA"}}};
    const TModMergeResult merged = Merge(in, TModPrefer::Later);
    ASSERT_EQ(merged.Conflicts.size(), 2u);
    EXPECT_EQ(merged.Conflicts[0].Entry->Name, "AXE");
    EXPECT_EQ(merged.Conflicts[0].Values.size(), 2u);
    EXPECT_EQ(merged.Conflicts[1].Entry->Name, "BOW");
    EXPECT_EQ(merged.Conflicts[1].Values.size(), 3u);
    EXPECT_EQ(merged.Lines, (TTexts{Gun("AXE", "3"), Gun("BOW", "3"), "ENDWEAPONDATA"}));
}

TEST(ModMerge, NoModIsRefused) {
    // An empty list of mods throws even when the base is empty too; it does not give the base
    // back.
    EXPECT_THROW(MergeMods({}, {}, TModPrefer::None), std::invalid_argument);
}

TEST(ModMerge, EachModsContributionIsItsDiffAgainstTheBase) {
    const TTexts base = {Gun("RIFLE"), "ENDWEAPONDATA"};
    const TTexts one = {Gun("RIFLE", "20"), "ENDWEAPONDATA"};
    const TTexts two = {Gun("RIFLE"), Gun("AXE"), "ENDWEAPONDATA"};
    const std::vector<std::string_view> baseViews(base.begin(), base.end());
    // Each mod is compared with the base alone, so the result has one diff per mod, in the order
    // given.
    const std::vector<TEntryDiff> made = ModContributions(
        baseViews, {{"one", {one.begin(), one.end()}}, {"two", {two.begin(), two.end()}}});
    ASSERT_EQ(made.size(), 2u);
    ASSERT_EQ(made[0].Changed.size(), 1u);
    EXPECT_EQ(made[0].Changed[0].Fields.at(0).New, "20");
    // A changed field of an existing entry is told in Changed and not again as a hunk. For the
    // second mod it is the other way round: the added AXE is a hunk, and Changed is empty.
    EXPECT_TRUE(made[0].Hunks.empty());
    EXPECT_TRUE(made[1].Changed.empty());
    ASSERT_EQ(made[1].Hunks.size(), 1u);
    EXPECT_EQ(made[1].Hunks[0].Added.at(0).Text, Gun("AXE"));
}
} // namespace
