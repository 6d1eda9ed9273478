/*
 * Exercises a list of text lines: edits by index, search without regard to letter case, and the
 * splitting of text into lines. Most tests build their list through Make and compare all its lines
 * afterwards, so a wrong side effect shows as well as a wrong result. The break cases run twice,
 * once through SetText and once through the splitter fed in pieces, and both runs must give the
 * same lines.
 */
#include "LineList.h"
#include "Errors.h"
#include "LineSplitter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {
using namespace std::string_literals;
using Lines = std::vector<std::string>;

LineList Make(const Lines& lines) {
    LineList list;
    // Inserting at Count appends, so the lines keep their given order.
    for (const auto& line : lines)
        list.Insert(list.Count(), line);
    return list;
}

TEST(LineList, EditsInPlace) {
    LineList list = Make({"one", "two", "three"});
    list.Insert(0, "zero");
    list.Insert(4, "four");
    // The list is now zero, one, two, three, four, so index 2 removes "two" and "one" is still at
    // 1 for the Put.
    list.Delete(2);
    list.Put(1, "ONE");
    EXPECT_EQ(list.Lines(), (Lines{"zero", "ONE", "three", "four"}));
    EXPECT_EQ(list.Get(3), "four");
    EXPECT_EQ(list.Count(), 4);
}

struct IndexCase {
    const char* Operation;
    std::function<void(LineList&)> Run;
    // The index the error message must name; it has to equal the one used inside Run.
    int Index;
};

class LineIndexTest : public testing::TestWithParam<IndexCase> {};

TEST_P(LineIndexTest, OutOfRangeThrowsAndChangesNothing) {
    const auto& c = GetParam();
    LineList list = Make({"a", "b", "c"});
    try {
        c.Run(list);
        // Reached only when nothing was thrown. It records the failure without leaving the test,
        // so the lines are still compared below.
        ADD_FAILURE() << c.Operation << " did not throw";
    } catch (const EListError& e) {
        EXPECT_STREQ(e.what(),
                     ("List index out of bounds (" + std::to_string(c.Index) + ")").c_str());
    }
    EXPECT_EQ(list.Lines(), (Lines{"a", "b", "c"}));
}

// With three lines, 3 is the first bad index for Get, Put and Delete, while Insert accepts 3 and
// first fails at 4.
INSTANTIATE_TEST_SUITE_P(
    Operations, LineIndexTest,
    testing::Values(IndexCase{"Get(-1)", [](LineList& l) { l.Get(-1); }, -1},
                    IndexCase{"Get(3)", [](LineList& l) { l.Get(3); }, 3},
                    IndexCase{"Put(3)", [](LineList& l) { l.Put(3, "x"); }, 3},
                    IndexCase{"Put(-1)", [](LineList& l) { l.Put(-1, "x"); }, -1},
                    IndexCase{"Delete(3)", [](LineList& l) { l.Delete(3); }, 3},
                    IndexCase{"Delete(-2)", [](LineList& l) { l.Delete(-2); }, -2},
                    // Insert may append at Count, not beyond
                    IndexCase{"Insert(4)", [](LineList& l) { l.Insert(4, "x"); }, 4},
                    IndexCase{"Insert(-1)", [](LineList& l) { l.Insert(-1, "x"); }, -1}));

TEST(LineList, EmptyListHasNoLineZero) {
    LineList list;
    EXPECT_THROW(list.Get(0), EListError);
    EXPECT_THROW(list.Delete(0), EListError);
    EXPECT_THROW(list.Put(0, "x"), EListError);
    list.Insert(0, "x");
    EXPECT_EQ(list.Count(), 1);
}

struct FoldCase {
    std::string Stored;
    std::string Wanted;
    bool Matches;
};

class IndexOfTest : public testing::TestWithParam<FoldCase> {};

TEST_P(IndexOfTest, IgnoresLetterCaseOnly) {
    const auto& c = GetParam();
    // The stored line sits at 1, behind one that never matches, so a search that just answers 0
    // cannot pass.
    const LineList list = Make({"unrelated", c.Stored});
    EXPECT_EQ(list.IndexOf(c.Wanted), c.Matches ? 1 : -1);
}

