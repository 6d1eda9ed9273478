/*
 * Holds the field reader that works straight on a line to the results of the full split, field by
 * field.
 */
#include "LineFields.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace {
class BlankSeparatedFieldTest : public testing::TestWithParam<std::string> {};

// The listing's quick field reader must read every field exactly as the full split does.
TEST_P(BlankSeparatedFieldTest, ReadsWhatTheFullSplitReads) {
    const std::string& line = GetParam();
    const TLineFields split(line);
    // Starts below zero and runs past the end of short lines such as "$", so both must also agree
    // on fields that are not there.
    for (int field = -1; field <= 8; ++field)
        EXPECT_EQ(BlankSeparatedField(line, field), split.FieldView(field))
            << "field " << field << " of '" << line << "'";
}

INSTANTIATE_TEST_SUITE_P(Lines, BlankSeparatedFieldTest,
                         testing::Values(""s, " "s, "\t \t"s, "$ PISTOL 1"s, "  $  PISTOL\t\t1 "s,
                                         "\t$ PISTOL"s, "$"s, " $"s, "$ \x01 MELEE"s, "a\0b c"s,
                                         "\xA3 CUDGEL MELEE\t1.5"s, "x  "s,
                                         "% NAME 1 2 3 4 5 6 7 8"s));
} // namespace
