// The three-way merge on files written out by hand: each case gives BASE, MINE and THEIRS
// and the lines the merge must give, or the conflicts it must name.
#include "EntryMerge.h"
#include "FieldEdit.h"
#include "LinesFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using TLines = std::vector<std::string>;

using kvtest::Lines;

// A general-layout weapon line: damage is field 11, accuracy field 17.
std::string Gun(const std::string& Name, const std::string& Damage = "9",
                const std::string& Accuracy = "1.0") {
    // Fields are counted from 1 with the leading "$" as field 1, so the name is field 2 and
    // INSTANT_HIT field 3. The table rows that spell out a "% PISTOL" or "$ RIFLE" line by hand
    // repeat these fixed values and the defaults 9 and 1.0; a change here has to be made there
    // too, or those rows show changes they don't mean.
    return "$ " + Name + " INSTANT_HIT 30.0 35.0 303 -1 4 8 12 " + Damage + " 0.4 0.5 0.6 1 50 " +
           Accuracy + " 1.0 11 21 16 31 41 36 500 3E21";
}
// Only the first value after the name can be varied. That is enough for the aiming-list case,
// where one side moves PISTOL to that list while the other sets RIFLE from 0.5 to 0.9.
std::string Aim(const std::string& Name, const std::string& AimX = "0.5") {
    return "% " + Name + " " + AimX + " 0.2 0.3 0.4 5 6 7 8";
}

// The lists have to live as long as the result is read, so the two are kept in one object and
// passed around together.
struct TMerged {
    TMergeResult Result;
    LineList Base, Mine, Theirs; // the result looks into them
};

// The object is made on the heap so that the lists keep their addresses when it is handed to the
// test. Returned by value, the lists could be moved to another place after the result had begun to
// refer to them.
std::unique_ptr<TMerged> Merged(const TLines& Base, const TLines& Mine, const TLines& Theirs) {
    auto merged = std::make_unique<TMerged>();
    merged->Base = Lines(Base);
    merged->Mine = Lines(Mine);
    merged->Theirs = Lines(Theirs);
    // The merge comes last because the result refers to these very lists: assigning to one of them
    // afterwards would change or free the lines under it.
    merged->Result = MergeLineLists(merged->Base, merged->Mine, merged->Theirs);
    return merged;
}

// Gathers the conflicts in chunk order, so the first element is the first conflict of the file.
// They are copies: a conflict settled later is not marked so here, and a test that settles has to
// read the chunks again.
std::vector<TMergeConflict> ConflictsOf(const TMergeResult& Result) {
    std::vector<TMergeConflict> conflicts;
    for (const TMergeChunk& chunk : Result.Chunks())
        conflicts.insert(conflicts.end(), chunk.Conflicts.begin(), chunk.Conflicts.end());
    return conflicts;
}

// There is a single expected list because a merge without conflicts may not depend on which side
// is called mine. In the first run case one side drops the KNIFE with damage 1 and the other the
// one with damage 3. Each removal renumbers the members after it, yet 2 and 4 must be what is
// left; matching members by their number alone would pair the wrong lines.
struct TCleanCase {
    const char* Name;
    TLines Base, Mine, Theirs, Expected;
};

