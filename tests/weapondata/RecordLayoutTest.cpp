/*
 * Checks the table that gives each record field its place in a line, then the code that uses it.
 * The parameterized cases pin each layout's marker, size and flags field, and two tests cover how
 * the layouts relate and which one a fire type selects. The ComposeLine tests then build whole
 * lines from a layout and a set of values, splitting them again with TTextInfo or comparing the
 * exact bytes.
 */
#include "RecordLayout.h"
#include "TextInfo.h"

#include <gtest/gtest.h>

#include <string>

namespace {
using F = TRecordField;

struct LayoutCase {
    TLayoutKind Kind;
    std::string Marker;
    int FieldCount;
    int FlagsField; // 0: no flags field
    int FlagDigits;
    // Its number must equal FieldCount, so a field dropped from or added to the end of a layout
    // shows up.
    F LastField;
};

class LayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTest, HasItsShape) {
    const auto& c = GetParam();
    const TRecordLayout& layout = LayoutOf(c.Kind);
    EXPECT_EQ(layout.Kind, c.Kind);
    EXPECT_EQ(layout.Marker, c.Marker);
    EXPECT_EQ(layout.FieldCount(), c.FieldCount);
    EXPECT_EQ(layout.FieldNumber(F::Flags), c.FlagsField);
    EXPECT_EQ(layout.FlagDigits, c.FlagDigits);
    // The marker is word 1 of a line, so the name comes second in all four layouts.
    EXPECT_EQ(layout.FieldNumber(F::Name), 2);
    EXPECT_EQ(layout.FieldNumber(c.LastField), c.FieldCount);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LayoutTest,
    testing::Values(LayoutCase{TLayoutKind::Melee, "\xA3", 12, 11, 3, F::StealthAnimation},
                    LayoutCase{TLayoutKind::Projectile, "$", 30, 26, 5, F::Spread},
                    LayoutCase{TLayoutKind::General, "$", 26, 26, 4, F::Flags},
                    LayoutCase{TLayoutKind::GunAiming, "%", 10, 0, 0, F::CrouchReloadB}));

TEST(RecordLayout, GeneralIsProjectileWithoutItsLastFour) {
    const TRecordLayout& general = LayoutOf(TLayoutKind::General);
    const TRecordLayout& projectile = LayoutOf(TLayoutKind::Projectile);
    for (int f = 0; f < static_cast<int>(F::Count_); ++f) {
        const auto field = static_cast<F>(f);
        const int number = projectile.FieldNumber(field);
        SCOPED_TRACE("field " + std::to_string(f));
        // A field the projectile layout lacks is 0 and must be 0 here too. Flags at 26 stays 26,
        // while Speed at 27 becomes 0.
        EXPECT_EQ(general.FieldNumber(field), number <= 26 ? number : 0);
    }
    EXPECT_EQ(projectile.FieldNumber(F::Speed), 27);
    EXPECT_EQ(general.FieldNumber(F::Speed), 0);
    EXPECT_EQ(LayoutOf(TLayoutKind::Melee).FieldNumber(F::Speed), 0);
}

TEST(RecordLayout, WeaponLayoutFollowsTheExactFireType) {
    EXPECT_EQ(WeaponLayoutFor("MELEE").Kind, TLayoutKind::Melee);
    EXPECT_EQ(WeaponLayoutFor("PROJECTILE").Kind, TLayoutKind::Projectile);
    // Case and surrounding blanks count, and anything unmatched, even an empty type, falls back to
    // General.
    for (const char* other : {"melee", "Projectile", "MELEE ", " PROJECTILE", "", "BEAM"})
        EXPECT_EQ(WeaponLayoutFor(other).Kind, TLayoutKind::General) << "'" << other << "'";
}

// Every value composed into a line must be read back from its field number.
TEST(ComposeLine, PutsEachValueAtItsFieldNumber) {
    for (const TLayoutKind kind : {TLayoutKind::Melee, TLayoutKind::Projectile,
                                   TLayoutKind::General, TLayoutKind::GunAiming}) {
        const TRecordLayout& layout = LayoutOf(kind);
        TRecordValues values;
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
// GCC 12 bug 105651: at -O3, "v" + std::string&& is taken for an overlapping copy.
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
        // Fields the layout lacks get a value too, so the word count below fails if one leaks into
        // the line. The values are distinct, so swapped fields show.
        for (int f = 0; f < static_cast<int>(F::Count_); ++f)
            values[static_cast<F>(f)] = "v" + std::to_string(f);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
        const std::string line = ComposeLine(layout, values);
        const TTextInfo words(line, " ", 1);
        SCOPED_TRACE(line);
        // Fatal, since word numbers mean little once the count is off; it also ends the loop over
        // the remaining kinds.
        ASSERT_EQ(words.WordCount(), layout.FieldCount());
        EXPECT_EQ(words.GetWord(1), layout.Marker);
        for (int f = 0; f < static_cast<int>(F::Count_); ++f) {
            if (const int number = layout.FieldNumber(static_cast<F>(f))) {
                EXPECT_EQ(words.GetWord(number), values[static_cast<F>(f)]);
            }
        }
    }
}

TEST(ComposeLine, KeepsValuesExactlyAsGiven) {
    TRecordValues values;
    values[F::AimX] = "0.5";
    values[F::AimY] = "-1";
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
// GCC 12 bug 105329: at -O3, assigning a one-character literal is taken for an
// overlapping copy.
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    values[F::ReloadB] = "\xE9";
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    // Empty values keep their separators: ten fields give nine spaces, with Name empty at 2, three
    // empty fields before ReloadB at 8, and two after it.
    EXPECT_EQ(ComposeLine(LayoutOf(TLayoutKind::GunAiming), values), "%  0.5 -1    \xE9  ");
    values[F::Name] = "ZAPPER";
    EXPECT_EQ(ComposeLine(LayoutOf(TLayoutKind::GunAiming), values), "% ZAPPER 0.5 -1    \xE9  ");
}
} // namespace
