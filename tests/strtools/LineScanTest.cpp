#include "CollapseBlanks.h"
#include "FindCharPos.h"

#include <gtest/gtest.h>

#include <string>

namespace {
using namespace std::string_literals;

struct CollapseCase {
    std::string Text;
    std::string Separator;
    std::string Expected;
};

class CollapseBlanksTest : public testing::TestWithParam<CollapseCase> {};

TEST_P(CollapseBlanksTest, CollapsesEveryRun) {
    const auto& c = GetParam();
    EXPECT_EQ(CollapseBlanks(c.Text, c.Separator), c.Expected) << "text '" << c.Text << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Runs, CollapseBlanksTest,
    testing::Values(CollapseCase{"  $  PISTOL\t\t1 ", " ", " $ PISTOL 1"},
                    CollapseCase{"", " ", ""},
                    // nothing but blanks: the only run is a trailing one
                    CollapseCase{" \t \t", " ", ""}, CollapseCase{"x\t", " ", "x"},
                    // the separator lands where the run ends, whatever it is
                    CollapseCase{"a \t b", ",", "a,b"}, CollapseCase{"a  b", "::", "a::b"},
                    CollapseCase{"a b", "", "ab"},
                    // only space and tab are blanks; other control characters are copied
                    CollapseCase{"a\v\f\r\n\x01z", " ", "a\v\f\r\n\x01z"},
                    CollapseCase{"a  \x01  b", " ", "a \x01 b"},
                    CollapseCase{"a\0  b"s, " ", "a\0 b"s},
                    CollapseCase{"\xA0\xA0 \xA0", " ", "\xA0\xA0 \xA0"}));

struct FindCase {
    std::string Text;
    std::string SkipSet;
    std::string MarkSet;
    int Expected;
};

class FindCharPosTest : public testing::TestWithParam<FindCase> {};

TEST_P(FindCharPosTest, FindsThePosition) {
    const auto& c = GetParam();
    EXPECT_EQ(FindCharPos(c.Text, c.SkipSet, c.MarkSet), c.Expected) << "text '" << c.Text << "'";
}

// The weapon list skips a line by passing the line itself as SkipSet: only MarkSet decides.
FindCase MarkIn(const std::string& text, int expected) {
    return {text, text, "#%", expected};
}

INSTANTIATE_TEST_SUITE_P(
    Sets, FindCharPosTest,
    testing::Values(MarkIn("$ PISTOL 1", 0), MarkIn("# comment", 1), MarkIn("$ 100%", 6),
                    MarkIn("$ A#B 1 %", 4), MarkIn("", 0),
                    FindCase{"# comment", "# comment", "", 0},
                    // a character outside SkipSet wins over any mark
                    FindCase{"  x#", " ", "#", 3}, FindCase{"#", "", "#", 1},
                    // every character skipped: the first mark, else nothing
                    FindCase{"   ", " ", " ", 1}, FindCase{"aab", "ab", "b", 3},
                    FindCase{"ab", "ab", "c", 0},
                    // bytes above 0x7F and NUL are set members like any other
                    FindCase{"\xA3\xA3#", "\xA3", "#", 3}, FindCase{"\xA3\xA3", "\xA3", "\xA3", 1},
                    FindCase{"a\0#"s, "a\0#"s, "#", 3}, FindCase{"a\0b"s, "ab", "", 2}));
} // namespace
