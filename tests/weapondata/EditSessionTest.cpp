// The edit session's history and clean state, with the cases random sessions found.
#include "EditSession.h"
#include "FieldEdit.h"

#include <gtest/gtest.h>

namespace {
const std::string kFile =
    "$ ALPHA INSTANT_HIT 1 2 3 4 5 G 7 8 9 10 11 1 13 14 15 16 17 18 19 20 21 22 1000\r\n"
    "% ALPHA 1 2 3 4 5 6 7 8\r\n"
    "ENDWEAPONDATA\r\n";

TEST(EditSession, ARewriteWithTheLinesOwnBytesMakesNoStep) {
    TEditSession session;
    session.Open(kFile, "");
    EXPECT_FALSE(session.Replace(0, session.Lines().Get(0)));
    EXPECT_FALSE(session.CanUndo());
    EXPECT_TRUE(session.IsClean());
}

TEST(EditSession, UndoingBackToTheLoadedLinesIsClean) {
    TEditSession session;
    session.Open(kFile, "");
    ASSERT_TRUE(session.Replace(0, "$ A"));
    session.Undo();
    EXPECT_TRUE(session.IsClean());
    ASSERT_TRUE(session.Replace(0, "$ B"));
    // The dropped step came after the clean point, which stays where it was.
    session.Undo();
    EXPECT_TRUE(session.IsClean());
    session.Redo();
    EXPECT_FALSE(session.IsClean());
}

TEST(EditSession, ACleanPointAmongDroppedStepsCannotBeReached) {
    TEditSession session;
    session.Open(kFile, "");
    ASSERT_TRUE(session.Replace(0, "$ A"));
    ASSERT_TRUE(session.Replace(0, "$ B"));
    session.Undo();
    session.Undo();
    ASSERT_TRUE(session.Replace(1, "% C"));
    EXPECT_FALSE(session.IsClean());
    session.Undo();
    EXPECT_TRUE(session.IsClean());
}

// Found by random sessions: a value for a field the layout lacks changes nothing, and a
// line left as it was is not read back (its double blanks are its own).
TEST(EditSession, AValueTheLayoutLacksLeavesTheLineAlone) {
    const std::string melee = "$ CLUB MELEE 0.5 0.5  x n 0.5  1 x9 000 1 x9";
    const TWeaponPage shown = ReadWeaponPage(melee);
    TWeaponPage edited = shown;
    edited[TRecordField::Accuracy] = "a#b";
    EXPECT_EQ(CheckedCommitWeaponPage(melee, shown, edited), melee);
}

// GCC 12 bug 105329: at -O3, assigning a short literal to a string is taken for an
// overlapping copy.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
// A value given for a field the layout lacks is not written, so not refused; a fire type
// that then writes the line anew in a layout that has the field must check it.
TEST(EditSession, ALineWrittenAnewChecksEveryValue) {
    const std::string melee = "\xA3 CLUB MELEE 1 2 3 4 5 6 7 000 9";
    TWeaponPage shown = ReadWeaponPage(melee);
    for (std::string& value : shown.Slots)
        if (value.empty())
            value = "1";
    shown[TRecordField::Accuracy] = "a b";
    ASSERT_EQ(CheckedCommitWeaponPage(melee, ReadWeaponPage(melee), shown), melee);
    TWeaponPage edited = shown;
    edited[TRecordField::FireType] = "USE";
    EXPECT_THROW(CheckedCommitWeaponPage(melee, shown, edited), EFieldEdit);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
} // namespace

// Steps of several lines, as the table makes them: written by hand, each with the lines it
// must leave, then undone and redone whole.
TEST(EditSession, AStepOfSeveralSpansIsUndoneAndRedoneWhole) {
    const std::vector<std::string> before{"a", "b", "c", "d", "e"};
    struct TCase {
        const char* Name;
        THistoryStep Step;
        std::vector<std::string> After;
    } const cases[] = {
        {"two lines apart", {{{1, {"b"}, {"B"}}, {3, {"d"}, {"D"}}}}, {"a", "B", "c", "D", "e"}},
        {"two lines side by side",
         {{{1, {"b"}, {"B"}}, {2, {"c"}, {"C"}}}},
         {"a", "B", "C", "d", "e"}},
        {"inserted at the top and the end",
         {{{0, {}, {"0"}}, {5, {}, {"f", "g"}}}},
         {"0", "a", "b", "c", "d", "e", "f", "g"}},
        {"removed, then one replaced after",
         {{{1, {"b", "c"}, {}}, {3, {"d"}, {"D"}}}},
         {"a", "D", "e"}},
        {"one inserted before a replaced line",
         {{{2, {"c"}, {"x", "C"}}}},
         {"a", "b", "x", "C", "d", "e"}},
        {"every line gone", {{{0, before, {}}}}, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TEditSession session;
        session.Open("a\nb\nc\nd\ne\n", "");
        ASSERT_TRUE(session.Commit(c.Step));
        EXPECT_EQ(session.Lines().Lines(), c.After);
        EXPECT_FALSE(session.IsClean());
        session.Undo();
        EXPECT_EQ(session.Lines().Lines(), before);
        EXPECT_TRUE(session.IsClean());
        EXPECT_FALSE(session.CanUndo());
        session.Redo();
        EXPECT_EQ(session.Lines().Lines(), c.After);
        EXPECT_EQ(session.Steps().size(), 1u);
    }
}

TEST(EditSession, AStepThatDoesNotFitTheLinesIsRefused) {
    const THistoryStep refused[] = {
        {{{1, {"x"}, {"B"}}}},                      // not the line's bytes
        {{{3, {"d"}, {"D"}}, {1, {"b"}, {"B"}}}},   // out of order
        {{{1, {"b", "c"}, {}}, {2, {"c"}, {"C"}}}}, // overlapping
        {{{2, {}, {"x"}}, {2, {"c"}, {"C"}}}},      // two starting at one line
        {{{5, {"f"}, {"F"}}}},                      // past the end
    };
    for (const THistoryStep& step : refused) {
        TEditSession session;
        session.Open("a\nb\nc\nd\ne\n", "");
        EXPECT_THROW(session.Commit(step), std::logic_error);
        EXPECT_EQ(session.Lines().Lines(), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
        EXPECT_FALSE(session.CanUndo());
    }
    // Spans that change nothing are left out, and a step of none is no step.
    TEditSession session;
    session.Open("a\nb\n", "");
    EXPECT_FALSE(session.Commit({{{0, {"a"}, {"a"}}}}));
    EXPECT_FALSE(session.CanUndo());
}

TEST(EditSession, ReplacingAllLinesKeepsWhatIsTheSameOutOfTheStep) {
    TEditSession session;
    session.Open("a\nb\nc\nd\n", "");
    ASSERT_TRUE(session.ReplaceAll({"a", "B", "c", "D"}));
    // Lines changed in place are steps of one line each, the rest untouched.
    EXPECT_EQ(session.Steps().back(), (THistoryStep{{{1, {"b"}, {"B"}}, {3, {"d"}, {"D"}}}}));
    ASSERT_TRUE(session.ReplaceAll({"a", "x", "D"}));
    EXPECT_EQ(session.Steps().back(), (THistoryStep{{{1, {"B", "c"}, {"x"}}}}));
    EXPECT_FALSE(session.ReplaceAll({"a", "x", "D"}));
    session.Undo();
    session.Undo();
    EXPECT_EQ(session.Lines().Lines(), (std::vector<std::string>{"a", "b", "c", "d"}));
}
