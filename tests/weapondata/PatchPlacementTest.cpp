// Where a patch's steps land: added lines that repeat lines already there, runs that moved
// under the patch, and steps that could not be carried anywhere. Each file is written out
// by hand.
#include "EntryDiff.h"
#include "LinesFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using TLines = std::vector<std::string>;

using kvtest::Lines;

using kvtest::Messages;

const std::string kNailgun = "$ NAILGUN INSTANT_HIT 20.0 30.0 102 -1 1 2 12 25 0.1 0.05 0.2 2 "
                             "100 1.0 1.2 10 20 15 30 40 35 500 1A03";
const std::string kPistol = "$ PISTOL INSTANT_HIT 30.0 35.0 303 -1 4 8 12 9 0.4 0.5 0.6 1 50 "
                            "1.0 1.0 11 21 16 31 41 36 500 3E21";
const std::string kBlower = "$ BLOWER AREA_EFFECT 5.0 6.0 120 -1 5 3 1 1 0.0 0.0 0.0 0 10 1.0 "
                            "1.0 1 2 3 4 5 6 100 0000";

// A mod that adds lines with the bytes of lines the file has: each is added where the mod
// put it, and a second run finds it made.
TEST(PatchPlacement, AddedLinesThatRepeatOthersAreAdded) {
    struct TCase {
        const char* Name;
        TLines Base, Mod;
    } const cases[] = {
        {"an entry copied right below itself (a run of two)",
         {"# base", kNailgun, kPistol, "ENDWEAPONDATA"},
         {"# base", kNailgun, kNailgun, kPistol, "ENDWEAPONDATA"}},
        {"a comment and a copy of an entry further down",
         {"# base", kNailgun, kPistol, "ENDWEAPONDATA"},
         {"# base", kNailgun, kPistol, "# a second nailgun", kNailgun, "ENDWEAPONDATA"}},
        {"a copy of an entry and a changed one",
         {"# base", kNailgun, kPistol, "ENDWEAPONDATA"},
         {"# base", kNailgun, kPistol + " 7", kNailgun, "ENDWEAPONDATA"}},
        {"an empty line beside an empty line",
         {"# base", "", kNailgun, "", "ENDWEAPONDATA"},
         {"# base", "", "", kNailgun, "", "ENDWEAPONDATA"}},
        {"a comment repeated twice after itself",
         {"# base", "# note", kNailgun, "ENDWEAPONDATA"},
         {"# base", "# note", "# note", "# note", kNailgun, "ENDWEAPONDATA"}},
        {"one of two equal comments removed",
         {"# base", "# note", "# note", kNailgun, "ENDWEAPONDATA"},
         {"# base", "# note", kNailgun, "ENDWEAPONDATA"}},
        {"a block added twice, with only changed entries beside it (a nameless one renamed)",
         {"# base", "$", kPistol, "ENDWEAPONDATA"},
         {"# base", "", kNailgun, kPistol + " 7", "", "", kNailgun, kPistol + " 7",
          "ENDWEAPONDATA"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TEntryDiff patch = DiffLineLists(Lines(c.Base), Lines(c.Mod));
        LineList lines = Lines(c.Base);
        EXPECT_EQ(Messages(ApplyEntryDiff(lines, patch, false)), "");
        EXPECT_EQ(lines.Lines(), c.Mod);
        EXPECT_EQ(Messages(ApplyEntryDiff(lines, patch, false)), "");
        EXPECT_EQ(lines.Lines(), c.Mod) << "carried again";
    }
}

// An entry this file already has, with the same name and bytes, is not added again; added
// with other lines, it is a conflict rather than the other lines going missing.
TEST(PatchPlacement, AnEntryAlreadyHereIsNotAddedTwice) {
    const TLines base{"# base", kNailgun, kPistol, "ENDWEAPONDATA"};
    const TLines mine{"# base", kBlower, kNailgun, kPistol, "ENDWEAPONDATA"};

    const TLines alone{"# base", kNailgun, kPistol, kBlower, "ENDWEAPONDATA"};
    LineList lines = Lines(mine);
    EXPECT_EQ(Messages(ApplyEntryDiff(lines, DiffLineLists(Lines(base), Lines(alone)), false)), "");
    EXPECT_EQ(lines.Lines(), mine);

    const TLines withComment{"# base", kNailgun, kPistol, "# the blower", kBlower, "ENDWEAPONDATA"};
    const std::vector<TPatchConflict> conflicts =
        ApplyEntryDiff(lines, DiffLineLists(Lines(base), Lines(withComment)), true);
    ASSERT_EQ(conflicts.size(), 1u) << Messages(conflicts);
    EXPECT_NE(conflicts.front().Message.find("# the blower"), std::string::npos)
        << conflicts.front().Message;
    EXPECT_NE(conflicts.front().Message.find("line 2"), std::string::npos)
        << conflicts.front().Message;
    EXPECT_EQ(lines.Lines(), mine);
}

// The new version put a PISTOL at the top of a run of two equal PISTOL lines, both of which
// the mod changed: neither change may land on a line of the run, forced or not.
TEST(PatchPlacement, AMovedRunKeepsItsLinesFromEveryChange) {
    const std::string pistolTop = "$ PISTOL INSTANT_HIT 30.0 35.0 303 -1 4 8 12 40 0.4 0.5 0.6 1 "
                                  "50 1.0 1.0 11 21 16 31 41 36 500 3E21";
    const TLines base{"# base", kNailgun, kPistol, kPistol, "ENDWEAPONDATA"};
    const TLines mod{"# base", kNailgun,
                     "$ PISTOL INSTANT_HIT 30.0 35.0 303 -1 4 8 12 9 0.4 0.5 0.6 1 50 1.1 1.0 11 "
                     "21 16 31 41 36 500 3E21",
                     "$ PISTOL INSTANT_HIT 30.0 35.0 303 -1 4 8 12 9 0.4 0.5 0.6 1 50 1.2 1.0 11 "
                     "21 16 31 41 36 500 3E21",
                     "ENDWEAPONDATA"};
    const TLines next{"# base", kNailgun, pistolTop, kPistol, kPistol, "ENDWEAPONDATA"};
    const TEntryDiff patch = DiffLineLists(Lines(base), Lines(mod));
    ASSERT_EQ(patch.Changed.size(), 2u);
    for (const bool force : {false, true}) {
        SCOPED_TRACE(force ? "forced" : "not forced");
        LineList lines = Lines(next);
        const std::vector<TPatchConflict> conflicts = ApplyEntryDiff(lines, patch, force);
        ASSERT_EQ(conflicts.size(), 2u) << Messages(conflicts);
        EXPECT_NE(conflicts[0].Message.find("PISTOL accuracy"), std::string::npos)
            << conflicts[0].Message;
        EXPECT_NE(conflicts[1].Message.find("PISTOL[1] accuracy"), std::string::npos)
            << conflicts[1].Message;
        EXPECT_EQ(lines.Lines(), next);
    }
}

// Steps that name nothing to change are a bad patch, whatever the file: refused before
// anything is changed, never looked for.
TEST(PatchPlacement, StepsThatChangeNothingAreRefused) {
    const TLines file{"# base", kNailgun, "ENDWEAPONDATA"};
    TEntryDiff emptyHunk;
    emptyHunk.Hunks.push_back(
        {1, TDiffLine{"# not in the file", std::nullopt, 0}, std::nullopt, true, {}, {}});
    TEntryDiff noField;
    noField.Changed.push_back(
        {TEntryKey{TEntryList::Weapon, "NAILGUN", 1}, 1, 1, {}, false, kNailgun, "", {}});
    // With a step that could be carried beside it.
    for (TEntryDiff* bad : {&emptyHunk, &noField}) {
        bad->Hunks.insert(bad->Hunks.begin(), {0,
                                               std::nullopt,
                                               TDiffLine{"# base", std::nullopt, 1},
                                               true,
                                               {},
                                               {TDiffLine{"# added", std::nullopt, 0}}});
        for (const bool force : {false, true}) {
            LineList lines = Lines(file);
            EXPECT_THROW(ApplyEntryDiff(lines, *bad, force), EPatchValue);
            EXPECT_EQ(lines.Lines(), file);
        }
    }
}

// A step given twice, or steps out of the old file's order, would be carried twice or
// looked for in the wrong place: a bad patch, refused before anything is changed.
TEST(PatchPlacement, RepeatedOrReorderedStepsAreRefused) {
    const TLines base{"# base", kNailgun, "# middle", kPistol, "ENDWEAPONDATA"};
    const TLines mod{"# base", "# added", kNailgun, "# middle", kPistol, kBlower, "ENDWEAPONDATA"};
    const TEntryDiff patch = DiffLineLists(Lines(base), Lines(mod));
    ASSERT_EQ(patch.Hunks.size(), 2u);
    TEntryDiff repeated = patch;
    repeated.Hunks.push_back(patch.Hunks[1]);
    TEntryDiff reordered = patch;
    std::swap(reordered.Hunks[0], reordered.Hunks[1]);
    for (const TEntryDiff* bad : {&repeated, &reordered}) {
        for (const bool force : {false, true}) {
            LineList lines = Lines(base);
            EXPECT_THROW(ApplyEntryDiff(lines, *bad, force), EPatchValue);
            EXPECT_EQ(lines.Lines(), base);
        }
    }
    LineList lines = Lines(base);
    EXPECT_TRUE(ApplyEntryDiff(lines, patch, false).empty());
    EXPECT_EQ(lines.Lines(), mod);
}
} // namespace
