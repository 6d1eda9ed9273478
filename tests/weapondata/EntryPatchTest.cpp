// Settling a patch's field conflicts one by one: the user's file, the version the patch was
// made from and the version it leads to, each written out by hand.
#include "EntryDiff.h"
#include "LinesFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using kvtest::Lines;

// RIFLE's ammo_clip is 30 and its damage 10 in the base version.
const std::vector<std::string> kBase = {
    "# base",
    "$ RIFLE INSTANT_HIT 31.0 36.0 304 -1 4 8 30 10 0.4 0.5 0.6 3 50 1.0 1.0 11 21 16 31 41 36 "
    "500 3E21",
    "$ PISTOL INSTANT_HIT 30.0 35.0 303 -1 4 8 12 9 0.4 0.5 0.6 1 50 1.0 1.0 11 21 16 31 41 36 "
    "500 3E21",
    "ENDWEAPONDATA",
};
// Theirs: ammo_clip 40 and damage 12; PISTOL's damage 20.
const std::vector<std::string> kTheirs = {
    "# base",
    "$ RIFLE INSTANT_HIT 31.0 36.0 304 -1 4 8 40 12 0.4 0.5 0.6 3 50 1.0 1.0 11 21 16 31 41 36 "
    "500 3E21",
    "$ PISTOL INSTANT_HIT 30.0 35.0 303 -1 4 8 12 20 0.4 0.5 0.6 1 50 1.0 1.0 11 21 16 31 41 36 "
    "500 3E21",
    "ENDWEAPONDATA",
};
// Mine: damage 11 and accuracy 2.0 on RIFLE, and no PISTOL at all.
const std::vector<std::string> kMine = {
    "# base",
    "$ RIFLE INSTANT_HIT 31.0 36.0 304 -1 4 8 30 11 0.4 0.5 0.6 3 50 2.0 1.0 11 21 16 31 41 36 "
    "500 3E21",
    "ENDWEAPONDATA",
};

const TEntryDiff& Patch() {
    static const TEntryDiff patch = DiffLineLists(Lines(kBase), Lines(kTheirs));
    return patch;
}

TFieldConflict OnlyFieldConflict(const std::vector<TPatchConflict>& Conflicts) {
    std::vector<TFieldConflict> fields;
    for (const TPatchConflict& conflict : Conflicts)
        if (conflict.Field)
            fields.push_back(*conflict.Field);
    EXPECT_EQ(fields.size(), 1u);
    return fields.empty() ? TFieldConflict{} : fields.front();
}
} // namespace

TEST(PatchConflicts, NameTheEntryTheFieldAndItsThreeValues) {
    LineList mine = Lines(kMine);
    const std::vector<TPatchConflict> conflicts = ApplyEntryDiff(mine, Patch(), false);
    ASSERT_EQ(conflicts.size(), 2u);
    const TFieldConflict field = OnlyFieldConflict(conflicts);
    EXPECT_EQ(field.Entry.Name, "RIFLE");
    EXPECT_EQ(FieldRefName(field.Ref), "damage");
    EXPECT_EQ(field.Mine, "11");
    EXPECT_EQ(field.Base, "10");
    EXPECT_EQ(field.Theirs, "12");
    // PISTOL is not here: a conflict in words only, nothing to choose between.
    for (const TPatchConflict& conflict : conflicts) {
        if (!conflict.Field) {
            EXPECT_NE(conflict.Message.find("PISTOL"), std::string::npos) << conflict.Message;
        }
    }
    EXPECT_EQ(mine.Lines(), kMine) << "nothing is changed while there are conflicts";
}

