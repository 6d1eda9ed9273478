// What the editor's pages show of a session, and where their commits write, across undo and
// redo: the cases random sessions found, each with lines written by hand.
#include "PageBinding.h"
#include "EditSession.h"
#include "FieldEdit.h"
#include "LineFields.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {
const std::string kFile =
    "$ ALPHA INSTANT_HIT 1 2 3 4 5 G 7 8 9 10 11 1 13 14 15 16 17 18 19 20 21 22 1000\r\n"
    "% ALPHA 1 2 3 4 5 6 7 8\r\n"
    "ENDWEAPONDATA\r\n";

std::string Tail(const std::string& Line, std::size_t Count) {
    return Line.substr(Line.size() - Count);
}

// Found by random sessions: an undo must leave the page showing the line as it now is, or
// a flag ticked after it writes the group's other flags from before the undo.
TEST(PageBinding, AnUndoShowsTheLineItChanged) {
    TEditSession session;
    TPageBinding pages;
    session.Open(kFile, "");
    pages.ShowWeapon(session, "ALPHA");
    TWeaponPage page = pages.ShownWeaponPage();
    page.Flags[1] = true; // group 1, weight 2
    pages.CommitWeapon(session, page);
    EXPECT_EQ(Tail(session.Lines().Get(0), 4), "3000");
    pages.ShowChanged(session, session.Undo());
    page = pages.ShownWeaponPage();
    page.Flags[2] = true; // group 1, weight 4
    pages.CommitWeapon(session, page);
    EXPECT_EQ(Tail(session.Lines().Get(0), 4), "5000");
}

// GCC 12 bug 105329: at -O3, assigning a short literal to a string is taken for an
// overlapping copy.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
TEST(PageBinding, ARenameIsFollowedByThePage) {
    TEditSession session;
    TPageBinding pages;
    session.Open(kFile, "");
    pages.ShowWeapon(session, "ALPHA");
    TWeaponPage page = pages.ShownWeaponPage();
    page[TRecordField::Name] = "OMEGA";
    EXPECT_EQ(pages.CommitWeapon(session, page), 0);
    EXPECT_EQ(pages.ShownLine(session, TEntryList::Weapon), 0);
    EXPECT_EQ(pages.ShownName(TEntryList::Weapon), "OMEGA");
    page[TRecordField::TargetRange] = "9";
    pages.CommitWeapon(session, page);
    EXPECT_EQ(BlankSeparatedField(session.Lines().Get(0), 4), "9");
}

