#include "EntryEdit.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace std::string_literals;

namespace {
using F = TRecordField;

// A projectile line with a distinct value in each of its 30 fields, skill stored as a name,
// flags in lower case, and two fields past the layout.
const std::string kProjectile =
    "$  RIFLE\tPROJECTILE 4 5 6 7 8 9 10 11 12 13 14 PRO 16 17 18 19 20 "
    "21 22 23 24 25 1a0f3 27 28 29 30 x31 x32";
// A melee line: 12 fields and one more.
const std::string kMelee = "\xA3 CLUB MELEE 4 5 6 7 8 9 10 3c1 12 x13";
// A general line with a mixed-case fire type and a short flags field.
const std::string kGeneral = "$ TORCH Melee 4 5 6 7 8 9 10 11 12 13 14 1 16 17 18 19 20 21 22 "
                             "23 24 25 1";

// The flag for the check box CheckBox<Box>.
bool& Box(TWeaponPage& Page, int Box) {
    return Page.Flags[static_cast<std::size_t>(Box - 1)];
}

struct TReplaceCase {
    std::string Line;
    std::map<int, std::string> Values;
    std::string Expected;
};

TEST(ReplaceFields, ChangesOnlyTheGivenFields) {
    const TReplaceCase cases[] = {
        {"$  A\tB  C", {{3, "x"}}, "$ A x C"},
        {"$ A B C D E", {{2, "a"}, {6, "e"}}, "$ a B C D e"},
        {"$ A", {{4, "z"}}, "$ A  z"},    // empty fields fill the gap
        {" $ A B", {{3, "b"}}, " $ b B"}, // a leading blank is an empty field 1
        {"% N 1 2 3 4 5 6 7 8 9 10", {{10, "y"}}, "% N 1 2 3 4 5 6 7 y 9 10"},
        {"$ A\0B C"s, {{3, "c"}}, "$ A\0B c"s}, // NUL is an ordinary byte
        {"", {{1, "$"}}, "$"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceFields(c.Line, c.Values), c.Expected) << c.Line;
    EXPECT_THROW(ReplaceFields("$ A", {{0, "x"}}), std::invalid_argument);
}

TEST(ReadWeaponPage, ReadsEachSlotFromItsField) {
    const TWeaponPage projectile = ReadWeaponPage(kProjectile);
    EXPECT_EQ(projectile[F::Name], "RIFLE");
    EXPECT_EQ(projectile[F::AnimationGroup], "9");
    EXPECT_EQ(projectile[F::Damage], "11");
    EXPECT_EQ(projectile[F::SkillLevel], "PRO");
    EXPECT_EQ(projectile[F::BreakoutTime], "25");
    EXPECT_EQ(projectile[F::Spread], "30");
    // 1a0f3: CheckBox1; group 2 'a' is worked off over four passes, the last one leaving
    // only the weight-1 box; group 4 all four; group 5 '3' the first two.
    const bool expected[kFlagCount] = {1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0};
    for (int i = 0; i < kFlagCount; ++i)
        EXPECT_EQ(projectile.Flags[static_cast<std::size_t>(i)], expected[i])
            << "CheckBox" << i + 1;

    // Melee: base combo 9, combos 10, flags 11, stealth 12; the slots melee lacks read the
    // projectile places, so the fire offset x box shows field 12 too.
    const TWeaponPage melee = ReadWeaponPage(kMelee);
    EXPECT_EQ(melee[F::BaseCombo], "9");
    EXPECT_EQ(melee[F::NumCombos], "10");
    EXPECT_EQ(melee[F::StealthAnimation], "12");
    EXPECT_EQ(melee[F::FireOffsetX], "12");
    EXPECT_EQ(melee[F::FireOffsetY], "x13");
    const bool meleeFlags[kFlagCount] = {1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < kFlagCount; ++i) // "3c1": group 3 is '1', not 'c'
        EXPECT_EQ(melee.Flags[static_cast<std::size_t>(i)], meleeFlags[i] || i == 6)
            << "CheckBox" << i + 1;
}

struct TCommitCase {
    const char* What;
    std::string OldLine;
    void (*Edit)(TWeaponPage&);
    std::string Expected;
};

// GCC 12 bug 105329: at -O3, assigning a short literal to a string is taken for an
// overlapping copy; the table's edits do exactly that.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
TEST(CommitWeaponPage, WritesOnlyWhatWasEdited) {
    const TCommitCase cases[] = {
        {"nothing edited keeps the line as it was", kProjectile, [](TWeaponPage&) {}, kProjectile},
        {"one value", kProjectile, [](TWeaponPage& p) { p[F::Accuracy] = "1.5"; },
         "$ RIFLE PROJECTILE 4 5 6 7 8 9 10 11 12 13 14 PRO 16 1.5 18 19 20 21 22 23 24 25 "
         "1a0f3 27 28 29 30 x31 x32"},
        {"one flag: its digit only, the others keep their case", kProjectile,
         [](TWeaponPage& p) { Box(p, 1) = false; },
         "$ RIFLE PROJECTILE 4 5 6 7 8 9 10 11 12 13 14 PRO 16 17 18 19 20 21 22 23 24 25 "
         "0a0f3 27 28 29 30 x31 x32"},
        {"a new skill is written as its code", kProjectile,
         [](TWeaponPage& p) { p[F::SkillLevel] = "3"; },
         "$ RIFLE PROJECTILE 4 5 6 7 8 9 10 11 12 13 14 3 16 17 18 19 20 21 22 23 24 25 1a0f3 "
         "27 28 29 30 x31 x32"},
        {"another fire type of the same layout", kGeneral,
         [](TWeaponPage& p) { p[F::FireType] = "USE"; },
         "$ TORCH USE 4 5 6 7 8 9 10 11 12 13 14 1 16 17 18 19 20 21 22 23 24 25 1"},
        {"a short flags field gets the layout's groups", kGeneral,
         [](TWeaponPage& p) { Box(p, 7) = true; },
         "$ TORCH Melee 4 5 6 7 8 9 10 11 12 13 14 1 16 17 18 19 20 21 22 23 24 25 1010"},
        {"a flag of a group past the layout writes nothing", kGeneral,
         [](TWeaponPage& p) { Box(p, 15) = true; }, kGeneral},
        {"melee: a box it has no field for writes nothing", kMelee,
         [](TWeaponPage& p) { p[F::FireOffsetX] = "99"; }, kMelee},
        {"melee: the stealth animation in field 12, the extra field kept", kMelee,
         [](TWeaponPage& p) { p[F::StealthAnimation] = "s"; },
         "\xA3 CLUB MELEE 4 5 6 7 8 9 10 3c1 s x13"},
        {"melee: flag digits in field 11", kMelee, [](TWeaponPage& p) { Box(p, 3) = true; },
         "\xA3 CLUB MELEE 4 5 6 7 8 9 10 7c1 12 x13"},
        {"a marker that does not follow the fire type stays", "$ CLUB MELEE 4 5 6 7 8 9 10 3 12",
         [](TWeaponPage& p) { p[F::Name] = "MACE"; }, "$ MACE MELEE 4 5 6 7 8 9 10 3 12"},
        {"another layout composes the line anew", kMelee,
         [](TWeaponPage& p) { p[F::FireType] = "PROJECTILE"; },
         // 'c' of group 2 leaves both boxes checked; empty values stand between spaces.
         "$ CLUB PROJECTILE 4 5 6 7 8 9 10 12 12 x13" + std::string(13, ' ') + "33100" +
             std::string(4, ' ')},
        {"melee from projectile: twelve fields", kProjectile,
         [](TWeaponPage& p) { p[F::FireType] = "MELEE"; },
         "\xA3 RIFLE MELEE 4 5 6 7 8 9 10 110 11"},
    };
    for (const auto& c : cases) {
        const TWeaponPage shown = ReadWeaponPage(c.OldLine);
        TWeaponPage edited = shown;
        c.Edit(edited);
        EXPECT_EQ(CommitWeaponPage(c.OldLine, shown, edited), c.Expected) << c.What;
    }
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

TEST(CommitGunAimPage, WritesOnlyWhatWasEdited) {
    const std::string line = "%\tAIM  1 2 3 4 5 6 7 8 extra";
    const TGunAimPage shown = ReadGunAimPage(line);
    EXPECT_EQ(shown[0], "AIM");
    EXPECT_EQ(shown[8], "8");
    EXPECT_EQ(CommitGunAimPage(line, shown, shown), line);
    TGunAimPage edited = shown;
    edited[4] = "-3"; // duck y, field 6
    EXPECT_EQ(CommitGunAimPage(line, shown, edited), "% AIM 1 2 3 -3 5 6 7 8 extra");
}
} // namespace