TEST(PatchConflicts, EachSettlementGivesItsValueAndKeepsEveryOtherByte) {
    struct TCase {
        const char* Name;
        std::string Value;
        std::string Rifle;
    } const cases[] = {
        {"keep mine", "11",
         "$ RIFLE INSTANT_HIT 31.0 36.0 304 -1 4 8 40 11 0.4 0.5 0.6 3 50 2.0 1.0 11 21 16 31 41 "
         "36 500 3E21"},
        {"take theirs", "12",
         "$ RIFLE INSTANT_HIT 31.0 36.0 304 -1 4 8 40 12 0.4 0.5 0.6 3 50 2.0 1.0 11 21 16 31 41 "
         "36 500 3E21"},
        {"edited", "15",
         "$ RIFLE INSTANT_HIT 31.0 36.0 304 -1 4 8 40 15 0.4 0.5 0.6 3 50 2.0 1.0 11 21 16 31 41 "
         "36 500 3E21"},
        {"edited back to the base", "10",
         "$ RIFLE INSTANT_HIT 31.0 36.0 304 -1 4 8 40 10 0.4 0.5 0.6 3 50 2.0 1.0 11 21 16 31 41 "
         "36 500 3E21"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        LineList mine = Lines(kMine);
        const TFieldConflict conflict = OnlyFieldConflict(ApplyEntryDiff(mine, Patch(), false));
        const TEntryDiff settled = SettleConflict(Patch(), conflict, c.Value);

        const std::vector<TPatchConflict> left = ApplyEntryDiff(mine, settled, true);
        ASSERT_EQ(left.size(), 1u);
        EXPECT_FALSE(left.front().Field) << left.front().Message;
        EXPECT_EQ(mine.Lines(), (std::vector<std::string>{"# base", c.Rifle, "ENDWEAPONDATA"}));

        // Carried again, the settled patch finds its fields done.
        const LineList once = mine;
        for (const TPatchConflict& again : ApplyEntryDiff(mine, settled, true)) {
            EXPECT_FALSE(again.Field) << again.Message;
        }
        EXPECT_EQ(mine.Lines(), once.Lines());
    }
}

TEST(PatchConflicts, AnEditedValueFollowsTheValueRules) {
    LineList mine = Lines(kMine);
    const TFieldConflict conflict = OnlyFieldConflict(ApplyEntryDiff(mine, Patch(), false));
    for (const std::string value : {"1 5", "#5", ""}) {
        SCOPED_TRACE(value);
        EXPECT_THROW(ApplyEntryDiff(mine, SettleConflict(Patch(), conflict, value), true),
                     EPatchValue);
        EXPECT_EQ(mine.Lines(), kMine);
    }
}

namespace {
// A run of three SIDEARM lines, the last one's accuracy 1.25 in the base version; the mod
// makes it 1.5, this file 1.75.
std::string Sidearm(const std::string& Damage, const std::string& Accuracy) {
    return "$ SIDEARM INSTANT_HIT 20.0 30.0 102 -1 1 2 12 " + Damage + " 0.1 0.05 0.2 2 100 " +
           Accuracy + " 1.2 10 20 15 30 40 35 500 1A03";
}
std::vector<std::string> RunFile(const std::string& LastDamage, const std::string& LastAccuracy) {
    return {"# sidearms",
            Sidearm("25", "1.0"),
            Sidearm("26", "1.25"),
            "# a comment inside the run",
            Sidearm(LastDamage, LastAccuracy),
            "ENDWEAPONDATA"};
}
const TEntryDiff& RunPatch() {
    static const TEntryDiff patch =
        DiffLineLists(Lines(RunFile("27", "1.25")), Lines(RunFile("27", "1.5")));
    return patch;
}
} // namespace

TEST(PatchConflicts, ARunMemberChangedOnBothSidesIsAFieldConflict) {
    LineList mine = Lines(RunFile("27", "1.75"));
    const std::vector<TPatchConflict> conflicts = ApplyEntryDiff(mine, RunPatch(), false);
    ASSERT_EQ(conflicts.size(), 1u);
    ASSERT_TRUE(conflicts.front().Field) << conflicts.front().Message;
    const TFieldConflict& field = *conflicts.front().Field;
    EXPECT_EQ(field.Entry.Name, "SIDEARM[2]");
    EXPECT_EQ(FieldRefName(field.Ref), "accuracy");
    EXPECT_EQ(field.Mine, "1.75");
    EXPECT_EQ(field.Base, "1.25");
    EXPECT_EQ(field.Theirs, "1.5");

    for (const std::string value : {"1.75", "1.5", "1.6"}) {
        SCOPED_TRACE(value);
        LineList settled = Lines(RunFile("27", "1.75"));
        const TEntryDiff patch = SettleConflict(RunPatch(), field, value);
        EXPECT_TRUE(ApplyEntryDiff(settled, patch, false).empty());
        EXPECT_EQ(settled.Lines(), RunFile("27", value));
        EXPECT_TRUE(ApplyEntryDiff(settled, patch, false).empty());
        EXPECT_EQ(settled.Lines(), RunFile("27", value)) << "carried again";
    }
}

// The same member, with its damage changed here too: it may be another line of the run, so
// the change is a conflict that names the entry and the field, and no line is written.
TEST(PatchConflicts, ARunMemberOtherwiseChangedIsNotGuessed) {
    for (const bool force : {false, true}) {
        LineList mine = Lines(RunFile("30", "1.75"));
        const std::vector<TPatchConflict> conflicts = ApplyEntryDiff(mine, RunPatch(), force);
        ASSERT_EQ(conflicts.size(), 1u);
        EXPECT_FALSE(conflicts.front().Field);
        EXPECT_EQ(conflicts.front().Message.rfind("SIDEARM[2] accuracy (", 0), 0u)
            << conflicts.front().Message;
        EXPECT_EQ(mine.Lines(), RunFile("30", "1.75"));
    }
}

// A progress that stops the comparison at its first report, or at a later one, when the
// passes over the lines are under way: nothing is made.
TEST(DiffProgress, StoppedTheComparisonMakesNothing) {
    bool asked = false;
    EXPECT_FALSE(DiffLineLists(Lines(kBase), Lines(kTheirs), [&](std::size_t, std::size_t) {
                     asked = true;
                     return false;
                 }).has_value());
    EXPECT_TRUE(asked);
    bool later = false;
    EXPECT_FALSE(DiffLineLists(Lines(kBase), Lines(kTheirs), [&](std::size_t Done, std::size_t) {
                     later = later || Done > 0;
                     return Done == 0;
                 }).has_value());
    EXPECT_TRUE(later);
}

// Told how far it has come and never stopped, the comparison is the one without progress.
TEST(DiffProgress, UnstoppedGivesTheSameChanges) {
    bool inBounds = true;
    const std::optional<TEntryDiff> told =
        DiffLineLists(Lines(kBase), Lines(kTheirs), [&](std::size_t Done, std::size_t Total) {
            inBounds = inBounds && Done <= Total;
            return true;
        });
    ASSERT_TRUE(told.has_value());
    EXPECT_TRUE(inBounds);
    ASSERT_EQ(told->Changed.size(), 2u);
    EXPECT_EQ(told->Changed[0].Entry.Name, "RIFLE");
    ASSERT_EQ(told->Changed[0].Fields.size(), 2u);
    EXPECT_EQ(told->Changed[0].Fields[0].New, "40");
    EXPECT_EQ(told->Changed[0].Fields[1].New, "12");
    ASSERT_EQ(told->Changed[1].Fields.size(), 1u);
    EXPECT_EQ(told->Changed[1].Fields[0].Old, "9");
    EXPECT_EQ(told->Changed[1].Fields[0].New, "20");
    EXPECT_TRUE(told->Hunks.empty());
}

namespace {
// Each change as one line of text: entry, lines, old and new text, whole line, fields.
std::vector<std::string> ChangeTexts(const TEntryDiff& Diff) {
    std::vector<std::string> texts;
    for (const TEntryChange& change : Diff.Changed) {
        std::string text = change.Entry.Name + "#" + std::to_string(change.Entry.Nth) + " " +
                           std::to_string(change.OldLine) + ">" + std::to_string(change.NewLine) +
                           (change.WholeLine ? " whole " : " ") + change.OldText + " | " +
                           change.NewText;
        for (const TFieldChange& field : change.Fields)
            text += " | " + FieldRefName(field.Field) + " " + field.Old + ">" + field.New;
        texts.push_back(std::move(text));
    }
    return texts;
}
} // namespace

// A diff of tens of thousands of changed entries is made in shares when no one is told of
// its progress: the changes are the same, in the same order, as made one after the other.
TEST(DiffProgress, ManyChangesAreTheSameToldOrNot) {
    std::vector<std::string> before{"# many"}, after{"# many"};
    for (int i = 0; i < 50000; ++i) {
        const std::string name = "GUN_" + std::to_string(i);
        const std::string damage = std::to_string(i % 97);
        before.push_back("$ " + name + " INSTANT_HIT 30.0 35.0 303 -1 4 8 12 " + damage +
                         " 0.4 0.5 0.6 1 50 1.0 1.0 11 21 16 31 41 36 500 3E21");
        switch (i % 4) {
        case 0: // damage changed
            after.push_back("$ " + name + " INSTANT_HIT 30.0 35.0 303 -1 4 8 12 " + damage +
                            "1 0.4 0.5 0.6 1 50 1.0 1.0 11 21 16 31 41 36 500 3E21");
            break;
        case 1: // blanks changed: the whole line
            after.push_back("$  " + name + " INSTANT_HIT 30.0 35.0 303 -1 4 8 12 " + damage +
                            " 0.4 0.5 0.6 1 50 1.0 1.0 11 21 16 31 41 36 500 3E21");
            break;
        case 2: // flags no edit may write: the whole line
            after.push_back("$ " + name + " INSTANT_HIT 30.0 35.0 303 -1 4 8 12 " + damage +
                            " 0.4 0.5 0.6 1 50 1.0 1.0 11 21 16 31 41 36 500 3E217");
            break;
        default: // two fields changed, one beyond the layout
            after.push_back("$ " + name + " INSTANT_HIT 31.0 35.0 303 -1 4 8 12 " + damage +
                            " 0.4 0.5 0.6 1 50 1.0 1.0 11 21 16 31 41 36 500 3E21 9");
        }
    }
    before.push_back("ENDWEAPONDATA");
    after.push_back("ENDWEAPONDATA");
    const TEntryDiff alone = DiffLineLists(Lines(before), Lines(after));
    const std::optional<TEntryDiff> told =
        DiffLineLists(Lines(before), Lines(after), [](std::size_t, std::size_t) { return true; });
    ASSERT_TRUE(told.has_value());
    const std::vector<std::string> texts = ChangeTexts(alone);
    ASSERT_EQ(texts.size(), 50000u);
    EXPECT_EQ(texts, ChangeTexts(*told));
    EXPECT_EQ(texts[0], "GUN_0#1 1>1 $ GUN_0 INSTANT_HIT 30.0 35.0 303 -1 4 8 12 0 0.4 0.5 0.6 1 "
                        "50 1.0 1.0 11 21 16 31 41 36 500 3E21 |  | damage 0>01");
    EXPECT_EQ(texts[49999].substr(0, 12), "GUN_49999#1 ");
}
