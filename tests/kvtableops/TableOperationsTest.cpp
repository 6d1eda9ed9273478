/*
 * Checks how values, entries and pasted blocks get into a table of weapon lines, and what is told
 * when they do not. The functions for taking and pasting hand back a step instead of new lines;
 * Made commits that step in a fresh session, and the lines it leaves are compared with the
 * expected ones. A refusal is read from the result's flag and its text. CarryPatch and
 * CarrySettledPatch work differently: they hand back the finished lines together with the
 * conflicts still open.
 */
#include "ComparisonRows.h"
#include "PasteText.h"
#include "PatchApplication.h"
#include "PatchJson.h"
#include "TakeTheirs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>

namespace {
// An instant-hit weapon line: Model and Damage as given, the rest as every gun here has it.
std::string Gun(const std::string& Name, const std::string& Damage, const std::string& Tail = "") {
    // The $ counts as field 1, which makes Damage field 11 and the closing 3113 field 26. Tail has
    // to bring its own leading blank: " 7" adds a field 27, while " " adds no field, just a blank
    // at the end of the line.
    return "$ " + Name + " INSTANT_HIT 25.0 30.0 510 -1 2 5 20 " + Damage +
           " 0.05 0.35 0.10 1 100 0.9 1.0 12 22 17 32 42 37 250 3113" + Tail;
}

// Each line is inserted at Count(), behind the last one, so a line's index in the vector is also
// its index in the list, counted from 0. The tests rely on this when they pass line numbers.
LineList LinesOf(const std::vector<std::string>& Lines) {
    LineList lines;
    for (const std::string& line : Lines)
        lines.Insert(lines.Count(), line);
    return lines;
}

// Mine once Step is made in a session, which refuses a step that does not fit its lines.
std::vector<std::string> Made(const LineList& Mine, const THistoryStep& Step) {
    // The step was built against Mine, so the session must hold the same lines after the way
    // through text before the step can be judged. These are EXPECT checks because the ASSERT
    // macros need a function that returns void; after a failure the session's lines are still
    // returned.
    TEditSession session;
    session.Open(Mine.Text(), "mine.dat");
    EXPECT_EQ(session.Lines().Lines(), Mine.Lines());
    EXPECT_TRUE(session.Commit(Step));
    return session.Lines().Lines();
}

TEST(TakeTheirCell, TakesTheValueOrSaysWhyNot) {
    const LineList mine =
        LinesOf({"# guns", Gun("NAILGUN", "12"), Gun("STAPLER", "9"), "ENDWEAPONDATA"});
    // ZAPGUN has another damage: with STAPLER's bytes but for the name it would be STAPLER
    // renamed.
    const LineList theirs =
        LinesOf({"# guns", Gun("NAILGUN", "14"), Gun("ZAPGUN", "10"), "ENDWEAPONDATA"});
    const TComparison comparison(mine, theirs);

    // The entry is named by its line in mine, and the comparison supplies its counterpart. The
    // step is made from one field, yet the check is on the whole line, so a change to a
    // neighbouring field would show too.
    const TTaken damage =
        TheirCellStep(mine, comparison, TEntryList::Weapon, 1, TRecordField::Damage);
    ASSERT_TRUE(damage.Taken());
    EXPECT_EQ(Made(mine, damage.Step)[1], Gun("NAILGUN", "14"));

    // NAILGUN differs between the files in its damage alone. The answer must therefore come from
    // the field asked for, not from the entry being marked as changed.
    const TTaken same =
        TheirCellStep(mine, comparison, TEntryList::Weapon, 1, TRecordField::AmmoClip);
    EXPECT_FALSE(same.Taken());
    EXPECT_EQ(same.Told, "the other file has the same value");

    // STAPLER is only here: theirs has no value for it, the same or another.
    const TTaken onlyHere =
        TheirCellStep(mine, comparison, TEntryList::Weapon, 2, TRecordField::Damage);
    EXPECT_FALSE(onlyHere.Taken());
    EXPECT_EQ(onlyHere.Told, "the other file has no such entry");

    // ZAPGUN is only theirs: it has no line here.
    const TTaken onlyThere =
        TheirCellStep(mine, comparison, TEntryList::Weapon, -1, TRecordField::Damage);
    EXPECT_FALSE(onlyThere.Taken());
    // Parts of the text are looked for, so its wording may change around them; the whole text is
    // printed when a part is missing.
    EXPECT_NE(onlyThere.Told.find("only in the other file"), std::string::npos) << onlyThere.Told;
    EXPECT_NE(onlyThere.Told.find("Ctrl+E"), std::string::npos) << onlyThere.Told;
}

// The other file's damage is a word where a number belongs. The comparison is still made, and the
// refusal comes when the value is to be taken; it has to quote the value, so that the user sees
// what was wrong with it.
TEST(TakeTheirCell, AValueTheRulesRefuseIsNotTaken) {
    const LineList mine = LinesOf({Gun("NAILGUN", "12"), "ENDWEAPONDATA"});
    const LineList theirs = LinesOf({Gun("NAILGUN", "lots"), "ENDWEAPONDATA"});
    const TTaken taken =
        TheirCellStep(mine, TComparison(mine, theirs), TEntryList::Weapon, 0, TRecordField::Damage);
    EXPECT_FALSE(taken.Taken());
    EXPECT_NE(taken.Told.find("lots"), std::string::npos) << taken.Told;
}

// The last two arguments of TheirEntryStep are a line here and a line there, and each call gives
// -1 for the one it does not use: 1, -1 is NAILGUN in mine, and -1, 2 is ZAPGUN in theirs.
TEST(TakeTheirEntry, TakesTheLineAndTellsWhatNoCellShowed) {
    const LineList mine =
        LinesOf({"# guns", Gun("NAILGUN", "12", " 7"), Gun("RIVETGUN", "12"), "ENDWEAPONDATA"});
    const LineList theirs = LinesOf({"# guns", Gun("NAILGUN", "12"), Gun("ZAPGUN", "9"),
                                     Gun("RIVETGUN", "12"), "ENDWEAPONDATA"});
    const TComparison comparison(mine, theirs);

    const TTaken trailing = TheirEntryStep(mine, theirs, comparison, TEntryList::Weapon, 1, -1);
    ASSERT_TRUE(trailing.Taken());
    EXPECT_EQ(Made(mine, trailing.Step)[1], Gun("NAILGUN", "12"));
    // Taking the line drops the extra field 27, which lies behind Gun's 26 fields. The step is
    // made all the same, and Told reports the loss. Told can thus hold words on success, so
    // Taken() is what tells success from refusal.
    EXPECT_EQ(trailing.Told, "taken as the other file has it: field 27 is \"7\" here, none there");

    // ZAPGUN goes where theirs has it, between the two others.
    const TTaken onlyThere = TheirEntryStep(mine, theirs, comparison, TEntryList::Weapon, -1, 2);
    ASSERT_TRUE(onlyThere.Taken());
    EXPECT_EQ(Made(mine, onlyThere.Step),
              (std::vector<std::string>{"# guns", Gun("NAILGUN", "12", " 7"), Gun("ZAPGUN", "9"),
                                        Gun("RIVETGUN", "12"), "ENDWEAPONDATA"}));
    EXPECT_EQ(onlyThere.Told, "");

    const TTaken same = TheirEntryStep(mine, theirs, comparison, TEntryList::Weapon, 2, -1);
    EXPECT_FALSE(same.Taken());
    EXPECT_EQ(same.Told, "the other file has the same entry");
    // A line of theirs that is not an entry only they have (the rows were out of date).
    const TTaken stale = TheirEntryStep(mine, theirs, comparison, TEntryList::Weapon, -1, 1);
    EXPECT_FALSE(stale.Taken());
    EXPECT_FALSE(stale.Told.empty());
}

// SameRows has to look at which entries are only there, not at how many. Before, that entry is
// ZAPGUN; after the rename it is NAILGUN, so the count is 1 both times. A changed damage leaves
// ZAPGUN as the one entry only there, and the rows can stay.
TEST(ComparisonRows, AreRebuiltWhenTheEntriesOnlyThereAreOthers) {
    const LineList theirs = LinesOf({Gun("NAILGUN", "12"), Gun("ZAPGUN", "14"), "ENDWEAPONDATA"});
    const TComparison before(LinesOf({Gun("NAILGUN", "12"), "ENDWEAPONDATA"}), theirs);
    // NAILGUN renamed ZAPGUN: as many entries only there, but another one.
    const TComparison renamed(LinesOf({Gun("ZAPGUN", "12"), "ENDWEAPONDATA"}), theirs);
    const TComparison edited(LinesOf({Gun("NAILGUN", "13"), "ENDWEAPONDATA"}), theirs);
    // Without equal counts the check after it would prove less, since comparing the counts alone
    // would then be enough to tell the two apart.
    ASSERT_EQ(before.OnlyThere(TEntryList::Weapon).size(),
              renamed.OnlyThere(TEntryList::Weapon).size());
    EXPECT_FALSE(SameRows(before, renamed));
    EXPECT_TRUE(SameRows(before, edited));
}

// Words is the full text expected, not a part of it. It is empty when the difference lies in a
// field that has a cell, as with a damage of 12 against 14.
struct TUnmarkedCase {
    const char* Name;
    std::string Mine;
    std::string Theirs;
    std::string Words;
};

// Tests are listed by the case's name, not its bytes.
void PrintTo(const TUnmarkedCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class Unmarked : public testing::TestWithParam<TUnmarkedCase> {};

TEST_P(Unmarked, DifferencesNoCellShowsAreSaid) {
    const LineList mine = LinesOf({GetParam().Mine, "ENDWEAPONDATA"});
    const LineList theirs = LinesOf({GetParam().Theirs, "ENDWEAPONDATA"});
    const TComparison comparison(mine, theirs);
    const TComparison::TChanged* change = comparison.ChangeOf(0);
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(UnmarkedDifferences(*change), GetParam().Words);
}

// Gun's own line ends at field 26, so the tail " x y" makes fields 27 and 28, each reported by
// itself. The names here are letters only and can serve as test names unaltered.
INSTANTIATE_TEST_SUITE_P(
    Rows, Unmarked,
    testing::Values(TUnmarkedCase{"TrailingHere", Gun("NAILGUN", "12", " 7"), Gun("NAILGUN", "12"),
                                  "field 27 is \"7\" here, none there"},
                    TUnmarkedCase{
                        "TrailingThere", Gun("NAILGUN", "12"), Gun("NAILGUN", "12", " x y"),
                        "field 27 is none here, \"x\" there; field 28 is none here, \"y\" there"},
                    TUnmarkedCase{"Blanks", Gun("NAILGUN", "12"), Gun("NAILGUN", "12", " "),
                                  "only the blanks between fields differ"},
                    TUnmarkedCase{"ACellOnly", Gun("NAILGUN", "12"), Gun("NAILGUN", "14"), ""}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// One example of each kind of difference: NAILGUN is changed, the note is replaced, RIVETGUN is
// equal, STAPLER is only here, BOLTGUN is commented out there and ZAPGUN is only there.
TEST(TakeAllTheirs, TakesTheirLinesAndKeepsEntriesOnlyHere) {
    const LineList mine =
        LinesOf({"# guns", Gun("NAILGUN", "12"), "# old note", Gun("RIVETGUN", "12"),
                 Gun("STAPLER", "12"), Gun("BOLTGUN", "12"), "ENDWEAPONDATA"});
    const LineList theirs =
        LinesOf({"# guns", Gun("NAILGUN", "14"), "# new note", Gun("RIVETGUN", "12"),
                 "# " + Gun("BOLTGUN", "12"), Gun("ZAPGUN", "12"), "ENDWEAPONDATA"});
    const TTaken taken = AllTheirsStep(mine, theirs);
    ASSERT_TRUE(taken.Taken());
    // STAPLER only here stays; BOLTGUN, commented out there, gives way to their comment.
    EXPECT_EQ(Made(mine, taken.Step),
              (std::vector<std::string>{"# guns", Gun("NAILGUN", "14"), "# new note",
                                        Gun("RIVETGUN", "12"), Gun("STAPLER", "12"),
                                        "# " + Gun("BOLTGUN", "12"), Gun("ZAPGUN", "12"),
                                        "ENDWEAPONDATA"}));
    // The two other lines added are "# new note" and the commented BOLTGUN line; the one removed
    // is "# old note". BOLTGUN is thus counted both as an entry commented out and, through its
    // comment, as a line added.
    EXPECT_EQ(taken.Told, "Taken from the other file: 1 changed entry, 1 entry only there, "
                          "1 entry it comments out, other lines: 2 added, 1 removed; "
                          "kept 1 entry only this file has.");
}

// Mine has no entry of its own to keep, so the result must equal theirs line for line, with the
// note and the empty line ahead of NAILGUN and the line behind ENDWEAPONDATA.
TEST(TakeAllTheirs, LinesBeforeAChangedEntryGoInWithIt) {
    const LineList mine = LinesOf({Gun("NAILGUN", "12"), "ENDWEAPONDATA"});
    const LineList theirs =
        LinesOf({"# their note", "", Gun("NAILGUN", "14"), "ENDWEAPONDATA", "# after the end"});
    const TTaken taken = AllTheirsStep(mine, theirs);
    ASSERT_TRUE(taken.Taken());
    EXPECT_EQ(Made(mine, taken.Step), theirs.Lines());
}

// The files do differ, but by STAPLER alone, and an entry only here is kept. Having nothing to
// take is therefore not the same as having equal files.
TEST(TakeAllTheirs, NothingToTakeIsSaid) {
    const LineList mine = LinesOf({Gun("NAILGUN", "12"), Gun("STAPLER", "1"), "ENDWEAPONDATA"});
    const TTaken taken = AllTheirsStep(mine, LinesOf({Gun("NAILGUN", "12"), "ENDWEAPONDATA"}));
    EXPECT_FALSE(taken.Taken());
    EXPECT_EQ(taken.Told, "The other file has nothing to take.");
}

// Stopped by its progress, Take All Theirs makes no step and the comparison none.
TEST(TakeAllTheirs, StoppedMakesNothing) {
    const LineList mine = LinesOf({Gun("NAILGUN", "12"), "ENDWEAPONDATA"});
    const LineList theirs = LinesOf({Gun("NAILGUN", "14"), Gun("ZAPGUN", "1"), "ENDWEAPONDATA"});
    // A progress function that returns false stops the work. With one given, the result is
    // optional: no value means stopped, while a value whose Taken() is false means there was
    // nothing to take. Callers have to tell these two apart.
    const auto stop = [](std::size_t, std::size_t) { return false; };
    EXPECT_FALSE(AllTheirsStep(mine, theirs, stop).has_value());
    EXPECT_FALSE(TComparison::Made(mine, theirs, stop).has_value());
    // The same inputs with a progress function that lets the work go on, which shows that the
    // missing results above came from the stop and not from the files.
    const auto go = [](std::size_t, std::size_t) { return true; };
    const std::optional<TTaken> taken = AllTheirsStep(mine, theirs, go);
    ASSERT_TRUE(taken && taken->Taken());
    EXPECT_EQ(Made(mine, taken->Step), theirs.Lines());
    const std::optional<TComparison> compared = TComparison::Made(mine, theirs, go);
    ASSERT_TRUE(compared.has_value());
    EXPECT_EQ(compared->StateOf(0), TCompareState::Changed);
}

// A block over two rows: NAILGUN's and RIVETGUN's damage and fire offset x; a third row
// is an entry only the other file has.
class Paste : public testing::Test {
protected:
    const LineList FLines =
        LinesOf({"# guns", Gun("NAILGUN", "12"), Gun("RIVETGUN", "12"), "ENDWEAPONDATA"});
    const TPasteTarget FTarget = [](int Row, int Column) -> std::optional<TTableCell> {
        // No value means the cell lies outside the table. Row 2 is still inside: it is shown, but
        // has no line here, so it gets line -1 and a paste into it is refused as read-only.
        if (Row > 2 || Column > 1)
            return std::nullopt;
        return TTableCell{Row == 2 ? -1 : Row + 1, TEntryList::Weapon,
                          Column == 0 ? TRecordField::Damage : TRecordField::FireOffsetX};
    };
};

TEST_F(Paste, IsOneStepOverEveryLine) {
    // The rows of a block may differ in length. The second has no cell for the fire offset, so
    // RIVETGUN keeps its 0.05, whereas NAILGUN gets 0.5.
    const TPasteResult paste = BuildPaste(FLines, {{"13", "0.5"}, {"14"}}, FTarget);
    ASSERT_FALSE(paste.Refused()) << paste.Problem;
    const std::vector<std::string> made = Made(FLines, paste.Step);
    EXPECT_EQ(made[1], "$ NAILGUN INSTANT_HIT 25.0 30.0 510 -1 2 5 20 13 0.5 0.35 0.10 1 100 0.9 "
                       "1.0 12 22 17 32 42 37 250 3113");
    EXPECT_EQ(made[2], Gun("RIVETGUN", "14"));
}

TEST_F(Paste, TheStoredTextPastedBackIsNoChange) {
    // A skill level stored as its name, copied and pasted back as it was, stays the name; a
    // name typed over a code is written as the code.
    LineList lines = LinesOf({Gun("NAILGUN", "12"), Gun("RIVETGUN", "12"), "ENDWEAPONDATA"});
    std::string stored = lines.Get(0);
    // The neighbouring fields are part of the search text because a lone 1 would match elsewhere
    // in the line. The 12 is the length of " 0.10 1 100 " with its blanks and must change with
    // that text.
    stored.replace(stored.find(" 0.10 1 100 "), 12, " 0.10 PRO 100 ");
    lines.Put(0, stored);
    // There is no comment line ahead of the guns here, so the row is the line itself. The column
    // is ignored, as the block is one cell wide.
    const TPasteTarget skill = [](int Row, int) -> std::optional<TTableCell> {
        return TTableCell{Row, TEntryList::Weapon, TRecordField::SkillLevel};
    };
    const TPasteResult paste = BuildPaste(lines, {{"PRO"}, {"PRO"}}, skill);
    ASSERT_FALSE(paste.Refused()) << paste.Problem;
    const std::vector<std::string> made = Made(lines, paste.Step);
    EXPECT_EQ(made[0], stored);
    EXPECT_NE(made[1].find(" 0.10 2 100 "), std::string::npos) << made[1];
}

// Row and Column are the place expected in the block, counted from 0. Both are -1 where the block
// runs past the table and no single cell is named.
struct TRefusedPaste {
    const char* Name;
    std::vector<std::vector<std::string>> Block;
    int Row;
    int Column;
    std::string Problem; // a part of it
};

void PrintTo(const TRefusedPaste& Case, std::ostream* Out) {
    *Out << Case.Name;
}

// WithParamInterface adds just the parameter. TestWithParam would bring in testing::Test a second
// time, next to the one that Paste already has.
class RefusedPaste : public Paste, public testing::WithParamInterface<TRefusedPaste> {};

TEST_P(RefusedPaste, NamesTheCellAndChangesNothing) {
    const TPasteResult paste = BuildPaste(FLines, GetParam().Block, FTarget);
    EXPECT_TRUE(paste.Refused());
    // A paste is made whole or not at all: with {"13", "0.5"}, {"14", "x"} three cells are good,
    // yet the last one leaves the step without any span.
    EXPECT_TRUE(paste.Step.Spans.empty());
    EXPECT_EQ(paste.Row, GetParam().Row);
    EXPECT_EQ(paste.Column, GetParam().Column);
    EXPECT_NE(paste.Problem.find(GetParam().Problem), std::string::npos) << paste.Problem;
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, RefusedPaste,
    testing::Values(
        TRefusedPaste{
            "ALetterInANumber", {{"13", "0.5"}, {"14", "x"}}, 1, 1, "fire_offset_x is a number"},
        TRefusedPaste{"ALineBreak", {{"1\n3"}}, 0, 0, "line break"},
        TRefusedPaste{"TheOtherFilesEntry", {{"1"}, {"2"}, {"3"}}, 2, 0, "read-only"},
        TRefusedPaste{"ACharacterTheFileCannotHold", {{"\xE2\x86\x92"}}, 0, 0, "\xE2\x86\x92"},
        TRefusedPaste{"PastTheTable", {{"1", "2", "3"}}, -1, -1, "last row or column"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// A fire type that shortens the flags, pasted with the flags it is to have and blanks for the
// fields its layout lacks: the line `kvw set FILE FLAREGUN fire_type=INSTANT_HIT flags=3100`
// makes, whichever cell comes first in the block.
TEST(PasteFireType, GoesWithItsFlagsInEitherOrder) {
    using F = TRecordField;
    const LineList lines = LinesOf({"$ FLAREGUN PROJECTILE 30.0 40.0 130 -1 4 GRIP2 1 90 0.2 0.0 "
                                    "0.1 1 200 0.7 1.0 5 15 10 0 0 0 600 31001 10.0 1.0 2000 0.2",
                                    "ENDWEAPONDATA"});
    // An instant-hit line ends at the flags, so the four values behind 31001 go, and the flags
    // become the 3100 given in the block.
    const std::string instant = "$ FLAREGUN INSTANT_HIT 30.0 40.0 130 -1 4 GRIP2 1 90 0.2 0.0 "
                                "0.1 1 200 0.7 1.0 5 15 10 0 0 0 600 3100";
    // Columns and Cells run side by side, the cell at an index going into the field at the same
    // index, so both lists must be equally long.
    const struct {
        std::vector<F> Columns;
        std::vector<std::string> Cells;
    } blocks[] = {
        {{F::FireType, F::Flags}, {"INSTANT_HIT", "3100"}},
        {{F::Flags, F::FireType}, {"3100", "INSTANT_HIT"}},
        {{F::Flags, F::Speed, F::Radius, F::LifeSpan, F::Spread, F::FireType},
         {"3100", "", "", "", "", "INSTANT_HIT"}},
    };
    for (const auto& block : blocks) {
        SCOPED_TRACE(block.Cells.front());
        const TPasteTarget target = [&block](int Row, int Column) -> std::optional<TTableCell> {
            // The bound keeps the index into Columns valid. It also ends the table at the block's
            // own width, so each cell has a field to go to.
            if (Row > 0 || Column >= static_cast<int>(block.Columns.size()))
                return std::nullopt;
            return TTableCell{0, TEntryList::Weapon,
                              block.Columns[static_cast<std::size_t>(Column)]};
        };
        const TPasteResult paste = BuildPaste(lines, {block.Cells}, target);
        ASSERT_FALSE(paste.Refused()) << paste.Problem;
        EXPECT_EQ(Made(lines, paste.Step)[0], instant);
    }
    // The fire type alone would cut the flags 31001 to 3100: refused at its cell.
    const TPasteTarget fireType = [](int Row, int Column) -> std::optional<TTableCell> {
        if (Row > 0 || Column > 0)
            return std::nullopt;
        return TTableCell{0, TEntryList::Weapon, F::FireType};
    };
    const TPasteResult alone = BuildPaste(lines, {{"INSTANT_HIT"}}, fireType);
    EXPECT_TRUE(alone.Refused());
    EXPECT_EQ(alone.Column, 0);
    EXPECT_NE(alone.Problem.find("give the flags it is to have too"), std::string::npos)
        << alone.Problem;
}

std::string FileText(const std::string& Path) {
    // Read as binary, so that line breaks reach the patch reader as they are in the file on every
    // platform.
    std::ifstream file(Path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The patch changes FLAREGUN's speed, which FLAREGUN here (firing instantly) lacks, and
// NAILGUN's damage.
TEST(SettledPatch, WhatItStillCannotCarryIsKept) {
    LineList mine;
    mine.LoadFromFile(KV_TEST_DATA_DIR "/kvtable/table-flare.dat");
    const TEntryDiff patch =
        PatchFromJson(FileText(KV_TEST_DATA_DIR "/kvtable/table-flare-patch.json"));
    const TCarriedPatch first = CarryPatch(mine, patch);
    // The size is asserted before front() is used, which needs at least one element.
    ASSERT_EQ(first.Conflicts.size(), 1u);
    ASSERT_TRUE(first.Conflicts.front().Field);
    // One open conflict holds back the whole patch: NAILGUN's damage would fit, but it is not
    // carried over yet either.
    EXPECT_FALSE(first.Changed);
    EXPECT_EQ(first.Lines.Lines(), mine.Lines());

    // Taking theirs, which has no place here.
    const TCarriedPatch settled = CarrySettledPatch(mine, patch, first.Conflicts, {"1.2"});
    // The list given to CarrySettledPatch has one value for the one conflict. With "1.2" chosen,
    // the speed still finds no field in FLAREGUN's line, so the conflict stays, but it no longer
    // holds back NAILGUN's damage, which becomes 14.
    EXPECT_TRUE(settled.Changed);
    ASSERT_EQ(settled.Conflicts.size(), 1u);
    const std::string words = ConflictWords(settled.Conflicts);
    EXPECT_EQ(words.find("FLAREGUN"), 0u) << words;
    EXPECT_NE(words.find("no field speed"), std::string::npos) << words;
    EXPECT_EQ(settled.Lines.Get(1), mine.Get(1));
    EXPECT_EQ(settled.Lines.Get(2), "$ NAILGUN INSTANT_HIT 25.0 30.0 510 -1 2 5 20 14 0.05 0.35 "
                                    "0.10 1 100 0.9 1.0 12 22 17 32 42 37 250 3113");

    // Keeping mine ("", no speed at all) carries the rest over with nothing left out.
    const TCarriedPatch kept = CarrySettledPatch(mine, patch, first.Conflicts, {""});
    EXPECT_TRUE(kept.Conflicts.empty()) << ConflictWords(kept.Conflicts);
    // Both choices leave the same lines. They differ in what is reported: choosing the patch's
    // speed leaves a conflict behind, keeping mine leaves none.
    EXPECT_EQ(kept.Lines.Lines(), settled.Lines.Lines());
}
} // namespace
