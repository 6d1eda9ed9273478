/*
 * Checks the conversions between texts and codes: boxes to a hex digit and back, skill codes to
 * names and back, and the order of the flag table. Digits are read into FakeBox objects, which
 * note each call, and ExpectBoxes compares them with the expected states, where an empty optional
 * stands for a box that no call reached. The digit cases come as a parameter table; the other
 * tests list their pairs and rows in place.
 */
#include "FlagCodes.h"
#include "SkillCodes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {
// Records what HexDigitToFlags did to it.
struct FakeBox {
    bool Checked = false;
    // Tells a box that was set to false from one that was never set, since Checked is false in
    // both.
    bool Touched = false;
    void setChecked(bool checked) {
        Checked = checked;
        Touched = true;
    }
};

// nullopt: the box must stay untouched.
using Expected = std::array<std::optional<bool>, 4>;

void ExpectBoxes(const std::array<FakeBox, 4>& boxes, const Expected& expected) {
    static const char* const kNames[] = {"Box1", "Box2", "Box4", "Box8"};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i].Touched, expected[i].has_value()) << kNames[i];
        // An untouched box holds only its initial false, so its state is compared only where a
        // call was expected.
        if (expected[i]) {
            EXPECT_EQ(boxes[i].Checked, *expected[i]) << kNames[i];
        }
    }
}

TEST(FlagsToHexDigit, WeighsTheBoxes) {
    EXPECT_EQ(FlagsToHexDigit(true, true, true, true), "F");
    EXPECT_EQ(FlagsToHexDigit(false, false, false, false), "0");
    EXPECT_EQ(FlagsToHexDigit(true, false, false, true), "9");
    EXPECT_EQ(FlagsToHexDigit(false, true, true, false), "6");
}

// Starts at 1, as the digit 0 touches no box (see the "0" rows below) while this test expects all
// four to be set.
TEST(HexDigitToFlags, ReadsBackEveryDigitItWrote) {
    for (int value = 1; value < 16; ++value) {
        const bool b1 = value & 1, b2 = value & 2, b4 = value & 4, b8 = value & 8;
        const std::string digit = FlagsToHexDigit(b1, b2, b4, b8);
        std::array<FakeBox, 4> boxes;
        HexDigitToFlags(digit, &boxes[0], &boxes[1], &boxes[2], &boxes[3]);
        SCOPED_TRACE("digit " + digit);
        ExpectBoxes(boxes, {b1, b2, b4, b8});
    }
}

struct DigitCase {
    std::string Digit;
    // False passes nullptr for that box, as a group with fewer boxes does.
    bool HasBox4;
    bool HasBox8;
    Expected States;
};

class HexDigitTest : public testing::TestWithParam<DigitCase> {};

TEST_P(HexDigitTest, SetsThePresentBoxes) {
    const auto& c = GetParam();
    std::array<FakeBox, 4> boxes;
    HexDigitToFlags(c.Digit, &boxes[0], &boxes[1], c.HasBox4 ? &boxes[2] : nullptr,
                    c.HasBox8 ? &boxes[3] : nullptr);
    ExpectBoxes(boxes, c.States);
}

constexpr auto T = true;
constexpr auto F = false;
constexpr std::nullopt_t N = std::nullopt;

// Two boxes sum to 3 at most: 8 less 3 twice leaves 2, so {F, T}. Three boxes sum to 7: 8 less 7
// leaves 1, so {T, F, F}.
INSTANTIATE_TEST_SUITE_P(Groups, HexDigitTest,
                         testing::Values(
                             // a full group
                             DigitCase{"a", T, T, {F, T, F, T}}, DigitCase{"A", T, T, {F, T, F, T}},
                             DigitCase{"f", T, T, {T, T, T, T}}, DigitCase{"G", T, T, {F, F, F, T}},
                             DigitCase{"8", T, T, {F, F, F, T}}, DigitCase{"0", T, T, {N, N, N, N}},
                             // a group of two: larger values are worked off and the last pass stays
                             DigitCase{"3", F, F, {T, T, N, N}}, DigitCase{"4", F, F, {T, F, N, N}},
                             DigitCase{"5", F, F, {F, T, N, N}}, DigitCase{"8", F, F, {F, T, N, N}},
                             DigitCase{"0", F, F, {N, N, N, N}},
                             // a group of three
                             DigitCase{"8", T, F, {T, F, F, N}}, DigitCase{"7", T, F, {T, T, T, N}},
                             DigitCase{"5", T, F, {T, F, T, N}}));

TEST(SkillCodes, TranslateBothWays) {
    const std::pair<const char*, const char*> pairs[] = {
        {"0", "POOR"}, {"1", "STD"}, {"2", "PRO"}, {"3", "PRO2"}};
    for (const auto& [code, name] : pairs) {
        EXPECT_EQ(SkillCodeToName(code), name);
        EXPECT_EQ(SkillNameToCode(name), code);
    }
    // no near matches
    EXPECT_EQ(SkillCodeToName("4"), "");
    EXPECT_EQ(SkillCodeToName(""), "");
    EXPECT_EQ(SkillCodeToName("01"), "");
    // Case and trailing spaces count in a name; a text that is not found gives an empty string.
    EXPECT_EQ(SkillNameToCode("pro"), "");
    EXPECT_EQ(SkillNameToCode("PRO "), "");
    EXPECT_EQ(SkillNameToCode(""), "");
}

TEST(FlagTable, HasEveryFlagInCheckBoxOrder) {
    struct Row {
        int Group;
        int Weight;
        const char* Caption;
    };
    const Row expected[kFlagCount] = {
        {1, 1, "Can Aim"},         {1, 2, "Aim With Arm"}, {1, 4, "1st Person"},
        {1, 8, "Only Free Aim"},   {2, 1, "Move Aim"},     {2, 2, "Move Fire"},
        {3, 1, "Throw"},           {3, 2, "Heavy"},        {3, 4, "Continuois Fire"},
        {3, 8, "Twin Pistol"},     {4, 1, "Reload"},       {4, 2, "Crouch Fire"},
        {4, 4, "Reload to Start"}, {4, 8, "Long Reload"},  {5, 1, "Slows Down"},
        {5, 2, "Random Speed"},    {5, 4, "Expands"},
    };
    // Fatal, so that the loop does not index a table of the wrong size.
    ASSERT_EQ(kFlags.size(), 17u);
    for (int i = 0; i < kFlagCount; ++i) {
        const auto& flag = kFlags[static_cast<std::size_t>(i)];
        SCOPED_TRACE("flag " + std::to_string(i));
        EXPECT_EQ(flag.Group, expected[i].Group);
        EXPECT_EQ(flag.Weight, expected[i].Weight);
        EXPECT_EQ(flag.Caption, expected[i].Caption);
        // FlagIndex must lead from group and weight back to the flag's own place.
        EXPECT_EQ(FlagIndex(flag.Group, flag.Weight), i);
    }
    // Group 2 ends at weight 2 and group 5 at weight 4, so the next weight up has no flag.
    EXPECT_EQ(FlagIndex(2, 4), std::nullopt);
    EXPECT_EQ(FlagIndex(5, 8), std::nullopt);
    EXPECT_EQ(FlagIndex(kFlagGroupCount + 1, 1), std::nullopt);
}
} // namespace
