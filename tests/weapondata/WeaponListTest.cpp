/*
 * Checks that a line list counts as a weapon list when a whole line equals the end marker in any
 * case; a trailing space or a comment sign spoils the match.
 */
#include "WeaponList.h"

#include <gtest/gtest.h>

#include <string>

namespace {
bool HasList(std::string_view Text) {
    LineList lines;
    lines.SetText(Text);
    return HasWeaponList(lines);
}

TEST(HasWeaponList, OnlyALineThatIsTheEndMarkerMakesOne) {
    EXPECT_FALSE(HasList(""));
    // Split after \x7F because the E would be read as another hex digit.
    EXPECT_FALSE(HasList(std::string("\x7F"
                                     "ELF\x02\x01\n\xFF\xFE",
                                     9)));
    EXPECT_FALSE(HasList("$ ZAP MELEE 1 2 3\n% AIM 1 2\n"));
    EXPECT_FALSE(HasList("$ ZAP MELEE 1\nENDWEAPONDATA \n"));
    EXPECT_FALSE(HasList("# ENDWEAPONDATA\n"));
    EXPECT_TRUE(HasList("ENDWEAPONDATA"));
    EXPECT_TRUE(HasList("$ ZAP MELEE 1\nendWeaponData\r\n$ LATE 2\n"));
}
} // namespace
