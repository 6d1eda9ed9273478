/*
 * Checks how TTextInfo splits a text into words and how ExtractWord picks one of them by number.
 * Both take a set of delimiters and a run limit, which decides how many delimiters in a row make
 * an empty word. Words and positions count from 1. The last test feeds ExtractWord a line from
 * CollapseBlanks, to fix the field numbers that the two give together.
 */
#include "TextInfo.h"
#include "CollapseBlanks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Collects the words through WordCount and GetWord, so a count that disagrees with the words shows
// up in the comparison too.
std::vector<std::string> Words(const std::string& text, const std::string& delimiters,
                               int runLimit) {
    const TTextInfo info(text, delimiters, runLimit);
    std::vector<std::string> words;
    for (int i = 1; i <= info.WordCount(); ++i)
        words.push_back(info.GetWord(i));
    return words;
}

struct SplitCase {
    std::string Text;
    int RunLimit;
    std::vector<std::string> Expected;
    // Last and with a default, so that rows splitting at blanks can leave it out.
    std::string Delimiters = " ";
};

class SplitTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, SplitsIntoTheExpectedWords) {
    const auto& c = GetParam();
    EXPECT_EQ(Words(c.Text, c.Delimiters, c.RunLimit), c.Expected)
        << "text '" << c.Text << "' run limit " << c.RunLimit;
}

// The delimiter that ends a word does not count towards the limit, but leading ones do. With limit
// 2, "a   b" has two blanks left after the one that ends a, which makes one empty word; "  a" also
// has two, while " a" has one and makes none.
INSTANTIATE_TEST_SUITE_P(
    RunLimits, SplitTest,
    testing::Values(
        // run limit 1: every delimiter past the first of a run is a word
        SplitCase{"a b", 1, {"a", "b"}}, SplitCase{"a  b", 1, {"a", "", "b"}},
        SplitCase{"a   b", 1, {"a", "", "", "b"}}, SplitCase{" a", 1, {"", "a"}},
        SplitCase{"a ", 1, {"a"}}, SplitCase{"a  ", 1, {"a", ""}}, SplitCase{"", 1, {}},
        SplitCase{" ", 1, {""}},
        // run limit 2
        SplitCase{"a  b", 2, {"a", "b"}}, SplitCase{"a   b", 2, {"a", "", "b"}},
        SplitCase{"  a", 2, {"", "a"}}, SplitCase{" a", 2, {"a"}},
        // run limit 0 or less: no empty words at all
        SplitCase{"  a   b  ", 0, {"a", "b"}}, SplitCase{"   ", -1, {}},
        SplitCase{" a  b ", -5, {"a", "b"}},
        // every member of the delimiter set counts, in any mix
        SplitCase{"a,;b", 1, {"a", "", "b"}, ",;"}, SplitCase{"a;b,c", 1, {"a", "b", "c"}, ",;"},
        // bytes above 0x7F are ordinary characters or delimiters like any other
        SplitCase{"\xA3 \xE9", 1, {"\xA3", "\xE9"}},
        SplitCase{"a\xA3\xA3z", 1, {"a", "", "z"}, "\xA3"}));

TEST(TextInfo, EmptyWordSpanPointsAtItsDelimiter) {
    const TTextInfo info("ab  c", " ", 1);
    ASSERT_EQ(info.WordCount(), 3);
    EXPECT_EQ(info.GetSpan(1).Start, 1);
    EXPECT_EQ(info.GetSpan(1).Length, 2);
    // The blank at 3 ends "ab", and the one at 4 is the empty word: its span starts on that blank
    // and has length 0.
    EXPECT_EQ(info.GetSpan(2).Start, 4);
    EXPECT_EQ(info.GetSpan(2).Length, 0);
    EXPECT_EQ(info.GetSpan(3).Start, 5);
    EXPECT_EQ(info.GetSpan(3).Length, 1);
}

struct ExtractCase {
    std::string Text;
    std::string Delimiters;
    int Index;
    int RunLimit;
    std::string Expected;
};

class ExtractWordTest : public testing::TestWithParam<ExtractCase> {};

TEST_P(ExtractWordTest, PicksTheWord) {
    const auto& c = GetParam();
    EXPECT_EQ(ExtractWord(c.Text, c.Delimiters, c.Index, c.RunLimit), c.Expected)
        << "text '" << c.Text << "' index " << c.Index;
}

// An empty result is ambiguous: it can mean an index past the end or a word that is really empty.
// Index 0 does not skip empty words either, so "a  " with limit 1 gives "" and not "a".
INSTANTIATE_TEST_SUITE_P(
    Indexes, ExtractWordTest,
    testing::Values(
        // no words: nothing, whatever the index
        ExtractCase{"", " ", 0, 1, ""}, ExtractCase{"", " ", 1, 1, ""},
        ExtractCase{"   ", " ", 0, 0, ""},
        // index 0 is the last word
        ExtractCase{"a b c", " ", 0, 1, "c"}, ExtractCase{"single", " ", 0, 1, "single"},
        ExtractCase{"a  ", " ", 0, 1, ""},
        // past the end
        ExtractCase{"a b c", " ", 4, 1, ""}, ExtractCase{"a b c", " ", 100, 1, ""},
        // within range, empty words counted
        ExtractCase{"a b c", " ", 1, 1, "a"}, ExtractCase{"a b c", " ", 2, 1, "b"},
        ExtractCase{"a  b", " ", 2, 1, ""}, ExtractCase{"a  b", " ", 3, 1, "b"},
        ExtractCase{" a", " ", 1, 1, ""}, ExtractCase{" a", " ", 2, 1, "a"},
        ExtractCase{"a;;b", ";", 2, 0, "b"}, ExtractCase{"x,y;z", ",;", 3, 1, "z"}));

// The collapsed line is " $ PISTOL 1". Its single leading blank still makes an empty word at limit
// 1, which moves "$" to field 2 and the name to field 3.
TEST(ExtractWord, CollapsedLineWithLeadingBlanksHasAnEmptyFirstField) {
    const std::string line = CollapseBlanks("  $  PISTOL\t\t1 ", " ");
    EXPECT_EQ(ExtractWord(line, " ", 1, 1), "");
    EXPECT_EQ(ExtractWord(line, " ", 2, 1), "$");
    EXPECT_EQ(ExtractWord(line, " ", 3, 1), "PISTOL");
    EXPECT_EQ(ExtractWord(line, " ", 0, 1), "1");
}
} // namespace
