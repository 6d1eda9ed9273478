/*
 * Checks how the lines of a weapon file become lists of entry names, and how such a name leads
 * back to the one line it stands for. Texts become a LineList through Make, and Listed collects
 * the names that a listing, weapon or gun aiming, finds in it. The same names then go to the calls
 * that resolve an entry, read one of its fields or replace its line, while EntryPosition is
 * checked the other way round, from a line to its place in the list. Most checks are one test body
 * run over a table of cases, so new behaviour is usually covered by adding a row. The last two
 * tests load their lines from a file on disk.
 */
#include "EntryIndex.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using namespace std::string_literals;
using Names = std::vector<std::string>;

LineList Make(std::string_view text) {
    LineList lines;
    lines.SetText(text);
    return lines;
}

// ListEntries appends to the vector it is given, so each call starts from an empty one and returns
// the names of this listing alone.
Names Listed(const LineList& lines, const TEntryListing& listing) {
    Names names;
    ListEntries(lines, listing, names);
    return names;
}

struct ListCase {
    const char* What;
    std::string Text;
    Names Weapons;
    // Defaults to no names, so a case about weapons alone can leave it out and still checks that
    // the gun aiming list stays empty.
    Names GunAiming = {};
};

class ListingTest : public testing::TestWithParam<ListCase> {};

TEST_P(ListingTest, ListsTheExpectedNames) {
    const auto& c = GetParam();
    const LineList lines = Make(c.Text);
    EXPECT_EQ(Listed(lines, WeaponListing()), c.Weapons) << c.What;
    EXPECT_EQ(Listed(lines, GunAimingListing()), c.GunAiming) << c.What;
}

// A message names one entry by its line, reading only the lines near it.
TEST_P(ListingTest, EachLineAloneIsNamedAsTheListNamesIt) {
    const auto& c = GetParam();
    const LineList lines = Make(c.Text);
    int end = 0;
    // Matches the end marker in just the two spellings the cases use. A new case with a mixed-case
    // marker would run to the end of the text here and be skipped, unless its spelling is added to
    // this condition.
    while (end < lines.Count() && lines.Get(end) != "ENDWEAPONDATA" &&
           lines.Get(end) != "endweapondata")
        ++end;
    // ListsTheExpectedNames still runs on these texts and expects both lists to be empty.
    if (end == lines.Count())
        GTEST_SKIP() << "no end marker: nothing is listed";
    Names weapons;
    Names gunAiming;
    for (int line = 0; line < end; ++line) {
        // An empty name means that this listing does not show the line. Gathering the other names
        // in line order must give the same list as ListEntries, counts included.
        if (std::string name = ListedName(lines, WeaponListing(), line); !name.empty())
            weapons.push_back(name);
        if (std::string name = ListedName(lines, GunAimingListing(), line); !name.empty())
            gunAiming.push_back(name);
    }
    EXPECT_EQ(weapons, c.Weapons) << c.What;
    EXPECT_EQ(gunAiming, c.GunAiming) << c.What;
}