// The edits users make on one side, a change of the same entries on the other: every
// change of both is in the result, and so it is with the sides swapped.
const TCleanCase kClean[] = {
    {"two fields of one line, one on each side",
     {Gun("RIFLE"), "ENDWEAPONDATA"},
     {Gun("RIFLE", "20"), "ENDWEAPONDATA"},
     {Gun("RIFLE", "9", "2.5"), "ENDWEAPONDATA"},
     {Gun("RIFLE", "20", "2.5"), "ENDWEAPONDATA"}},
    {"the same change on both sides, once",
     {"# top", Gun("RIFLE"), "ENDWEAPONDATA"},
     {"# top", Gun("RIFLE", "20"), "ENDWEAPONDATA"},
     {"# top", Gun("RIFLE", "20"), "ENDWEAPONDATA"},
     {"# top", Gun("RIFLE", "20"), "ENDWEAPONDATA"}},
    {"a run renumbered: its first member removed here, its third there",
     {Gun("KNIFE", "1"), Gun("KNIFE", "2"), Gun("KNIFE", "3"), Gun("KNIFE", "4"), "ENDWEAPONDATA"},
     {Gun("KNIFE", "2"), Gun("KNIFE", "3"), Gun("KNIFE", "4"), "ENDWEAPONDATA"},
     {Gun("KNIFE", "1"), Gun("KNIFE", "2"), Gun("KNIFE", "4"), "ENDWEAPONDATA"},
     {Gun("KNIFE", "2"), Gun("KNIFE", "4"), "ENDWEAPONDATA"}},
    {"a run renumbered by a blank line inside it, a member changed on the other side",
     {Gun("KNIFE", "1"), Gun("KNIFE", "2"), Gun("KNIFE", "3"), "ENDWEAPONDATA"},
     {Gun("KNIFE", "1"), "", Gun("KNIFE", "2"), Gun("KNIFE", "3"), "ENDWEAPONDATA"},
     {Gun("KNIFE", "1"), Gun("KNIFE", "2", "1.5"), Gun("KNIFE", "3"), "ENDWEAPONDATA"},
     {Gun("KNIFE", "1"), "", Gun("KNIFE", "2", "1.5"), Gun("KNIFE", "3"), "ENDWEAPONDATA"}},
    {"a run member changed, its first member removed on the other side",
     {Gun("KNIFE", "1"), Gun("KNIFE", "2"), Gun("KNIFE", "3"), "ENDWEAPONDATA"},
     {Gun("KNIFE", "2"), Gun("KNIFE", "3"), "ENDWEAPONDATA"},
     {Gun("KNIFE", "1"), Gun("KNIFE", "2", "1.5"), Gun("KNIFE", "3"), "ENDWEAPONDATA"},
     {Gun("KNIFE", "2", "1.5"), Gun("KNIFE", "3"), "ENDWEAPONDATA"}},
    {"renamed on one side, changed on the other",
     {Gun("PISTOL"), Gun("RIFLE"), "ENDWEAPONDATA"},
     {Gun("SIDEARM"), Gun("RIFLE"), "ENDWEAPONDATA"},
     {Gun("PISTOL", "12"), Gun("RIFLE"), "ENDWEAPONDATA"},
     {Gun("SIDEARM", "12"), Gun("RIFLE"), "ENDWEAPONDATA"}},
    {"moved down the list on one side, changed on the other",
     {Gun("PISTOL"), Gun("RIFLE"), Gun("SHOTGUN"), "ENDWEAPONDATA"},
     {Gun("RIFLE"), Gun("SHOTGUN"), Gun("PISTOL"), "ENDWEAPONDATA"},
     {Gun("PISTOL", "12"), Gun("RIFLE"), Gun("SHOTGUN", "30"), "ENDWEAPONDATA"},
     {Gun("RIFLE"), Gun("SHOTGUN", "30"), Gun("PISTOL", "12"), "ENDWEAPONDATA"}},
    {"two entries swapped on one side, both changed on the other",
     {Gun("PISTOL"), Gun("RIFLE"), "ENDWEAPONDATA"},
     {Gun("RIFLE"), Gun("PISTOL"), "ENDWEAPONDATA"},
     {Gun("PISTOL", "12"), Gun("RIFLE", "13"), "ENDWEAPONDATA"},
     {Gun("RIFLE", "13"), Gun("PISTOL", "12"), "ENDWEAPONDATA"}},
    {"commented out on one side, a comment added elsewhere on the other",
     {"# guns", Gun("PISTOL"), Gun("RIFLE"), "ENDWEAPONDATA"},
     {"# guns", "# " + Gun("PISTOL"), Gun("RIFLE"), "ENDWEAPONDATA"},
     {"# guns", Gun("PISTOL"), Gun("RIFLE"), "ENDWEAPONDATA", "notes after the end"},
     {"# guns", "# " + Gun("PISTOL"), Gun("RIFLE"), "ENDWEAPONDATA", "notes after the end"}},
    {"uncommented on one side, its neighbour changed on the other",
     {"#" + Gun("PISTOL"), Gun("RIFLE"), "ENDWEAPONDATA"},
     {Gun("PISTOL"), Gun("RIFLE"), "ENDWEAPONDATA"},
     {"#" + Gun("PISTOL"), Gun("RIFLE", "13"), "ENDWEAPONDATA"},
     {Gun("PISTOL"), Gun("RIFLE", "13"), "ENDWEAPONDATA"}},
    {"moved to the gun-aiming list on one side, a field of it changed by number on neither",
     {Gun("PISTOL"), Aim("RIFLE"), "ENDWEAPONDATA"},
     {"% PISTOL INSTANT_HIT 30.0 35.0 303 -1 4 8 12 9 0.4 0.5 0.6 1 50 1.0 1.0 11 21 16 31 41 36 "
      "500 3E21",
      Aim("RIFLE"), "ENDWEAPONDATA"},
     {Gun("PISTOL"), Aim("RIFLE", "0.9"), "ENDWEAPONDATA"},
     {"% PISTOL INSTANT_HIT 30.0 35.0 303 -1 4 8 12 9 0.4 0.5 0.6 1 50 1.0 1.0 11 21 16 31 41 36 "
      "500 3E21",
      Aim("RIFLE", "0.9"), "ENDWEAPONDATA"}},
    {"the end marker moved up on one side, the entry now below it changed on the other",
     {Gun("PISTOL"), Gun("RIFLE"), "ENDWEAPONDATA"},
     {Gun("PISTOL"), "ENDWEAPONDATA", Gun("RIFLE")},
     {Gun("PISTOL"), Gun("RIFLE", "13"), "ENDWEAPONDATA"},
     {Gun("PISTOL"), "ENDWEAPONDATA", Gun("RIFLE", "13")}},
    {"a fire type of another layout on one side, a field both layouts have on the other",
     {Gun("RIFLE"), "ENDWEAPONDATA"},
     {"\xA3 RIFLE MELEE 30.0 35.0 303 -1 4 1 2 120 7", "ENDWEAPONDATA"},
     {"$ RIFLE INSTANT_HIT 30.0 99.0 303 -1 4 8 12 9 0.4 0.5 0.6 1 50 1.0 1.0 11 21 16 31 41 36 "
      "500 3E21",
      "ENDWEAPONDATA"},
     {"\xA3 RIFLE MELEE 30.0 99.0 303 -1 4 1 2 120 7", "ENDWEAPONDATA"}},
    {"a respaced line: the merged line is written as an edit writes it",
     {"$  RIFLE  INSTANT_HIT 30.0 35.0 303 -1 4 8 12 9", "ENDWEAPONDATA"},
     {"$  RIFLE  INSTANT_HIT 30.0 35.0 303 -1 4 8 12 20", "ENDWEAPONDATA"},
     {"$\tRIFLE  INSTANT_HIT 31.0 35.0 303 -1 4 8 12 9", "ENDWEAPONDATA"},
     {"$ RIFLE INSTANT_HIT 31.0 35.0 303 -1 4 8 12 20", "ENDWEAPONDATA"}},
};

