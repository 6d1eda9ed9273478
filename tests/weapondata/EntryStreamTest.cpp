#include "EntryStream.h"
#include "Errors.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {
using namespace std::string_literals;
using Listed = std::vector<std::pair<std::string, int>>;

Listed OfLoadedText(const std::string& Text, const TEntryListing& Listing) {
    LineList lines;
    lines.SetText(Text);
    std::vector<TListedEntry> entries;
    ListEntryLines(lines, Listing, entries);
    Listed listed;
    for (const auto& entry : entries)
        listed.emplace_back(entry.Name, entry.Line);
    return listed;
}

// The text fed in pieces of PieceSize bytes.
Listed OfStream(const std::string& Text, const TEntryListing& Listing, std::size_t PieceSize) {
    TEntryStream stream(Listing);
    for (std::size_t at = 0; at < Text.size(); at += PieceSize)
        stream.Feed(std::string_view(Text).substr(at, PieceSize));
    stream.Finish();
    Listed listed;
    stream.Visit([&listed](std::string_view Name, int Line) { listed.emplace_back(Name, Line); });
    return listed;
}

struct StreamCase {
    const char* What;
    std::string Text;
    Listed Weapons;
    Listed GunAiming;
};

void PrintTo(const StreamCase& Case, std::ostream* Out) {
    *Out << Case.What;
}

class StreamTest : public testing::TestWithParam<StreamCase> {};

TEST_P(StreamTest, ListsAsALoadedFileDoesInAnyPieces) {
    const auto& c = GetParam();
    SCOPED_TRACE(c.What);
    for (const auto& [listing, expected] :
         {std::pair{&WeaponListing(), c.Weapons}, std::pair{&GunAimingListing(), c.GunAiming}}) {
        EXPECT_EQ(OfLoadedText(c.Text, *listing), expected);
        // Pieces of every size from one byte up cut every break, CR LF pairs included,
        // at every place.
        for (std::size_t size = 1; size <= c.Text.size() + 1; ++size)
            EXPECT_EQ(OfStream(c.Text, *listing, size), expected) << "pieces of " << size;
    }
}

