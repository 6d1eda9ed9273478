/*
 * Runs ParsePasteBlock over a table of clipboard texts and compares the rows of cells it returns,
 * exactly, with the rows written beside each text. Each entry of kCases becomes a test of its own,
 * so a further case is a new entry there.
 */
#include "PasteBlock.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

namespace {
using TBlock = std::vector<std::vector<std::string>>;

// Cells holds the rows from the top, each a list of cells from the left: "1\t2\n3\t4\n" is two
// rows of two, and an empty text is no row at all.
struct TCase {
    const char* Name;
    std::string Clipboard;
    TBlock Cells;
};

// As two spreadsheets put cells on the clipboard, and text typed elsewhere.
const TCase kCases[] = {
    {"nothing", "", {}},
    {"one cell", "12", {{"12"}}},
    {"rows and a last line break", "1\t2\n3\t4\n", {{"1", "2"}, {"3", "4"}}},
    {"CR LF", "1\t2\r\n3\t4\r\n", {{"1", "2"}, {"3", "4"}}},
    {"no last line break", "1\r\n2", {{"1"}, {"2"}}},
    {"empty cells", "\t\n", {{"", ""}}},
    {"an empty row", "1\n\n2\n", {{"1"}, {""}, {"2"}}},
    {"quoted", "\"1\"\t\"2\"\n", {{"1", "2"}}},
    {"a line break inside quotes", "\"ZAP\nGUN\"\t3\n4\t5\n", {{"ZAP\nGUN", "3"}, {"4", "5"}}},
    {"CR LF inside quotes", "\"a\r\nb\"\r\n", {{"a\r\nb"}}},
    {"a tab inside quotes", "\"a\tb\"\tc", {{"a\tb", "c"}}},
    {"doubled quotes", "\"say \"\"hi\"\"\"\t1\n", {{"say \"hi\"", "1"}}},
    {"an empty quoted cell", "\"\"\t1", {{"", "1"}}},
    {"a quote inside a cell", "5\" gun\t1", {{"5\" gun", "1"}}},
    {"a quote that never closes", "\"open\t1\n2\n", {{"\"open", "1"}, {"2"}}},
    {"text after the closing quote", "\"a\"b\tc", {{"\"a\"b", "c"}}},
    {"a lone CR stays", "a\rb\tc", {{"a\rb", "c"}}},
};

// Tests are listed by the case's name, not its bytes.
void PrintTo(const TCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class PasteBlock : public testing::TestWithParam<TCase> {};

TEST_P(PasteBlock, ReadsCellsAsSpreadsheetsWriteThem) {
    EXPECT_EQ(ParsePasteBlock(GetParam().Clipboard), GetParam().Cells);
}

// GoogleTest takes neither blanks in these names nor two that are alike, so "CR LF" becomes CR_LF,
// and names must still differ once that is done.
INSTANTIATE_TEST_SUITE_P(Clipboards, PasteBlock, testing::ValuesIn(kCases), [](const auto& Info) {
    std::string name;
    for (const char c : std::string(Info.param.Name))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});
} // namespace