// A weapon line with # or % anywhere in it is left out and does not count: of the six lines in the
// first case, those with the comment, the note and 100% drop out, so "$ ZAP 5" is the third of its
// run and becomes ZAP[2]. A count belongs to an unbroken run, so ZAP after BOLT starts bare again.
// Gun aiming names get no count, and field 1 must be exactly %, which rules out "%AIMX", "%%" and
// a % after leading blanks. Trimming a name stops at the first byte that is kept: \x7F stays, and
// so does the \x02 behind it.
INSTANTIATE_TEST_SUITE_P(
    Files, ListingTest,
    testing::Values(
        ListCase{"marked lines anywhere are skipped without breaking a run",
                 "$ ZAP 1\n# ZAP comment\n$ ZAP 2\n$ ZAP 3 # trailing note\n$ ZAP 4 100%\n"
                 "$ ZAP 5\nENDWEAPONDATA\n",
                 {"ZAP", "ZAP[1]", "ZAP[2]"}},
        ListCase{"a marked line of another name does not break a run",
                 "$ ZAP 1\n# BOLT note\n$ ZAP 2\n% AIM 3\n$ ZAP 4\nENDWEAPONDATA\n",
                 {"ZAP", "ZAP[1]", "ZAP[2]"},
                 {"AIM"}},
        ListCase{"a different name resets the count",
                 "$ ZAP 1\n$ ZAP 2\n$ BOLT 3\n$ ZAP 4\n$ ZAP 5\nENDWEAPONDATA",
                 {"ZAP", "ZAP[1]", "BOLT", "ZAP", "ZAP[1]"}},
        ListCase{"no end marker, no entries", "$ ZAP 1\n% ZAP 2\n$ BOLT 3\n", {}},
        ListCase{"end marker in any letter case", "$ ZAP 1\nendweapondata\n$ LATE 2", {"ZAP"}},
        ListCase{"a blank after the end marker makes it no end marker",
                 "$ ZAP 1\n% ZAP 1\nENDWEAPONDATA \n$ LATE 2",
                 {}},
        ListCase{"nothing at or after the end marker",
                 "% AIM 1\n$ ZAP 1\nENDWEAPONDATA\n$ ZAP 2\n% AIM2 3\nENDWEAPONDATA",
                 {"ZAP"},
                 {"AIM"}},
        ListCase{"blanks are collapsed first, leading ones leave an empty first field",
                 "$\t\tZAP  1\n  $ BOLT 2\n\t\xA3 CLUB 3\nENDWEAPONDATA",
                 {"ZAP", "$", "\xA3"}},
        ListCase{"names lose control characters at both ends",
                 "$ \x01ZAP\x1F 1\n\xA3 \x7F\x02\xE9X 2\nENDWEAPONDATA",
                 {"ZAP", "\x7F\x02\xE9X"}},
        ListCase{"a run counts past nine",
                 "$ ZAP 0\n$ ZAP 1\n$ ZAP 2\n$ ZAP 3\n$ ZAP 4\n$ ZAP 5\n$ ZAP 6\n$ ZAP 7\n"
                 "$ ZAP 8\n$ ZAP 9\n$ ZAP 10\nENDWEAPONDATA",
                 {"ZAP", "ZAP[1]", "ZAP[2]", "ZAP[3]", "ZAP[4]", "ZAP[5]", "ZAP[6]", "ZAP[7]",
                  "ZAP[8]", "ZAP[9]", "ZAP[10]"}},
        ListCase{"gun aiming: field 1 exactly %, duplicates as they are",
                 "% AIM 1\n%AIMX 2\n  % AIMY 3\n# % AIMZ 4\n%% AIMW 5\n% AIM 6\n%\tBOLT 7\n"
                 "ENDWEAPONDATA",
                 {},
                 {"AIM", "AIM", "BOLT"}}));

TEST(ListEntries, ExplicitFormsAppendAndMayListToTheEnd) {
    const LineList lines = Make("; note\nW ZAP 1\nW ZAP 2\nT AIM 3\n");
    // Starts with a name in it to show that both calls add to the vector and clear nothing.
    Names names{"already there"};
    ListEntries(lines, " ", "", ";T", 2, names);
    EXPECT_EQ(names, (Names{"already there", "ZAP", "ZAP[1]"}));
    ListTaggedEntries(lines, " ", "", "T", 1, names);
    EXPECT_EQ(names, (Names{"already there", "ZAP", "ZAP[1]", "AIM"}));
    // The text has no END line, so a listing that asks for that marker adds nothing, even though
    // the two W lines would otherwise match.
    Names none;
    ListEntries(lines, " ", "END", ";T", 2, none);
    EXPECT_TRUE(none.empty());
}

// Each case: the listing resolves Name to line Line, which ReplaceEntryLine then
// replaces alone. Every case is one a scan of all lines for field 2 gets wrong.
struct ResolveCase {
    const char* What;
    std::string Text;
    bool GunAiming;
    std::string Name;
    // Counted from 0 over all lines of Text, comments included.
    int Line;
    // Tells the expected line from others with the same name. Where two lines are identical, only
    // Line can tell them apart.
    std::string Field3;
};

class ResolveTest : public testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveTest, ReadsAndReplacesExactlyTheListedLine) {
    const auto& c = GetParam();
    const TEntryListing& listing = c.GunAiming ? GunAimingListing() : WeaponListing();
    LineList lines = Make(c.Text);
    // A full copy, taken before the replacement, against which the loop at the end compares the
    // untouched lines.
    const LineList before = lines;
    SCOPED_TRACE(c.What);

