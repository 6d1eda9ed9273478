/*
 * Runs one table of cell blocks through two checks: CopyBlockText must produce the exact clipboard
 * text, and ParsePasteBlock must turn that text back into the same cells. A new row in the table
 * is therefore tested in both directions.
 */
#include "CopyBlock.h"
#include "PasteBlock.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

namespace {
using TBlock = std::vector<std::vector<std::string>>;

struct TCopyCase {
    const char* Name;
    TBlock Cells;
    std::string Clipboard;
};

// What a spreadsheet pastes from: tabs, a line break after each row, cells quoted only where
// they must be.
const TCopyCase kCopyCases[] = {
    {"one cell", {{"12"}}, "12\n"},
    {"a block", {{"1", "2"}, {"3", "4"}}, "1\t2\n3\t4\n"},
    {"empty cells", {{"", "a", ""}}, "\ta\t\n"},
    {"an empty row", {{"1"}, {""}, {"2"}}, "1\n\n2\n"},
    {"blanks need no quotes", {{"b c", " d"}}, "b c\t d\n"},
    {"a tab", {{"a\tb", "c"}}, "\"a\tb\"\tc\n"},
    {"quotes doubled", {{"say \"hi\"", "\""}}, "\"say \"\"hi\"\"\"\t\"\"\"\"\n"},
    {"a leading quote", {{"\"x"}}, "\"\"\"x\"\n"},
    {"line breaks", {{"a\nb", "c\r\nd", "e\rf"}}, "\"a\nb\"\t\"c\r\nd\"\t\"e\rf\"\n"},
    {"a Windows-1252 letter as UTF-8", {{"caf\xC3\xA9"}}, "caf\xC3\xA9\n"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TCopyCase; without it a failure would dump the struct's raw bytes.
void PrintTo(const TCopyCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class CopyBlockTest : public testing::TestWithParam<TCopyCase> {};

TEST_P(CopyBlockTest, WritesTheBlockAsASpreadsheetCopiesIt) {
    EXPECT_EQ(CopyBlockText(GetParam().Cells), GetParam().Clipboard);
}

// A copied block pasted back gives every cell back whole.
TEST_P(CopyBlockTest, PastesBackAsItWas) {
    // For "an empty row", the blank line must return as a row with one empty cell, and the final
    // line break must not add a fourth row.
    EXPECT_EQ(ParsePasteBlock(CopyBlockText(GetParam().Cells)), GetParam().Cells);
}

INSTANTIATE_TEST_SUITE_P(Cells, CopyBlockTest, testing::ValuesIn(kCopyCases),
                         [](const testing::TestParamInfo<TCopyCase>& Info) {
                             // Test names may hold only letters, digits and underscores, so "a
                             // tab" becomes "a_tab". They must also be unique: case names
                             // differing only in punctuation would collide.
                             std::string name;
                             for (const char c : std::string(Info.param.Name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });
} // namespace
