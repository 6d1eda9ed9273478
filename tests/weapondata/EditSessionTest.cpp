// The edit session's history, clean state and pages, with the cases random sessions found.
#include "EditSession.h"
#include "FieldEdit.h"
#include "LineFields.h"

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

// Found by random sessions: an undo must leave the page showing the line as it now is, or
// a flag ticked after it writes the group's other flags from before the undo.
TEST(EditSession, AnUndoShowsTheLineItChanged) {
    TEditSession session;
    session.Open(kFile, "");
    session.ShowWeapon("ALPHA");
    TWeaponPage page = session.ShownWeaponPage();
    page.Flags[1] = true; // group 1, weight 2
    session.CommitWeapon(page);
    EXPECT_EQ(session.Lines().Get(0).substr(session.Lines().Get(0).size() - 4), "3000");
    session.Undo();
    page = session.ShownWeaponPage();
    page.Flags[2] = true; // group 1, weight 4
    session.CommitWeapon(page);
    EXPECT_EQ(session.Lines().Get(0).substr(session.Lines().Get(0).size() - 4), "5000");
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
TEST(EditSession, ARenameIsFollowedByThePage) {
    TEditSession session;
    session.Open(kFile, "");
    session.ShowWeapon("ALPHA");
    TWeaponPage page = session.ShownWeaponPage();
    page[TRecordField::Name] = "OMEGA";
    EXPECT_EQ(session.CommitWeapon(page), 0);
    EXPECT_EQ(session.ShownLine(TEntryList::Weapon), 0);
    page[TRecordField::TargetRange] = "9";
    session.CommitWeapon(page);
    EXPECT_EQ(BlankSeparatedField(session.Lines().Get(0), 4), "9");
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
} // namespace