TEST(EntryMerge, EveryChangeOfBothSidesIsInTheResult) {
    for (const TCleanCase& c : kClean) {
        // The second pass hands over the same two edited lists in the other order and expects the
        // same lines, so a rule that favours one side shows up here.
        for (const bool swapped : {false, true}) {
            SCOPED_TRACE(std::string(c.Name) + (swapped ? ", sides swapped" : ""));
            const auto merged =
                Merged(c.Base, swapped ? c.Theirs : c.Mine, swapped ? c.Mine : c.Theirs);
            // A conflict is reported without ending the test, so each one of the case is listed
            // and the resulting lines are still compared below.
            for (const TMergeConflict& conflict : ConflictsOf(merged->Result)) {
                ADD_FAILURE() << "conflict of kind " << static_cast<int>(conflict.Kind) << ": "
                              << conflict.Mine << " / " << conflict.Theirs;
            }
            // Both preferences are asked for, since a preference may only matter where there is a
            // conflict. The comparison is of whole lines, blanks included: in the respaced case
            // the inputs have double blanks or a tab, and the merged line has to have single
            // blanks.
            EXPECT_EQ(merged->Result.Lines(TMergeSide::Mine), c.Expected);
            EXPECT_EQ(merged->Result.Lines(TMergeSide::Theirs), c.Expected);
        }
    }
}