// Each listed name found in the file as the first line listed under it, with its bytes; a
// name the listing lacks (or that only a later line of it has) is not found.
TEST_P(StreamTest, FindsTheFirstLineListedUnderAName) {
    const auto& c = GetParam();
    SCOPED_TRACE(c.What);
    kvtest::TTempDir dir;
    const auto path = dir / "weapon.dat";
    kvtest::WriteBytes(path, c.Text);
    LineList lines;
    lines.SetText(c.Text);
    for (const auto& [listing, expected] :
         {std::pair{&WeaponListing(), c.Weapons}, std::pair{&GunAimingListing(), c.GunAiming}}) {
        for (const auto& [name, line] : expected) {
            const auto first = std::find_if(expected.begin(), expected.end(),
                                            [&](const auto& e) { return e.first == name; });
            const auto found = FindFileEntry(kvtest::Utf8(path), *listing, name);
            if (name.empty()) {
                EXPECT_FALSE(found.has_value());
                continue;
            }
            ASSERT_TRUE(found.has_value()) << name;
            EXPECT_EQ(found->Index, first->second) << name;
            EXPECT_EQ(found->Text, lines.Get(first->second)) << name;
        }
        for (const std::string other : {"NOPE", "ZAP", "AIM", "ZAP[9]", "LATE", ""}) {
            const bool listed = std::any_of(expected.begin(), expected.end(),
                                            [&](const auto& e) { return e.first == other; });
            if (!listed) {
                EXPECT_FALSE(FindFileEntry(kvtest::Utf8(path), *listing, other).has_value())
                    << other;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StreamTest,
    testing::Values(
        StreamCase{"empty text", "", {}, {}},
        StreamCase{"no end marker, nothing listed", "$ ZAP 1\n% AIM 2\n$ BOLT 3\n", {}, {}},
        StreamCase{"end marker in another letter case, without a break after it",
                   "$ ZAP 1\n% AIM 2\nEndWeaponData",
                   {{"ZAP", 0}},
                   {{"AIM", 1}}},
        StreamCase{"a blank after the marker makes it none", "$ ZAP 1\nENDWEAPONDATA \n", {}, {}},
        StreamCase{"only the first marker counts",
                   "$ ZAP 1\nENDWEAPONDATA\n$ ZAP 2\n% LATE 3\nendweapondata\n",
                   {{"ZAP", 0}},
                   {}},
        StreamCase{"CR alone breaks lines",
                   "$ ZAP 1\r$ ZAP 2\r% AIM 3\rENDWEAPONDATA\r",
                   {{"ZAP", 0}, {"ZAP[1]", 1}},
                   {{"AIM", 2}}},
        StreamCase{"CR LF, LF and CR mixed, with empty lines between them",
                   "$ A 1\r\n\r\r\n$ B 2\n\rENDWEAPONDATA",
                   {{"A", 0}, {"[1]", 2}, {"B", 3}},
                   {}},
        StreamCase{"NUL is a byte like any other",
                   "$ Z\0P 1\n% A\0M 2\nENDWEAPONDATA\0\nENDWEAPONDATA\n"s,
                   {{"Z\0P"s, 0}},
                   {{"A\0M"s, 1}}},
        StreamCase{"a comment inside a run does not break it",
                   "$ ZAP 1\n# ZAP note\n$ ZAP 2\n$ ZAP 3 100%\n$ BOLT 4\n$ ZAP 5\nENDWEAPONDATA",
                   {{"ZAP", 0}, {"ZAP[1]", 2}, {"BOLT", 4}, {"ZAP", 5}},
                   {}},
        StreamCase{"blank lines at the start are a run of the empty name",
                   "\n\n$ ZAP 1\n\nENDWEAPONDATA\n",
                   {{"[1]", 0}, {"[2]", 1}, {"ZAP", 2}},
                   {}},
        StreamCase{"names lose control bytes at their ends, after the suffix is added",
                   "$ \x01ZAP\x1F 1\n$ \x01ZAP\x1F 2\n% \x02"
                   "AIM\x03 3\n$ \x01 4\nENDWEAPONDATA",
                   {{"ZAP", 0}, {"ZAP\x1F[1]", 1}, {"", 3}},
                   {{"AIM", 2}}}));

// A file larger than one read: pieces end inside lines and between CR and LF.
TEST(VisitFileEntries, ListsALargeFileAsItsLoadDoes) {
    std::string text;
    const char* const breaks[] = {"\r\n", "\n", "\r"};
    for (int i = 0; text.size() < 300000; ++i) {
        text += i % 5 == 0 ? "# note " : (i % 7 == 0 ? "% AIM" : "$ RUN");
        text += std::to_string(i / 3) + " " + std::to_string(i) + breaks[i % 3];
    }
    text += "ENDWEAPONDATA\r\n$ LATE 1\r\n";
    kvtest::TTempDir dir;
    const auto path = dir / "weapon.dat";
    kvtest::WriteBytes(path, text);
    LineList lines;
    lines.LoadFromFile(kvtest::Utf8(path));
    for (const auto* listing : {&WeaponListing(), &GunAimingListing()}) {
        std::vector<TListedEntry> loaded;
        ListEntryLines(lines, *listing, loaded);
        Listed expected;
        for (const auto& entry : loaded)
            expected.emplace_back(entry.Name, entry.Line);
        Listed streamed;
        VisitFileEntries(kvtest::Utf8(path), *listing, [&](std::string_view Name, int Line) {
            streamed.emplace_back(Name, Line);
        });
        ASSERT_GT(expected.size(), 1000u);
        EXPECT_EQ(streamed, expected);
    }
}

// An entry near the top of a file of several megabytes, then Tail: what follows decides
// whether the end marker the entry needs is there. The search stops reading at the entry and
// looks for the marker from the file's end; these are the places it could go wrong.
struct TFarCase {
    const char* What;
    std::string Tail;
    bool Found;
};

void PrintTo(const TFarCase& Case, std::ostream* Out) {
    *Out << Case.What;
}

std::string Filler(std::size_t Bytes, const char* Line) {
    std::string text;
    for (int i = 0; text.size() < Bytes; ++i)
        text += Line + std::to_string(i) + " 1 2 3\r\n";
    return text;
}

class FindFarFromTheEnd : public testing::TestWithParam<TFarCase> {};

TEST_P(FindFarFromTheEnd, FindsTheEntryOnlyWithTheMarkerAfterIt) {
    kvtest::TTempDir dir;
    const auto path = dir / "weapon.dat";
    // A run of ZAP, so the suffix comes from the lines before it.
    const std::string text = "$ ZAP 1\r\n$ ZAP 2\r\n" + Filler(3 << 20, "$ FILL") + GetParam().Tail;
    kvtest::WriteBytes(path, text);
    const auto found = FindFileEntry(kvtest::Utf8(path), WeaponListing(), "ZAP[1]");
    ASSERT_EQ(found.has_value(), GetParam().Found);
    if (found) {
        EXPECT_EQ(found->Index, 1);
        EXPECT_EQ(found->Text, "$ ZAP 2");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tails, FindFarFromTheEnd,
    testing::Values(
        TFarCase{"marker_last", "ENDWEAPONDATA\r\n", true},
        TFarCase{"marker_in_small_letters_without_a_break", "endweapondata", true},
        TFarCase{"marker_after_CR_alone", "\rENDWEAPONDATA\r", true},
        TFarCase{"marker_then_lines", "ENDWEAPONDATA\r\n$ LATE 1\r\n# after\r\n", true},
        // More after the marker than is searched from the end: the file is read on.
        TFarCase{"marker_then_megabytes", "ENDWEAPONDATA\r\n" + Filler(3 << 20, "# note"), true},
        TFarCase{"no_marker", "", false},
        TFarCase{"marker_with_a_blank", "ENDWEAPONDATA \r\n", false},
        TFarCase{"marker_inside_a_line", "# ENDWEAPONDATA\r\nXENDWEAPONDATA\r\n", false},
        TFarCase{"marker_cut_short", "ENDWEAPONDAT\r\nNDWEAPONDATA\r\n", false}),
    [](const testing::TestParamInfo<TFarCase>& Info) { return std::string(Info.param.What); });

// Lines without the name searched for are passed over quickly; they still end a run, or
// not, as the listing says.
TEST(FindFileEntry, LinesWithoutTheNameEndARunAsTheListingSays) {
    kvtest::TTempDir dir;
    const auto path = dir / "weapon.dat";
    kvtest::WriteBytes(path, "$ ZAP 1\n$ ZAP 2\n$ BOLT 3\n$ ZAP 4\n# note\n$ ZAP 5\n"
                             "$ BOLT 6 100%\n$ ZAP 7\nENDWEAPONDATA\n");
    const struct {
        const char* Name;
        int Line; // -1: not found
    } cases[] = {{"ZAP", 0},
                 {"ZAP[1]", 1},
                 {"BOLT", 2},
                 // BOLT ended the first run; a comment or a line with % ends none.
                 {"ZAP[2]", 7},
                 {"ZAP[3]", -1}};
    for (const auto& c : cases) {
        const auto found = FindFileEntry(kvtest::Utf8(path), WeaponListing(), c.Name);
        EXPECT_EQ(found ? found->Index : -1, c.Line) << c.Name;
    }
}

// Of several spellings of a name the first that a line is listed under counts, wherever in
// the file the others are; a file without the end marker says so.
TEST(SearchFileEntry, TakesTheFirstSpellingThatIsListedAndTellsAMissingEndMarker) {
    kvtest::TTempDir dir;
    const auto path = dir / "weapon.dat";
    kvtest::WriteBytes(path, "$ KNIFE\xE9 1\n$ BOLT 2\n$ KNIFE\xC3\xA9 3\nENDWEAPONDATA\n");
    const struct {
        std::vector<std::string> Names;
        int Line; // -1: none
        std::size_t Name;
    } cases[] = {{{"KNIFE\xC3\xA9", "KNIFE\xE9"}, 2, 0},
                 {{"KNIFE\xE9", "KNIFE\xC3\xA9"}, 0, 0},
                 {{"SPEAR", "BOLT"}, 1, 1},
                 {{"SPEAR", "AXE"}, -1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Names.front());
        const TFileEntrySearch search =
            SearchFileEntry(kvtest::Utf8(path), WeaponListing(), c.Names);
        EXPECT_EQ(search.Found ? search.Found->Index : -1, c.Line);
        if (search.Found) {
            EXPECT_EQ(search.Name, c.Name);
        }
        EXPECT_FALSE(search.NoEndMarker);
    }
    kvtest::WriteBytes(path, "$ KNIFE 1\n$ BOLT 2\n");
    const TFileEntrySearch unlisted =
        SearchFileEntry(kvtest::Utf8(path), WeaponListing(), {"BOLT"});
    EXPECT_FALSE(unlisted.Found.has_value());
    EXPECT_TRUE(unlisted.NoEndMarker);
    int visited = 0;
    EXPECT_FALSE(VisitFileEntries(kvtest::Utf8(path), WeaponListing(),
                                  [&](std::string_view, int) { ++visited; }));
    EXPECT_EQ(visited, 0);
}

TEST(FindFileEntry, AMissingFileIsAnOpenError) {
    kvtest::TTempDir dir;
    EXPECT_THROW(FindFileEntry(kvtest::Utf8(dir / "missing.dat"), WeaponListing(), "ZAP"),
                 EFOpenError);
}

TEST(VisitFileEntries, AMissingFileIsAnOpenError) {
    kvtest::TTempDir dir;
    bool visited = false;
    EXPECT_THROW(VisitFileEntries(kvtest::Utf8(dir / "missing.dat"), WeaponListing(),
                                  [&](std::string_view, int) { visited = true; }),
                 EFOpenError);
    EXPECT_FALSE(visited);
}
} // namespace