// Found by random sessions: ALPHA renamed to a name an earlier entry has, undone, redone.
// The renamed line is then reached by no name, and ALPHA reaches the run's second line: the
// page must show that line, so that a tick or a value edit changes only what was asked.
TEST(PageBinding, AfterARedoThePageShowsTheEntryItsNameReachesNow) {
    const std::string bravo =
        "$ BRAVO INSTANT_HIT 1 2 3 4 5 G 7 8 9 10 11 1 13 14 15 16 17 18 19 20 21 22 0000";
    const std::string charlie =
        "$ CHARLIE INSTANT_HIT 1 2 3 4 5 G 7 8 9 10 11 1 13 14 15 16 17 18 19 20 21 22 0000";
    const std::string alpha =
        "$ ALPHA INSTANT_HIT 1 2 3 4 5 G 7 8 9 10 11 1 13 14 15 16 17 18 19 20 21 22 0000";
    const std::string renamed =
        "$ BRAVO INSTANT_HIT 1 2 3 4 5 G 7 8 9 10 11 1 13 14 15 16 17 18 19 20 21 22 0000";
    struct TCase {
        const char* What;
        std::string Second; // the run's second ALPHA
        bool Tick;          // tick flag 1, else set Target Range to 9
        std::string Expected;
    } const cases[] = {
        {"tick flag 1 on a general line",
         "$ ALPHA INSTANT_HIT 5 6 7 8 9 G 7 8 9 10 11 1 13 14 15 16 17 18 19 20 21 22 2000", true,
         "$ ALPHA INSTANT_HIT 5 6 7 8 9 G 7 8 9 10 11 1 13 14 15 16 17 18 19 20 21 22 3000"},
        {"target range on a melee line", "\xA3 ALPHA MELEE 5 6 7 8 9 G 7 200 x", false,
         "\xA3 ALPHA MELEE 9 6 7 8 9 G 7 200 x"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TEditSession session;
        TPageBinding pages;
        session.Open(bravo + "\n" + charlie + "\n" + alpha + "\n" + c.Second + "\nENDWEAPONDATA\n",
                     "");
        pages.ShowWeapon(session, "ALPHA");
        TWeaponPage page = pages.ShownWeaponPage();
        page[TRecordField::Name] = "BRAVO";
        ASSERT_EQ(pages.CommitWeapon(session, page), 2);
        pages.ShowChanged(session, session.Undo());
        pages.ShowChanged(session, session.Redo());

        ASSERT_EQ(pages.ShownLine(session, TEntryList::Weapon), 3);
        EXPECT_EQ(pages.ShownWeaponPage(), ReadWeaponPage(c.Second));
        page = pages.ShownWeaponPage();
        if (c.Tick)
            page.Flags[0] = true;
        else
            page[TRecordField::TargetRange] = "9";
        EXPECT_EQ(pages.CommitWeapon(session, page), 3);
        EXPECT_EQ(session.Lines().Lines(),
                  (std::vector<std::string>{bravo, charlie, renamed, c.Expected, "ENDWEAPONDATA"}));
    }
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// A step of several lines (a patch: the weapon and its gun-aiming entry) undone and redone:
// the page of the first changed line is shown anew, and so is the other page, whose line the
// step changed too, so that its next commit keeps what the step wrote.
TEST(PageBinding, AStepOfSeveralLinesShowsBothPagesAnew) {
    TEditSession session;
    TPageBinding pages;
    session.Open(kFile, "");
    pages.ShowWeapon(session, "ALPHA");
    pages.ShowGunAim(session, "ALPHA");
    const std::string weapon = session.Lines().Get(0);
    const std::string patched = "% ALPHA 1 2 3 4 5 6 7 9";
    ASSERT_TRUE(session.Commit(
        {{{0, {weapon}, {weapon + "0"}}, {1, {"% ALPHA 1 2 3 4 5 6 7 8"}, {patched}}}}));
    pages.ShowChanged(session, session.Undo());
    const TPageBinding::TShownAnew anew = pages.ShowChanged(session, session.Redo());
    EXPECT_TRUE(anew.Weapon);
    EXPECT_TRUE(anew.GunAim);
    EXPECT_EQ(pages.ShownGunAimPage(), ReadGunAimPage(patched));
    TGunAimPage page = pages.ShownGunAimPage();
    page[1] = "7.5"; // aim x
    EXPECT_EQ(pages.CommitGunAim(session, page), 1);
    EXPECT_EQ(session.Lines().Get(1), "% ALPHA 7.5 2 3 4 5 6 7 9");
}

// A step that removes the shown entry's line, redone: the page is told its entry is gone,
// and a commit of it writes nothing.
TEST(PageBinding, APageWhoseEntryIsGoneWritesNothing) {
    TEditSession session;
    TPageBinding pages;
    session.Open(kFile, "");
    pages.ShowGunAim(session, "ALPHA");
    ASSERT_TRUE(session.Commit({{{1, {"% ALPHA 1 2 3 4 5 6 7 8"}, {}}}}));
    pages.ShowChanged(session, session.Undo());
    EXPECT_EQ(pages.ShownLine(session, TEntryList::GunAiming), 1);
    pages.ShowChanged(session, session.Redo());
    EXPECT_EQ(pages.ShownLine(session, TEntryList::GunAiming), -1);
    EXPECT_EQ(pages.ShownGunAimPage(), TGunAimPage{});
    TGunAimPage page = pages.ShownGunAimPage();
    page[1] = "7.5";
    EXPECT_EQ(pages.CommitGunAim(session, page), -1);
    EXPECT_EQ(session.Done(), 1);
}

// A line changed behind the page's back (the owner did not show it anew): the commit is
// refused rather than written over the line with values the page never showed.
TEST(PageBinding, ACommitOfAPageNotShownAnewIsRefused) {
    TEditSession session;
    TPageBinding pages;
    session.Open(kFile, "");
    pages.ShowWeapon(session, "ALPHA");
    TWeaponPage page = pages.ShownWeaponPage();
    page[TRecordField::TargetRange] = "9";
    ASSERT_TRUE(session.Replace(0, "$ ALPHA MELEE 1 2 3 4 5 6 7 100 8"));
    EXPECT_THROW(pages.CommitWeapon(session, page), std::logic_error);
    EXPECT_EQ(session.Lines().Get(0), "$ ALPHA MELEE 1 2 3 4 5 6 7 100 8");
    EXPECT_EQ(session.Done(), 1);
}
} // namespace

namespace {
// Found by the session fuzzer: a line whose name is control bytes alone lists as "", which
// reaches no line; a step there leaves the weapon page on the entry it shows.
TEST(PageBinding, AStepOnALineNoNameReachesLeavesThePageWhereItWas) {
    TEditSession session;
    TPageBinding pages;
    session.Open("$ ALPHA USE 1 2\n$ \x01 USE 1\nENDWEAPONDATA\n", "");
    pages.ShowWeapon(session, "ALPHA");
    ASSERT_TRUE(session.Replace(1, "$ \x01 USE 2"));
    EXPECT_FALSE(pages.ShowChanged(session, 1).Weapon);
    EXPECT_EQ(pages.ShownName(TEntryList::Weapon), "ALPHA");
    EXPECT_EQ(pages.ShownLine(session, TEntryList::Weapon), 0);
    pages.ShowChanged(session, session.Undo());
    EXPECT_EQ(pages.ShownName(TEntryList::Weapon), "ALPHA");
}
} // namespace

namespace {
const std::string kAlpha =
    "$ ALPHA INSTANT_HIT 1 2 3 4 5 G 7 8 9 10 11 1 13 14 15 16 17 18 19 20 21 22 1000";

// What the weapon boxes hold, taken as the user left them: each case starts from what the
// boxes showed for kAlpha and changes some.
struct TBoxesCase {
    const char* What;
    void (*Edit)(TWeaponPage& Boxes);
    std::string Expected; // kAlpha when nothing is to be written
};

const TBoxesCase kBoxesCases[] = {
    {"boxes as shown write nothing", [](TWeaponPage&) {}, kAlpha},
    {"a skill typed by name is written as its code",
     [](TWeaponPage& Boxes) { Boxes[TRecordField::SkillLevel] = "PRO"; },
     "$ ALPHA INSTANT_HIT 1 2 3 4 5 G 7 8 9 10 11 2 13 14 15 16 17 18 19 20 21 22 1000"},
    {"a typed value goes where its box is, the others keep their bytes",
     [](TWeaponPage& Boxes) { Boxes[TRecordField::TargetRange] = "9.5"; },
     "$ ALPHA INSTANT_HIT 9.5 2 3 4 5 G 7 8 9 10 11 1 13 14 15 16 17 18 19 20 21 22 1000"},
    {"boxes the layout lacks take nothing",
     [](TWeaponPage& Boxes) {
         Boxes[TRecordField::Speed] = "77";
         Boxes.Flags[14] = true; // the fifth group: this layout has four
     },
     kAlpha},
};

TEST(EntryBinding, ACommitOfTheBoxesWritesWhatTheUserChanged) {
    for (const TBoxesCase& c : kBoxesCases) {
        SCOPED_TRACE(c.What);
        TEditSession session;
        TWeaponBinding binding;
        session.Open(kAlpha + "\r\nENDWEAPONDATA\r\n", "");
        binding.Show(session, "ALPHA");
        EXPECT_EQ(binding.Shown().Boxes[TRecordField::SkillLevel], "STD");
        TWeaponPage boxes = binding.Shown().Boxes;
        c.Edit(boxes);
        EXPECT_EQ(binding.CommitBoxes(session, boxes), 0);
        EXPECT_EQ(session.Lines().Get(0), c.Expected);
        EXPECT_EQ(session.Done(), c.Expected == kAlpha ? 0 : 1);
        // The page shows the boxes as committed (those the layout lacks as they were): the
        // same boxes again are no change.
        if (c.Expected != kAlpha)
            EXPECT_EQ(binding.Shown().Boxes, boxes);
        else
            EXPECT_EQ(binding.Shown().Boxes[TRecordField::Speed], "");
        EXPECT_EQ(binding.CommitBoxes(session, boxes), 0);
        EXPECT_EQ(session.Done(), c.Expected == kAlpha ? 0 : 1);
    }
}

// A skill level stored as its name, and shown as it is, stays the name while its box is left
// alone; a box typed over is written as typed.
TEST(EntryBinding, AnUntouchedBoxKeepsTheStoredBytes) {
    TEditSession session;
    TWeaponBinding weapon;
    TGunAimBinding gunAim;
    session.Open("$ BETA PROJECTILE 1 2 3 4 5 G 7 8 9 10 11 pro 13 14 15 16 17 18 19 20 21 22 "
                 "00000 1 2 3 4\n% BETA 1 2 3 4 5 6 7 8\nENDWEAPONDATA\n",
                 "");
    weapon.Show(session, "BETA");
    gunAim.Show(session, "BETA");
    TWeaponPage boxes = weapon.Shown().Boxes;
    boxes[TRecordField::Spread] = "4.5";
    EXPECT_EQ(weapon.CommitBoxes(session, boxes), 0);
    EXPECT_EQ(session.Lines().Get(0), "$ BETA PROJECTILE 1 2 3 4 5 G 7 8 9 10 11 pro 13 14 15 16 "
                                      "17 18 19 20 21 22 00000 1 2 3 4.5");
    TGunAimPage aim = gunAim.Shown().Boxes;
    aim[2] = "-3";
    EXPECT_EQ(gunAim.CommitBoxes(session, aim), 1);
    EXPECT_EQ(session.Lines().Get(1), "% BETA 1 -3 3 4 5 6 7 8");
}

// Another step changed the shown line: the page is stale until it is shown anew.
TEST(EntryBinding, APageWhoseLineChangedIsStaleUntilShownAnew) {
    TEditSession session;
    TWeaponBinding binding;
    session.Open(kAlpha + "\nENDWEAPONDATA\n", "");
    EXPECT_FALSE(binding.Stale(session));
    binding.Show(session, "ALPHA");
    EXPECT_FALSE(binding.Stale(session));
    ASSERT_TRUE(session.Replace(0, "$ ALPHA USE 1 2"));
    EXPECT_TRUE(binding.Stale(session));
    EXPECT_THROW(binding.CommitBoxes(session, binding.Shown().Boxes), std::logic_error);
    EXPECT_TRUE(binding.ShowChanged(session, 0));
    EXPECT_FALSE(binding.Stale(session));
    EXPECT_EQ(binding.Shown().Boxes[TRecordField::FireType], "USE");
}

// The fire type changed to melee and back, committed each time: the fields melee has no
// place for keep their bytes through it, as the boxes that held them kept them.
TEST(EntryBinding, FieldsAnotherLayoutLacksSurviveItsRoundTrip) {
    const std::string projectile = "$ PROJ PROJECTILE p4 p5 p6 p7 p8 p9 p10 p11 p12 p13 p14 1 p16 "
                                   "p17 p18 p19 p20 p21 p22 p23 p24 p25 12345 p27 p28 p29 p30";
    TEditSession session;
    TWeaponBinding binding;
    session.Open(projectile + "\nENDWEAPONDATA\n", "");
    binding.Show(session, "PROJ");
    const TWeaponPage shown = binding.Shown().Boxes;
    // As the pages hold them: boxes whose fields melee lacks are emptied and take nothing.
    TWeaponPage melee = shown;
    melee[TRecordField::FireType] = "MELEE";
    const TRecordLayout& layout = WeaponLayoutFor("MELEE");
    for (std::size_t slot = 0; slot < melee.Slots.size(); ++slot)
        if (!WeaponSlotCarried(static_cast<int>(slot), layout))
            melee.Slots[slot].clear();
    for (std::size_t flag = 0; flag < melee.Flags.size(); ++flag)
        if (!FlagCarried(static_cast<int>(flag), layout))
            melee.Flags[flag] = false;
    ASSERT_EQ(binding.CommitBoxes(session, melee), 0);
    EXPECT_EQ(session.Lines().Get(0), "\xA3 PROJ MELEE p4 p5 p6 p7 p8 p9 p10 123 p11");
    // Back: the boxes show again what they held.
    ASSERT_EQ(binding.CommitBoxes(session, shown), 0);
    EXPECT_EQ(session.Lines().Get(0), projectile);
}
} // namespace