// A field both sides changed to different values: one conflict that names the entry and
// the field with its three values, the sides holding every other change.
TEST(EntryMerge, AFieldChangedTwoWaysIsAConflictWithItsThreeValues) {
    // The third list is theirs, although its first line reads "# mine". Mine changes damage from 9
    // to 20 and accuracy from 1.0 to 2.5; theirs changes the top comment and sets damage to 30.
    // Only damage is changed by both.
    const auto merged = Merged({"# top", Gun("RIFLE"), "ENDWEAPONDATA"},
                               {"# top", Gun("RIFLE", "20", "2.5"), "ENDWEAPONDATA"},
                               {"# mine", Gun("RIFLE", "30"), "ENDWEAPONDATA"});
    const std::vector<TMergeConflict> conflicts = ConflictsOf(merged->Result);
    // Has to stop the test on failure, because front() on an empty vector is undefined. The same
    // holds for the two ASSERT_TRUE checks before the entry and the field are dereferenced.
    ASSERT_EQ(conflicts.size(), 1u);
    const TMergeConflict& conflict = conflicts.front();
    EXPECT_EQ(conflict.Kind, TMergeConflictKind::Field);
    ASSERT_TRUE(conflict.MineEntry);
    EXPECT_EQ(conflict.MineEntry->Name, "RIFLE");
    ASSERT_TRUE(conflict.Field);
    EXPECT_EQ(FieldRefName(*conflict.Field), "damage");
    // The values are the text of the fields, not numbers: "9" and "9.0" would differ.
    EXPECT_EQ(conflict.Base, "9");
    EXPECT_EQ(conflict.Mine, "20");
    EXPECT_EQ(conflict.Theirs, "30");
    EXPECT_EQ(conflict.BaseLine, 1);
    EXPECT_EQ(conflict.MineLine, 1);
    EXPECT_EQ(conflict.TheirsLine, 1);
    const TMergeChunk* chunk = nullptr;
    for (const TMergeChunk& c : merged->Result.Chunks())
        if (c.IsConflict())
            chunk = &c;
    ASSERT_NE(chunk, nullptr);
    // The views point into temporary strings that last only until this comparison is done, so the
    // expected vector can't be moved into a variable of its own.
    EXPECT_EQ(chunk->Mine, (std::vector<std::string_view>{Gun("RIFLE", "20", "2.5")}));
    // Accuracy is 2.5 here although their file has 1.0: a change that meets no other is put into
    // both sides of the chunk, which then differ in damage alone.
    EXPECT_EQ(chunk->Theirs, (std::vector<std::string_view>{Gun("RIFLE", "30", "2.5")}));
    EXPECT_EQ(merged->Result.Lines(TMergeSide::Mine),
              (TLines{"# mine", Gun("RIFLE", "20", "2.5"), "ENDWEAPONDATA"}));
    EXPECT_EQ(merged->Result.Lines(TMergeSide::Theirs),
              (TLines{"# mine", Gun("RIFLE", "30", "2.5"), "ENDWEAPONDATA"}));
}