    EXPECT_EQ(ResolveEntry(lines, listing, c.Name), c.Line);
    EXPECT_EQ(GetEntryField(lines, listing, c.Name, 3), c.Field3);
    // Must come after the two reads: the new line is named REPLACED, so the old name may no longer
    // lead to this line.
    EXPECT_EQ(ReplaceEntryLine(lines, listing, c.Name, "$ REPLACED 0"), c.Line);
    for (int i = 0; i < lines.Count(); ++i)
        EXPECT_EQ(lines.Get(i), i == c.Line ? "$ REPLACED 0" : before.Get(i)) << "line " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Names, ResolveTest,
    testing::Values(
        ResolveCase{"comment inside a run", "$ PISTOL 1\n# PISTOL 9\n$ PISTOL 2\nENDWEAPONDATA",
                    false, "PISTOL[1]", 2, "2"},
        ResolveCase{"earlier comment with the name", "# PISTOL 9\n$ PISTOL 1\nENDWEAPONDATA", false,
                    "PISTOL", 1, "1"},
        ResolveCase{"weapon beside gun aiming", "% PISTOL 7\n$ PISTOL 1\nENDWEAPONDATA", false,
                    "PISTOL", 1, "1"},
        ResolveCase{"gun aiming beside weapon", "$ PISTOL 1\n% PISTOL 7\nENDWEAPONDATA", true,
                    "PISTOL", 1, "7"},
        ResolveCase{"ninth of a run",
                    "$ ZAP 0\n$ ZAP 1\n$ ZAP 2\n$ ZAP 3\n$ ZAP 4\n$ ZAP 5\n$ ZAP 6\n$ ZAP 7\n"
                    "$ ZAP 8\n$ ZAP 9\nENDWEAPONDATA",
                    false, "ZAP[8]", 8, "8"},
        ResolveCase{"tenth of a run",
                    "$ ZAP 0\n$ ZAP 1\n$ ZAP 2\n$ ZAP 3\n$ ZAP 4\n$ ZAP 5\n$ ZAP 6\n$ ZAP 7\n"
                    "$ ZAP 8\n$ ZAP 9\nENDWEAPONDATA",
                    false, "ZAP[9]", 9, "9"},
        ResolveCase{"second of two identical lines", "$ ZAP 1\n$ ZAP 1\nENDWEAPONDATA", false,
                    "ZAP[1]", 1, "1"},
        ResolveCase{"identical line ignoring case earlier",
                    "$ zap 1\n$ ZAP 1\n$ ZAP 1\nENDWEAPONDATA", false, "ZAP[1]", 2, "1"},
        ResolveCase{"leading blanks name the entry by its marker",
                    "$ ZAP 1\n  $ BOLT 2\nENDWEAPONDATA", false, "$", 1, "BOLT"},
        ResolveCase{"name with control characters trimmed", "$ \x01ZAP\x02 5\nENDWEAPONDATA", false,
                    "ZAP", 0, "5"},
        ResolveCase{"run broken by another name", "$ ZAP 1\n$ BOLT 2\n$ ZAP 3\nENDWEAPONDATA",
                    false, "ZAP", 0, "1"},
        ResolveCase{"duplicate gun aiming: the first", "% AIM 1\n% AIM 2\nENDWEAPONDATA", true,
                    "AIM", 0, "1"}));

struct MissCase {
    const char* What;
    std::string Text;
    bool GunAiming;
    std::string Name;
};

class UnresolvedTest : public testing::TestWithParam<MissCase> {};

TEST_P(UnresolvedTest, ChangesNothing) {
    const auto& c = GetParam();
    const TEntryListing& listing = c.GunAiming ? GunAimingListing() : WeaponListing();
    LineList lines = Make(c.Text);
    // Declared with plain auto, this is a copy of the lines, so it cannot change along with them.
    const auto before = lines.Lines();
    SCOPED_TRACE(c.What);
    EXPECT_EQ(ResolveEntry(lines, listing, c.Name), -1);
    // Field 1 is asked for because every line in these cases starts with a marker: a line found by
    // mistake would give that marker and not an empty string.
    EXPECT_EQ(GetEntryField(lines, listing, c.Name, 1), "");
    EXPECT_EQ(ReplaceEntryLine(lines, listing, c.Name, "$ REPLACED 0"), std::nullopt);
    EXPECT_EQ(lines.Lines(), before);
}

