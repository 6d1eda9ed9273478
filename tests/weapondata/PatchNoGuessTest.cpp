// A patch carried onto a file that is not the one it was made from never guesses: a step is
// made where exactly one place fits it, or found made there; a run member is found by its
// bytes; anything else is a conflict that names the step, and nothing is changed. Each file
// is written out by hand: the patch's old and new version, and the user's copy.
#include "EntryDiff.h"
#include "LinesFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using TLines = std::vector<std::string>;

using kvtest::Lines;

using kvtest::Messages;

// A general-layout weapon line; damage is field 11, accuracy field 17.
std::string Gun(const std::string& Name, const std::string& Damage,
                const std::string& Accuracy = "1.0") {
    return "$ " + Name + " INSTANT_HIT 30.0 35.0 303 -1 4 8 12 " + Damage + " 0.4 0.5 0.6 1 50 " +
           Accuracy + " 1.0 11 21 16 31 41 36 500 3E21";
}

// Head followed by Tail (GCC 12 at -O3 misreads "..." + std::string as overlapping copies).
std::string Cat(std::string Head, const std::string& Tail) {
    Head += Tail;
    return Head;
}

TEntryDiff PatchOf(const TLines& Old, const TLines& New) {
    return DiffLineLists(Lines(Old), Lines(New));
}
} // namespace