TEST(EntryMerge, AFieldConflictIsSettledWithTheValueGiven) {
    // One line with two conflicts: damage 9 became 20 and 30, accuracy 1.0 became 2.5 and 1.5.
    auto merged =
        Merged({Gun("RIFLE"), "ENDWEAPONDATA"}, {Gun("RIFLE", "20", "2.5"), "ENDWEAPONDATA"},
               {Gun("RIFLE", "30", "1.5"), "ENDWEAPONDATA"});
    // Also guards the search below, which has no end check and needs a chunk in conflict to stop
    // at.
    ASSERT_EQ(merged->Result.ConflictCount(), 2u);
    std::size_t chunk = 0;
    while (!merged->Result.Chunks()[chunk].IsConflict())
        ++chunk;
    // Refused: a value kvw set refuses, with nothing settled.
    EXPECT_THROW(merged->Result.SettleField(chunk, 0, "fast"), EFieldEdit);
    // Read from the result itself, to show that the refused value left the conflict open.
    EXPECT_FALSE(merged->Result.Chunks()[chunk].Conflicts[0].Settled);
    // 25 is neither side's value. Afterwards both preferences give damage 25, while accuracy,
    // still open, stays 2.5 for mine and 1.5 for theirs.
    merged->Result.SettleField(chunk, 0, "25");
    EXPECT_EQ(merged->Result.Lines(TMergeSide::Mine),
              (TLines{Gun("RIFLE", "25", "2.5"), "ENDWEAPONDATA"}));
    EXPECT_EQ(merged->Result.Lines(TMergeSide::Theirs),
              (TLines{Gun("RIFLE", "25", "1.5"), "ENDWEAPONDATA"}));
    // The second conflict keeps index 1 after the first is settled, so indexes may be held across
    // calls. The value is theirs, and the mine preference must now give it too.
    merged->Result.SettleField(chunk, 1, "1.5");
    EXPECT_EQ(merged->Result.Lines(TMergeSide::Mine),
              (TLines{Gun("RIFLE", "25", "1.5"), "ENDWEAPONDATA"}));
}

// Here the result depends on the preference, so there are two expected lists. In each row nothing
// but the conflict differs, so they equal the Mine and Theirs inputs.
struct TConflictCase {
    const char* Name;
    TLines Base, Mine, Theirs;
    TMergeConflictKind Kind;
    TLines PreferMine, PreferTheirs;
};

// Commenting an entry out counts as removing it, and a move against a removal is of kind Removed,
// not Moved. In the last row the sides change different lines, but with no unchanged line between
// them that is one conflict of kind Lines.
const TConflictCase kConflicts[] = {
    {"changed here, removed there",
     {"# top", Gun("PISTOL"), Gun("RIFLE"), "ENDWEAPONDATA"},
     {"# top", Gun("PISTOL", "12"), Gun("RIFLE"), "ENDWEAPONDATA"},
     {"# top", Gun("RIFLE"), "ENDWEAPONDATA"},
     TMergeConflictKind::Removed,
     {"# top", Gun("PISTOL", "12"), Gun("RIFLE"), "ENDWEAPONDATA"},
     {"# top", Gun("RIFLE"), "ENDWEAPONDATA"}},
    {"changed here, commented out there",
     {Gun("PISTOL"), Gun("RIFLE"), "ENDWEAPONDATA"},
     {Gun("PISTOL", "12"), Gun("RIFLE"), "ENDWEAPONDATA"},
     {"# " + Gun("PISTOL"), Gun("RIFLE"), "ENDWEAPONDATA"},
     TMergeConflictKind::Removed,
     {Gun("PISTOL", "12"), Gun("RIFLE"), "ENDWEAPONDATA"},
     {"# " + Gun("PISTOL"), Gun("RIFLE"), "ENDWEAPONDATA"}},
    {"moved here, removed there",
     {Gun("PISTOL"), Gun("RIFLE"), Gun("SHOTGUN"), "ENDWEAPONDATA"},
     {Gun("RIFLE"), Gun("SHOTGUN"), Gun("PISTOL"), "ENDWEAPONDATA"},
     {Gun("RIFLE"), Gun("SHOTGUN"), "ENDWEAPONDATA"},
     TMergeConflictKind::Removed,
     {Gun("RIFLE"), Gun("SHOTGUN"), Gun("PISTOL"), "ENDWEAPONDATA"},
     {Gun("RIFLE"), Gun("SHOTGUN"), "ENDWEAPONDATA"}},
    {"moved to two places",
     {Gun("PISTOL"), Gun("RIFLE"), Gun("SHOTGUN"), "ENDWEAPONDATA"},
     {Gun("RIFLE"), Gun("PISTOL"), Gun("SHOTGUN"), "ENDWEAPONDATA"},
     {Gun("RIFLE"), Gun("SHOTGUN"), Gun("PISTOL"), "ENDWEAPONDATA"},
     TMergeConflictKind::Moved,
     {Gun("RIFLE"), Gun("PISTOL"), Gun("SHOTGUN"), "ENDWEAPONDATA"},
     {Gun("RIFLE"), Gun("SHOTGUN"), Gun("PISTOL"), "ENDWEAPONDATA"}},
    {"two entries added at one place",
     {Gun("PISTOL"), "ENDWEAPONDATA"},
     {Gun("PISTOL"), Gun("RIFLE"), "ENDWEAPONDATA"},
     {Gun("PISTOL"), Gun("SHOTGUN"), "ENDWEAPONDATA"},
     TMergeConflictKind::Lines,
     {Gun("PISTOL"), Gun("RIFLE"), "ENDWEAPONDATA"},
     {Gun("PISTOL"), Gun("SHOTGUN"), "ENDWEAPONDATA"}},
    {"comments changed where they touch",
     {"# a", "# b", "ENDWEAPONDATA"},
     {"# A", "# b", "ENDWEAPONDATA"},
     {"# a", "# B", "ENDWEAPONDATA"},
     TMergeConflictKind::Lines,
     {"# A", "# b", "ENDWEAPONDATA"},
     {"# a", "# B", "ENDWEAPONDATA"}},
};