// A name resolves only if the chosen listing shows it in exactly that form. ZAP, BOLT, ZAP lists
// ZAP twice but never ZAP[1], and "zap" does not find ZAP, although the end marker itself may be
// in either case. A line with a marker and no name cannot be reached through the empty name.
INSTANTIATE_TEST_SUITE_P(
    Names, UnresolvedTest,
    testing::Values(
        MissCase{"after the end marker", "$ ZAP 1\nENDWEAPONDATA\n$ LATE 2", false, "LATE"},
        MissCase{"run continued after the end marker", "$ ZAP 1\nENDWEAPONDATA\n$ ZAP 2", false,
                 "ZAP[1]"},
        MissCase{"gun aiming after the end marker", "% AIM 1\nENDWEAPONDATA\n% LATE 2", true,
                 "LATE"},
        MissCase{"no end marker", "$ ZAP 1\n% AIM 2", false, "ZAP"},
        MissCase{"only in a comment", "# ZAP 1\n$ BOLT 2\nENDWEAPONDATA", false, "ZAP"},
        MissCase{"weapon through the gun aiming list", "$ ZAP 1\nENDWEAPONDATA", true, "ZAP"},
        MissCase{"gun aiming through the weapon list", "% AIM 1\nENDWEAPONDATA", false, "AIM"},
        MissCase{"another letter case", "$ ZAP 1\nENDWEAPONDATA", false, "zap"},
        MissCase{"a count never listed", "$ ZAP 1\n$ BOLT 2\n$ ZAP 3\nENDWEAPONDATA", false,
                 "ZAP[1]"},
        MissCase{"unknown", "$ ZAP 1\nENDWEAPONDATA", false, "BOLT"},
        MissCase{"empty name", "$ ZAP 1\n$\nENDWEAPONDATA", false, ""},
        MissCase{"empty gun aiming name", "% AIM 1\n%\nENDWEAPONDATA", true, ""}));

// Runs of blanks and tabs count as one separator, so the fields are $, ZAP, 1, 2 and 3. Number 0
// stands for the last field with text, here "3" in spite of the trailing blanks, and a number past
// the end gives an empty string.
TEST(GetEntryField, NumbersFieldsLikeExtractWord) {
    const LineList lines = Make("$   ZAP  1\t\t2 3  \nENDWEAPONDATA");
    const auto field = [&](int number) {
        return GetEntryField(lines, WeaponListing(), "ZAP", number);
    };
    EXPECT_EQ(field(1), "$");
    EXPECT_EQ(field(2), "ZAP");
    EXPECT_EQ(field(4), "2");
    EXPECT_EQ(field(0), "3");
    EXPECT_EQ(field(5), "3");
    EXPECT_EQ(field(6), "");
    EXPECT_EQ(field(100), "");
}

// Each case: which entry of the listing shows line Line, counted from 0; -1 for none.
struct PositionCase {
    const char* What;
    std::string Text;
    bool GunAiming;
    int Line;
    int Position;
};

class PositionTest : public testing::TestWithParam<PositionCase> {};

TEST_P(PositionTest, FindsTheEntryThatReachesTheLine) {
    const auto& c = GetParam();
    const LineList lines = Make(c.Text);
    EXPECT_EQ(EntryPosition(lines, c.GunAiming ? GunAimingListing() : WeaponListing(), c.Line),
              c.Position)
        << c.What;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PositionTest,
    testing::Values(
        PositionCase{"after a comment", "# note\n$ ZAP 1\n$ BOLT 2\nENDWEAPONDATA", false, 2, 1},
        PositionCase{"inside a run", "$ ZAP 1\n$ ZAP 2\n$ ZAP 3\nENDWEAPONDATA", false, 2, 2},
        PositionCase{"listed bare again after a broken run: lookups reach the first",
                     "$ ZAP 1\n$ BOLT 2\n$ ZAP 3\nENDWEAPONDATA", false, 2, -1},
        PositionCase{"a repeated gun-aiming name reaches the first only",
                     "% AIM 1\n% AIM 2\nENDWEAPONDATA", true, 1, -1},
        PositionCase{"gun aiming among weapons", "$ AIM 1\n% AIM 2\n% BOLT 3\nENDWEAPONDATA", true,
                     2, 1},
        PositionCase{"a comment line is no entry", "$ ZAP 1\n# ZAP\nENDWEAPONDATA", false, 1, -1},
        PositionCase{"past the end marker", "$ ZAP 1\nENDWEAPONDATA\n$ BOLT 2", false, 2, -1}));