// The user's copy lacks the four comment lines above the step, and another block, above or
// below, looks like the step made (or to be made): the step is not taken as made there, nor
// made there; it is a conflict that names its line. So with the patch kvw diff makes, and
// with a patch that gives the step only its two neighbours.
TEST(PatchNoGuess, ABlockLikeTheStepsIsNoPlaceOfItsOwn) {
    const TLines top{"# d1", "# d2", "# d3", "# d4"};
    struct TCase {
        const char* Name;
        TLines Old, New, Copy;
        const char* Named; // the line the conflict names
    };
    const auto with = [](TLines Head, const TLines& Tail) {
        Head.insert(Head.end(), Tail.begin(), Tail.end());
        return Head;
    };
    const TLines end{"ENDWEAPONDATA"};
    const std::vector<TCase> cases{
        {"an added line, made in a block below",
         with(top, {"# section", "# end of section", "# section", "# X", "# end of section",
                    "ENDWEAPONDATA"}),
         with(top, {"# section", "# X", "# end of section", "# section", "# X", "# end of section",
                    "ENDWEAPONDATA"}),
         {"# section", "# end of section", "# section", "# X", "# end of section", "ENDWEAPONDATA"},
         "# X"},
        {"an added line, made in a block above",
         {"# section", "# X", "# end of section", "# d1", "# d2", "# d3", "# d4", "# section",
          "# end of section", "ENDWEAPONDATA"},
         {"# section", "# X", "# end of section", "# d1", "# d2", "# d3", "# d4", "# section",
          "# X", "# end of section", "ENDWEAPONDATA"},
         {"# section", "# X", "# end of section", "# section", "# end of section", "ENDWEAPONDATA"},
         "# X"},
        {"a removed line, gone from a block below",
         with(top, {"# section", "# OBSOLETE", "# end of section", "# section", "# end of section",
                    "ENDWEAPONDATA"}),
         with(top,
              {"# section", "# end of section", "# section", "# end of section", "ENDWEAPONDATA"}),
         {"# section", "# OBSOLETE", "# end of section", "# section", "# end of section",
          "ENDWEAPONDATA"},
         "# OBSOLETE"},
        {"an added note, to be made in a block below too",
         with(top,
              {"# section", "# end of section", "# section", "# end of section", "ENDWEAPONDATA"}),
         with(top, {"# section", "# note", "# end of section", "# section", "# end of section",
                    "ENDWEAPONDATA"}),
         {"# section", "# end of section", "# section", "# end of section", "ENDWEAPONDATA"},
         "# note"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TEntryDiff narrow = PatchOf(c.Old, c.New);
        ASSERT_EQ(narrow.Hunks.size(), 1u);
        // The same step with its two neighbours only, as a patch made elsewhere may give it.
        TLineHunk& hunk = narrow.Hunks.front();
        while (!hunk.Removed.empty() && !hunk.Added.empty() &&
               hunk.Removed.front().Text == hunk.Added.front().Text) {
            hunk.Before = hunk.Added.front();
            hunk.Removed.erase(hunk.Removed.begin());
            hunk.Added.erase(hunk.Added.begin());
            ++hunk.OldLine;
        }
        while (!hunk.Removed.empty() && !hunk.Added.empty() &&
               hunk.Removed.back().Text == hunk.Added.back().Text) {
            hunk.After = hunk.Added.back();
            hunk.Removed.pop_back();
            hunk.Added.pop_back();
        }
        for (const TEntryDiff* patch :
             {static_cast<const TEntryDiff*>(&narrow), static_cast<const TEntryDiff*>(nullptr)}) {
            const TEntryDiff made = PatchOf(c.Old, c.New);
            SCOPED_TRACE(patch ? "two neighbours" : "as diff makes it");
            for (const bool force : {false, true}) {
                LineList copy = Lines(c.Copy);
                const std::vector<TPatchConflict> conflicts =
                    ApplyEntryDiff(copy, patch ? *patch : made, force);
                ASSERT_EQ(conflicts.size(), 1u) << Messages(conflicts);
                EXPECT_NE(conflicts.front().Message.find(c.Named), std::string::npos)
                    << conflicts.front().Message;
                EXPECT_EQ(copy.Lines(), c.Copy);
            }
        }
    }
}

// A run of four KNIFE lines; the mod removes the third. The user's copy renumbered the run
// in each of the ways users do: the third line is found by its bytes and removed, and the
// copy's own edit stays.
TEST(PatchNoGuess, ARemovalInARenumberedRunFindsItsLineByItsBytes) {
    const std::string k1 = Gun("KNIFE", "1"), k2 = Gun("KNIFE", "2"), k3 = Gun("KNIFE", "3"),
                      k4 = Gun("KNIFE", "4");
    const TLines base{"# knives", k1, k2, k3, k4, "ENDWEAPONDATA"};
    const TEntryDiff patch = PatchOf(base, {"# knives", k1, k2, k4, "ENDWEAPONDATA"});
    struct TCase {
        const char* Name;
        TLines Copy, Expected;
    } const cases[] = {
        {"an empty line inside the run",
         {"# knives", k1, "", k2, k3, k4, "ENDWEAPONDATA"},
         {"# knives", k1, "", k2, k4, "ENDWEAPONDATA"}},
        {"its first line removed",
         {"# knives", k2, k3, k4, "ENDWEAPONDATA"},
         {"# knives", k2, k4, "ENDWEAPONDATA"}},
        {"its first line renamed",
         {"# knives", Gun("DAGGER", "1"), k2, k3, k4, "ENDWEAPONDATA"},
         {"# knives", Gun("DAGGER", "1"), k2, k4, "ENDWEAPONDATA"}},
        {"its first line commented out",
         {"# knives", Cat("# ", k1), k2, k3, k4, "ENDWEAPONDATA"},
         {"# knives", Cat("# ", k1), k2, k4, "ENDWEAPONDATA"}},
        {"its first line moved to the gun-aiming list",
         {"# knives", Cat("%", k1.substr(1)), k2, k3, k4, "ENDWEAPONDATA"},
         {"# knives", Cat("%", k1.substr(1)), k2, k4, "ENDWEAPONDATA"}},
        {"a comment at the end of its first line",
         {"# knives", Cat(k1, " # short"), k2, k3, k4, "ENDWEAPONDATA"},
         {"# knives", Cat(k1, " # short"), k2, k4, "ENDWEAPONDATA"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        LineList copy = Lines(c.Copy);
        EXPECT_EQ(Messages(ApplyEntryDiff(copy, patch, false)), "");
        EXPECT_EQ(copy.Lines(), c.Expected);
        EXPECT_EQ(Messages(ApplyEntryDiff(copy, patch, false)), "");
        EXPECT_EQ(copy.Lines(), c.Expected) << "carried again";
    }
}

// The user's copy commented out the entry between two KNIFE lines: the second joins the first
// one's run and takes the name the mod's added member has (KNIFE[1]), with the same bytes.
// The member is added all the same.
TEST(PatchNoGuess, AnAddedRunMemberIsNotTakenForALineThatTookItsName) {
    const std::string a = Gun("KNIFE", "1"), b = Gun("KNIFE", "2"), x = Gun("AXE", "9");
    const TEntryDiff patch =
        PatchOf({"# top", a, x, b, "ENDWEAPONDATA"}, {"# top", a, x, b, b, "ENDWEAPONDATA"});
    LineList copy = Lines({"# top", a, Cat("# ", x), b, "ENDWEAPONDATA"});
    EXPECT_EQ(Messages(ApplyEntryDiff(copy, patch, false)), "");
    EXPECT_EQ(copy.Lines(), (TLines{"# top", a, Cat("# ", x), b, b, "ENDWEAPONDATA"}));
}

// Names that collide once listed: a line named KNIFE[1] beside a run of KNIFE (both listed as
// KNIFE[1]), names of control bytes (listed alike, as the empty name). The patch kvw diff
// makes carries onto the file it was made from, and a second time changes nothing.
TEST(PatchNoGuess, APatchOfCollidingNamesCarriesOntoItsOwnOldFile) {
    struct TCase {
        const char* Name;
        TLines Old, New;
    } const cases[] = {
        {"a line of a run of KNIFE removed, a line named KNIFE[1] after the run",
         {Gun("KNIFE", "1"), Gun("KNIFE", "2"), Gun("KNIFE[1]", "3"), "ENDWEAPONDATA"},
         {Gun("KNIFE", "1"), Gun("KNIFE[1]", "3"), "ENDWEAPONDATA"}},
        {"a line named KNIFE[1] removed from between two KNIFE lines",
         {Gun("KNIFE", "1"), Gun("KNIFE[1]", "3"), Gun("KNIFE", "2"), "ENDWEAPONDATA"},
         {Gun("KNIFE", "1"), Gun("KNIFE", "2"), "ENDWEAPONDATA"}},
        {"one of two names of control bytes removed",
         {Gun("\x01", "1"), Gun("\x02", "2"), "ENDWEAPONDATA"},
         {Gun("\x02", "2"), "ENDWEAPONDATA"}},
        {"names of control bytes changed, one beside a run",
         {Gun("\x01", "1"), Gun("\x01", "2"), Gun("AXE", "0"), Gun("\x02", "3"), "ENDWEAPONDATA"},
         {Gun("\x01", "1"), Gun("\x01", "7"), Gun("AXE", "0"), Gun("\x02", "8"), "ENDWEAPONDATA"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TEntryDiff patch = PatchOf(c.Old, c.New);
        LineList lines = Lines(c.Old);
        EXPECT_EQ(Messages(ApplyEntryDiff(lines, patch, false)), "");
        EXPECT_EQ(lines.Lines(), c.New);
        EXPECT_EQ(Messages(ApplyEntryDiff(lines, patch, false)), "");
        EXPECT_EQ(lines.Lines(), c.New) << "carried again";
    }
}

// The user's copy swapped the two lines of a run the mod changes one of: the change lands
// on the line with its bytes, not on the one at its place.
TEST(PatchNoGuess, ASwappedRunMemberIsFoundByItsBytes) {
    const std::string x = Gun("KNIFE", "1"), y = Gun("KNIFE", "2");
    const TEntryDiff patch =
        PatchOf({x, y, "ENDWEAPONDATA"}, {x, Gun("KNIFE", "2", "1.5"), "ENDWEAPONDATA"});
    LineList copy = Lines({y, x, "ENDWEAPONDATA"});
    EXPECT_EQ(Messages(ApplyEntryDiff(copy, patch, false)), "");
    EXPECT_EQ(copy.Lines(), (TLines{Gun("KNIFE", "2", "1.5"), x, "ENDWEAPONDATA"}));
}

// A change the patch carries with its whole line (its blanks change) onto a line the user
// changed too: another field of theirs merges, the same field changed to another value is a
// conflict that names it, and nothing is written.
TEST(PatchNoGuess, AWholeLineChangeMergesFieldByField) {
    const std::string old = "$  RIFLE INSTANT_HIT 30.0 35.0 303 -1 4 8 12 9 0.4 0.5 0.6 1 50 1.0";
    const std::string mod = "$ RIFLE  INSTANT_HIT 30.0 35.0 303 -1 4 8 12 20 0.4 0.5 0.6 1 50 1.0";
    const TEntryDiff patch = PatchOf({old, "ENDWEAPONDATA"}, {mod, "ENDWEAPONDATA"});
    ASSERT_EQ(patch.Changed.size(), 1u);
    ASSERT_TRUE(patch.Changed.front().WholeLine);

    LineList other = Lines(
        {"$  RIFLE INSTANT_HIT 30.0 35.0 303 -1 4 8 12 9 0.4 0.5 0.6 1 50 2.5", "ENDWEAPONDATA"});
    EXPECT_EQ(Messages(ApplyEntryDiff(other, patch, false)), "");
    EXPECT_EQ(other.Lines(),
              (TLines{"$ RIFLE INSTANT_HIT 30.0 35.0 303 -1 4 8 12 20 0.4 0.5 0.6 1 50 2.5",
                      "ENDWEAPONDATA"}));

    const TLines same{"$  RIFLE INSTANT_HIT 30.0 35.0 303 -1 4 8 12 11 0.4 0.5 0.6 1 50 1.0",
                      "ENDWEAPONDATA"};
    LineList lines = Lines(same);
    const std::vector<TPatchConflict> conflicts = ApplyEntryDiff(lines, patch, false);
    ASSERT_EQ(conflicts.size(), 1u) << Messages(conflicts);
    ASSERT_TRUE(conflicts.front().Field);
    EXPECT_EQ(conflicts.front().Field->Mine, "11");
    EXPECT_EQ(conflicts.front().Field->Base, "9");
    EXPECT_EQ(conflicts.front().Field->Theirs, "20");
    EXPECT_EQ(lines.Lines(), same);
}

// An entry and a line with its bytes below the end marker, each between the same two lines:
// the patch removes the one it names, and only that one.
TEST(PatchNoGuess, AnEntryIsNotALineWithItsBytes) {
    const std::string k = Gun("KNIFE", "1");
    const TLines old{"# c", k, "# c", "ENDWEAPONDATA", "# c", k, "# c"};
    for (const TLines& mod : {TLines{"# c", "# c", "ENDWEAPONDATA", "# c", k, "# c"},
                              TLines{"# c", k, "# c", "ENDWEAPONDATA", "# c", "# c"}}) {
        LineList lines = Lines(old);
        EXPECT_EQ(Messages(ApplyEntryDiff(lines, PatchOf(old, mod), false)), "");
        EXPECT_EQ(lines.Lines(), mod);
    }
    // The same step with its two neighbours only, as a patch made elsewhere may give it.
    TEntryDiff narrow;
    narrow.Hunks.push_back({5,
                            TDiffLine{"# c", std::nullopt, 4},
                            TDiffLine{"# c", std::nullopt, 5},
                            true,
                            {TDiffLine{k, std::nullopt, 5}},
                            {}});
    LineList lines = Lines(old);
    EXPECT_EQ(Messages(ApplyEntryDiff(lines, narrow, false)), "");
    EXPECT_EQ(lines.Lines(), (TLines{"# c", k, "# c", "ENDWEAPONDATA", "# c", "# c"}));
}

// A step that turns "# a" into "# b" between "# a" and "# b", carried onto lines where it
// fits both as it was and, one line further, as it becomes: it cannot be told whether it is
// made, a conflict.
TEST(PatchNoGuess, AStepThatFitsBothWaysIsNotTakenAsMade) {
    TEntryDiff patch;
    patch.Hunks.push_back({1,
                           TDiffLine{"# a", std::nullopt, 0},
                           TDiffLine{"# b", std::nullopt, 2},
                           true,
                           {TDiffLine{"# a", std::nullopt, 1}},
                           {TDiffLine{"# b", std::nullopt, 1}}});
    const TLines both{"# a", "# a", "# b", "# b", "ENDWEAPONDATA"};
    for (const bool force : {false, true}) {
        LineList lines = Lines(both);
        const std::vector<TPatchConflict> conflicts = ApplyEntryDiff(lines, patch, force);
        ASSERT_EQ(conflicts.size(), 1u) << Messages(conflicts);
        EXPECT_NE(conflicts.front().Message.find("cannot be told whether it is made"),
                  std::string::npos)
            << conflicts.front().Message;
        EXPECT_EQ(lines.Lines(), both);
    }
}
