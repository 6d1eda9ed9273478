#include "CollapseBlanks.h"
#include "FindCharPos.h"
#include "TextInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
std::vector<std::string> Words(const std::string& text, int runLimit) {
    const TTextInfo info(text, " ", runLimit);
    std::vector<std::string> words;
    for (int i = 1; i <= info.WordCount(); ++i)
        words.push_back(info.GetWord(i));
    return words;
}

struct SplitCase {
    std::string Text;
    int RunLimit;
    std::vector<std::string> Expected;
};

class SplitTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, SplitsIntoTheExpectedWords) {
    const auto& c = GetParam();
    EXPECT_EQ(Words(c.Text, c.RunLimit), c.Expected) << "text '" << c.Text << "'";
}

INSTANTIATE_TEST_SUITE_P(RunLimits, SplitTest,
                         testing::Values(
                             // run limit 1: every delimiter past the first of a run is a word
                             SplitCase{"a b", 1, {"a", "b"}}, SplitCase{"a  b", 1, {"a", "", "b"}},
                             SplitCase{"a   b", 1, {"a", "", "", "b"}},
                             SplitCase{" a", 1, {"", "a"}}, SplitCase{"a ", 1, {"a"}},
                             SplitCase{"a  ", 1, {"a", ""}}, SplitCase{"", 1, {}},
                             SplitCase{" ", 1, {""}},
                             // run limit 2
                             SplitCase{"a  b", 2, {"a", "b"}},
                             SplitCase{"a   b", 2, {"a", "", "b"}},
                             SplitCase{"  a", 2, {"", "a"}}, SplitCase{" a", 2, {"a"}},
                             // run limit 0 or less: no empty words at all
                             SplitCase{"  a   b  ", 0, {"a", "b"}},
                             SplitCase{"   ", -1, {}}));
} // namespace