// The pairs do not share one distance: \xE9 and \xC9 are 0x20 apart, \x9A and \x8A 0x10, \xFF and
// \x9F 0x60. Setting or clearing a single bit would therefore not fold them all.
INSTANTIATE_TEST_SUITE_P(
    Windows1252, IndexOfTest,
    testing::Values(FoldCase{"ENDWEAPONDATA", "endWeaponData", true},
                    FoldCase{"a1_z", "A1_Z", true}, FoldCase{"\xE9", "\xC9", true},
                    FoldCase{"\xC9", "\xE9", true}, FoldCase{"\x9A", "\x8A", true},
                    FoldCase{"\x9C", "\x8C", true}, FoldCase{"\x9E", "\x8E", true},
                    FoldCase{"\xFF", "\x9F", true}, FoldCase{"\xE0\xFE", "\xC0\xDE", true},
                    // not letter pairs although 0x20 apart
                    FoldCase{"\xF7", "\xD7", false}, FoldCase{"\xDF", "\xFF", false},
                    FoldCase{"\xDF", "\xBF", false}, FoldCase{"@", "`", false},
                    FoldCase{"[", "{", false}, FoldCase{"\xBA", "\x9A", false},
                    // the whole line, no prefix
                    FoldCase{"ABC", "AB", false}, FoldCase{"AB", "ABC", false},
                    FoldCase{"", "", true}, FoldCase{"a\0b"s, "A\0B"s, true},
                    FoldCase{"a\0b"s, "A\0C"s, false}));

TEST(LineList, IndexOfGivesTheFirstMatch) {
    const LineList list = Make({"x", "Pistol", "PISTOL"});
    EXPECT_EQ(list.IndexOf("pistol"), 1);
    // The exact spelling at 2 does not win over the earlier line at 1 that differs in case.
    EXPECT_EQ(list.IndexOf("PISTOL"), 1);
    EXPECT_EQ(list.IndexOf("rifle"), -1);
}

struct BreakCase {
    std::string Text;
    Lines Expected;
};

class LineBreakTest : public testing::TestWithParam<BreakCase> {};

TEST_P(LineBreakTest, SplitsAndWritesBackWithCrLf) {
    const auto& c = GetParam();
    // The old line must vanish, since SetText replaces the contents rather than adding to them.
    LineList list = Make({"previous contents"});
    list.SetText(c.Text);
    EXPECT_EQ(list.Lines(), c.Expected);
    std::string written;
    // Every line gets a CR LF, also a last one that came without a break: "a" is written back as
    // "a\r\n", while an empty text stays empty.
    for (const auto& line : c.Expected)
        written += line + "\r\n";
    EXPECT_EQ(list.Text(), written);
}

// A file is read in pieces: wherever a piece ends, even inside a CR LF pair, the lines
// come out the same.
TEST_P(LineBreakTest, SplitsTheSameInPieces) {
    const auto& c = GetParam();
    // The cut runs from 0 to the full size, so either piece may be empty. "a\r\nb" cut after 2
    // bytes arrives as "a\r" and "\nb" and must still give two lines, not an empty one between.
    for (std::size_t cut = 0; cut <= c.Text.size(); ++cut) {
        Lines lines;
        TLineSplitter splitter(lines);
        splitter.Feed(std::string_view(c.Text).substr(0, cut));
        // An empty piece must not make the splitter forget that the piece before it ended in CR.
        splitter.Feed("");
        splitter.Feed(std::string_view(c.Text).substr(cut));
        // The text may end without a break, so only this call can tell the splitter that its last
        // line is complete.
        splitter.Finish();
        EXPECT_EQ(lines, c.Expected) << "cut after " << cut << " bytes";
    }
}

// Only CR followed by LF counts as one break: LF CR is two, and CR CR LF is a CR and then a pair.
// A break at the very end closes its line without starting another, so "a\r\n" gives one line.
INSTANTIATE_TEST_SUITE_P(
    Breaks, LineBreakTest,
    testing::Values(BreakCase{"a\rb", {"a", "b"}}, BreakCase{"a\nb", {"a", "b"}},
                    BreakCase{"a\r\nb", {"a", "b"}},
                    // two breaks in a row always leave an empty line between
                    BreakCase{"a\r\rb", {"a", "", "b"}}, BreakCase{"a\n\rb", {"a", "", "b"}},
                    BreakCase{"a\n\nb", {"a", "", "b"}}, BreakCase{"a\r\n\r\nb", {"a", "", "b"}},
                    BreakCase{"a\r\r\nb", {"a", "", "b"}},
                    // the ends of the text
                    BreakCase{"", {}}, BreakCase{"a", {"a"}}, BreakCase{"a\r\n", {"a"}},
                    BreakCase{"a\r", {"a"}}, BreakCase{"a\n", {"a"}}, BreakCase{"\r\n", {""}},
                    BreakCase{"\n\r\n", {"", ""}}, BreakCase{"\r\na", {"", "a"}},
                    // NUL and high bytes are ordinary characters
                    BreakCase{"a\0b\nc\0"s, {"a\0b"s, "c\0"s}}, BreakCase{"\0"s, {"\0"s}},
                    BreakCase{"\x80\xFF\r\n\xA3 \x85", {"\x80\xFF", "\xA3 \x85"}}));
} // namespace