TEST(EntryMerge, ConflictsKeepEachSidesLinesWhicheverIsTaken) {
    for (const TConflictCase& c : kConflicts) {
        for (const bool swapped : {false, true}) {
            SCOPED_TRACE(std::string(c.Name) + (swapped ? ", sides swapped" : ""));
            const auto merged =
                Merged(c.Base, swapped ? c.Theirs : c.Mine, swapped ? c.Mine : c.Theirs);
            const std::vector<TMergeConflict> conflicts = ConflictsOf(merged->Result);
            ASSERT_FALSE(conflicts.empty());
            // Only the first conflict's kind is checked, and it must be the same with the sides
            // swapped.
            EXPECT_EQ(conflicts.front().Kind, c.Kind);
            // When swapped, the row's Mine list was passed in as theirs, so it has to be asked for
            // as theirs. In the first row that preference then gives PISTOL with damage 12.
            EXPECT_EQ(merged->Result.Lines(swapped ? TMergeSide::Theirs : TMergeSide::Mine),
                      c.PreferMine);
            EXPECT_EQ(merged->Result.Lines(swapped ? TMergeSide::Mine : TMergeSide::Theirs),
                      c.PreferTheirs);
        }
    }
}

// Entries two sides add at one place are a conflict that a load order settles by taking
// both, the first side's first.
TEST(EntryMerge, EntriesAddedAtOnePlaceCanBeSettledAsBoth) {
    // The same three lists as the row "two entries added at one place", so a chunk in conflict is
    // there for the search to find.
    auto merged =
        Merged({Gun("PISTOL"), "ENDWEAPONDATA"}, {Gun("PISTOL"), Gun("RIFLE"), "ENDWEAPONDATA"},
               {Gun("PISTOL"), Gun("SHOTGUN"), "ENDWEAPONDATA"});
    std::size_t chunk = 0;
    while (!merged->Result.Chunks()[chunk].IsConflict())
        ++chunk;
    // An empty base means that both sides only inserted lines, so taking both repeats no line of
    // the base.
    EXPECT_TRUE(merged->Result.Chunks()[chunk].Base.empty());
    merged->Result.SettleChunk(chunk, TMergeSide::Mine, true);
    // Asked with the side that was not put first: left unsettled, this would give PISTOL and
    // SHOTGUN only, so the settlement has to outweigh the preference.
    EXPECT_EQ(merged->Result.Lines(TMergeSide::Theirs),
              (TLines{Gun("PISTOL"), Gun("RIFLE"), Gun("SHOTGUN"), "ENDWEAPONDATA"}));
}
} // namespace
