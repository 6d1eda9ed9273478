#include "EntryIndex.h"

#include <gtest/gtest.h>

namespace {
LineList Lines(std::string_view text) {
    LineList lines;
    lines.SetText(text);
    return lines;
}

std::vector<std::string> WeaponNames(const LineList& lines) {
    std::vector<std::string> names;
    ListEntries(lines, WeaponListing(), names);
    return names;
}

TEST(ListEntries, NumbersRunsAcrossComments) {
    const auto lines = Lines("$ PISTOL 1\n# PISTOL comment\n$ PISTOL 2\n$ PISTOL 3\n$ UZI 4\n"
                             "ENDWEAPONDATA\n$ AFTER 5\n");
    EXPECT_EQ(WeaponNames(lines),
              (std::vector<std::string>{"PISTOL", "PISTOL[1]", "PISTOL[2]", "UZI"}));
    EXPECT_EQ(GetEntryField(lines, WeaponListing(), "PISTOL[1]", 3), "2");
    EXPECT_EQ(ResolveEntry(lines, WeaponListing(), "AFTER"), -1);
}
} // namespace