// Any byte but the line breaks, in a name or a value, survives load, list, resolve,
// replacing a line by itself and save. '#', '%' and blanks cannot be in a weapon name:
// they go into gun-aiming names, values and separators instead.
TEST(EntryRoundTrip, EveryByteValueSurvives) {
    std::string text;
    Names weapons, aiming;
    const auto byte = [](int b) { return std::string(1, static_cast<char>(b)); };
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
// GCC 12 bug 105651: at -O3, "N" + std::string&& is taken for an overlapping copy.
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    for (int b = 1; b < 256; ++b) {
        // A line break would split the line in two, and a blank or tab would split the name into
        // two fields.
        if (b == '\r' || b == '\n' || b == ' ' || b == '\t')
            continue;
        if (b != '#' && b != '%') {
            // The byte stands between N and X because control characters are trimmed from the ends
            // of a name. It also makes each name different from the one before, so no name gets a
            // count.
            weapons.push_back("N" + byte(b) + "X");
            text += "$ N" + byte(b) + "X 1" + byte(b) + "2\t" + byte(b) + "\r\n";
        }
        aiming.push_back("G" + byte(b) + "X");
        // The mixed separator is there to show that replacing a line by its own copy does not
        // collapse its blanks.
        text += "% G" + byte(b) + "X " + byte(b) + " \t 0.5\r\n";
    }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    text += "ENDWEAPONDATA\r\n";

    kvtest::TTempDir dir;
    const auto path = dir / "weapon.dat";
    kvtest::WriteBytes(path, text);
    LineList lines;
    lines.LoadFromFile(path.string());
    // ASSERT stops the test here if a list is wrong, since the loop below takes its names from the
    // same lists.
    ASSERT_EQ(Listed(lines, WeaponListing()), weapons);
    ASSERT_EQ(Listed(lines, GunAimingListing()), aiming);

    for (const auto* listing : {&WeaponListing(), &GunAimingListing()}) {
        for (const auto& name : Listed(lines, *listing)) {
            const int line = ResolveEntry(lines, *listing, name);
            // Has to stop the test on -1, because the line number is used as an index just below.
            ASSERT_GE(line, 0) << name;
            EXPECT_EQ(GetEntryField(lines, *listing, name, 2), name);
            // Copied first, so that the replacement does not read its text from the line it is
            // writing.
            const std::string copy = lines.Get(line);
            EXPECT_EQ(ReplaceEntryLine(lines, *listing, name, copy), line);
        }
    }
    lines.SaveToFile(path.string());
    // Compares whole files, line ends included. Inside EXPECT_TRUE a mismatch is reported without
    // printing both texts, which are full of control bytes.
    EXPECT_TRUE(kvtest::ReadBytes(path) == text);
}

// An invented weapon file as the editor would open it.
TEST(EntryFixture, ListsAndEditsALoadedFile) {
    // The names, values and line number below mirror entries.dat and must change with it.
    LineList lines;
    lines.LoadFromFile(kvtest::DataFile("entries.dat").string());
    EXPECT_EQ(Listed(lines, WeaponListing()),
              (Names{"CLUB", "ZAPPER", "ZAPPER[1]", "ZAPPER[2]", "NAILGUN"}));
    EXPECT_EQ(Listed(lines, GunAimingListing()), (Names{"ZAPPER", "NAILGUN"}));
    EXPECT_EQ(GetEntryField(lines, WeaponListing(), "ZAPPER[2]", 0), "0003");
    EXPECT_EQ(GetEntryField(lines, GunAimingListing(), "NAILGUN", 4), "0.25");
    // The line is the sixth of the file, counted from 0. Its replacement is again named ZAPPER, so
    // the run stays whole and ZAPPER[1] still finds it in the next check.
    EXPECT_EQ(ReplaceEntryLine(lines, WeaponListing(), "ZAPPER[1]", "$ ZAPPER 9"), 5);
    EXPECT_EQ(GetEntryField(lines, WeaponListing(), "ZAPPER[1]", 3), "9");
}
} // namespace
