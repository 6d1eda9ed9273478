/*
 * Checks ParseCsv against literal texts and their expected records, then checks AppendCsvRecord
 * byte for byte and by parsing its output back into the same record.
 */
#include "Csv.h"
#include "Document.h"

#include <gtest/gtest.h>

namespace {
struct CsvCase {
    std::string Name;
    std::string Text;
    std::vector<TCsvRecord> Records;
};

class CsvRead : public testing::TestWithParam<CsvCase> {};

TEST_P(CsvRead, GivesTheRecords) {
    EXPECT_EQ(ParseCsv(GetParam().Text), GetParam().Records);
}

// The Nul case passes lengths 9 and 3 because a plain literal would end at the zero byte.
// GoogleTest builds test names from Name, so it must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvRead,
    testing::Values(
        CsvCase{"CrLf", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
        CsvCase{"LfAndNoLastBreak", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
        CsvCase{"EmptyCells", ",,\r\n", {{"", "", ""}}},
        CsvCase{
            "QuotedBreaksAndQuotes", "\"a\r\nb\",\"say \"\"x\"\"\"\r\n", {{"a\r\nb", "say \"x\""}}},
        CsvCase{"QuotedComma", "\"a,b\",c\r\n", {{"a,b", "c"}}},
        CsvCase{"Nul", std::string("\"a\0b\",c\r\n", 9), {{std::string("a\0b", 3), "c"}}},
        CsvCase{"QuotedEmptyLast", "a,\"\"", {{"a", ""}}}),
    [](const auto& info) { return info.param.Name; });

TEST(CsvRead, RefusesBrokenQuoting) {
    // In order: a quote never closed, a quote inside an unquoted cell, text after a closing quote,
    // a CR without LF.
    for (const std::string text : {"\"open", "a\"b,c", "\"a\"b,c", "a\rb"})
        EXPECT_THROW(ParseCsv(text), EKvw) << text;
}

TEST(CsvWrite, QuotesWhatNeedsItAndReadsBack) {
    const TCsvRecord record{"plain", "a,b", "say \"x\"", "two\r\nlines", std::string("n\0l", 3),
                            ""};
    std::string text;
    AppendCsvRecord(text, record);
    static const char kExpected[] =
        "plain,\"a,b\",\"say \"\"x\"\"\",\"two\r\nlines\",\"n\0l\",\r\n";
    // The explicit size keeps the bytes after the embedded zero; the 1 taken off is the literal's
    // own terminator.
    EXPECT_EQ(text, std::string(kExpected, sizeof kExpected - 1));
    EXPECT_EQ(ParseCsv(text), std::vector<TCsvRecord>{record});
}
} // namespace
