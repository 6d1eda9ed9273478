// What a table records of the file it was exported from: any change to what its rows stand
// for (an entry's bytes, its line, its name, its list) tells another version; what no row
// stands for does not.
#include "TableRecord.h"

#include <gtest/gtest.h>

namespace {
LineList Lines(std::string_view Text) {
    LineList lines;
    lines.SetText(Text);
    return lines;
}

constexpr std::string_view kFile = "# weapons\r\n"
                                   "$ RIFLE USE 1 2 3 -1 1 G 5 6 0.1 0.2 0.3 1 10 1.0 1.0 1 2 3 4 "
                                   "5 6 7 1A00\r\n"
                                   "% RIFLE 0.5 0.2 0.3 0.4 5 6 7 8\r\n"
                                   "ENDWEAPONDATA\r\n"
                                   "after the end\r\n";

std::string Edited(std::string_view From, std::string_view To) {
    std::string text(kFile);
    text.replace(text.find(From), From.size(), To);
    return text;
}

TEST(TableRecord, AnotherVersionOfWhatTheRowsStandForIsTold) {
    const std::string record = TableRecordOf(Lines(kFile));
    for (const std::string& other : {Edited(" 10 1.0 ", " 10 1.5 "),        // a field
                                     Edited("# weapons\r\n", "#\r\n#\r\n"), // lines shifted
                                     Edited("$ RIFLE", "$ CARBINE"),        // renamed
                                     Edited("% RIFLE 0.5", "% RIFLE 0.6"),  // the other list
                                     Edited("ENDWEAPONDATA\r\n", "")})      // nothing listed
        EXPECT_NE(TableRecordOf(Lines(other)), record) << other;
}

TEST(TableRecord, WhatNoRowStandsForIsNoOtherVersion) {
    const std::string record = TableRecordOf(Lines(kFile));
    EXPECT_EQ(record.rfind("entries 2 hash ", 0), 0u) << record;
    // Line breaks are no part of an entry.
    std::string lf;
    for (const char c : kFile)
        if (c != '\r')
            lf += c;
    for (const std::string& same :
         {Edited("# weapons", "# arms"), Edited("after the end", "something else"), lf})
        EXPECT_EQ(TableRecordOf(Lines(same)), record) << same;
}
} // namespace
