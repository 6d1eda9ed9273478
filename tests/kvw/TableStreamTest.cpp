// Tables as import streams them in: a JSON table read event by event, rows applied as
// they end; what is not a table of rows refused with the row named and nothing changed;
// a table read from a file (a pipe as much as a file) as the same table held whole.
#include "Document.h"
#include "EntryTable.h"
#include "InputStream.h"
#include "KvwTestFiles.h"

#include <gtest/gtest.h>

namespace {
using namespace kvwtest;

LineList Small() {
    LineList lines;
    lines.LoadFromFile((DataDir() / "small.dat").string());
    return lines;
}

// small.dat's first weapon, as a JSON row with Rest after its entry.
std::string Row(const std::string& Rest) {
    return R"({"list": "weapon", "line": 2, "entry": "KNUCKLES")" + Rest + "}";
}

struct TBrokenTable {
    const char* What;
    std::string Table;
    const char* Message; // a part of the refusal
};

TEST(JsonTableImport, RefusesWhatIsNoTableOfRowsNamingTheRow) {
    const TBrokenTable cases[] = {
        {"a number", "[5]", "not a JSON array of rows"},
        {"an object at the top", "[]x", "parse error"},
        {"no line", R"([{"list": "weapon", "entry": "KNUCKLES"}])", "row 1: no \"line\""},
        {"no list", "[" + Row("") + R"(, {"line": 3, "entry": "A"}])", "row 2: no \"list\""},
        {"a list that is no text", R"([{"list": 3, "line": 2, "entry": "KNUCKLES"}])",
         "row 1: \"list\" is no text"},
        {"a field that is no text", "[" + Row(R"(, "fields": {"target_range": 1.5})") + "]",
         "row 1: \"target_range\" is no text"},
        {"fields as an array", "[" + Row(R"(, "fields": ["1.5"])") + "]",
         "row 1: \"fields\" is not an object"},
        {"extra as text", "[" + Row(R"(, "extra": "x")") + "]", "row 1: \"extra\" is not an array"},
        {"an unknown field", "[" + Row(R"(, "fields": {"sharpness": "1"})") + "]",
         "row 1: unknown field \"sharpness\""},
        {"a line given as text", "[" + Row("").replace(Row("").find("2"), 1, "\"2\"") + "]",
         "no line \"2\""},
        {"cut off", "[" + Row(R"(, "fields": {"target_range": "1.5")"), "parse error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        LineList lines = Small();
        try {
            ImportTable(lines, c.Table);
            ADD_FAILURE() << "imported " << c.Table;
        } catch (const EKvw& error) {
            EXPECT_NE(std::string(error.what()).find(c.Message), std::string::npos) << error.what();
        }
        EXPECT_EQ(lines.Lines(), Small().Lines());
    }
}

// A key mistyped would leave its values unread and the table imported as if untouched: it is
// refused whatever it holds, naming the row and the key, as an unknown CSV column is.
TEST(JsonTableImport, RefusesKeysItDoesNotKnow) {
    const struct {
        std::string Table;
        const char* Message;
    } cases[] = {
        {"[" + Row(R"(, "Fields": {"target_range": "1.5"})") + "]",
         "row 1: unknown key \"Fields\""},
        {"[" + Row(R"(, "fields": {"target_range": "1.5"}, "note": null)") + "]",
         "row 1: unknown key \"note\""},
        {"[" + Row("") + ", " + Row(R"(, "seen": [[], {}])") + "]", "row 2: unknown key \"seen\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Table);
        LineList lines = Small();
        try {
            ImportTable(lines, c.Table);
            ADD_FAILURE() << "imported";
        } catch (const EKvw& error) {
            EXPECT_NE(std::string(error.what()).find(c.Message), std::string::npos) << error.what();
        }
        EXPECT_EQ(lines.Lines(), Small().Lines());
    }
    // The keys export writes are taken.
    LineList lines = Small();
    const std::string table =
        "[" + Row(R"(, "fields": {"target_range": "1.5"}, "extra": ["x\u0081,\"y\"", "z\u0000"])") +
        "]";
    EXPECT_EQ(ImportTable(lines, table).Changed, 1);
    std::string edited = Small().Get(1);
    edited.replace(edited.find(" 1.0 1.5 "), 9, " 1.5 1.5 ");
    EXPECT_EQ(lines.Get(1), edited);
}

TEST(TableImport, AFileStreamedInIsTheTableHeldWhole) {
    TTempDir dir;
    // Tables of several pieces of the stream, the edit in the last row.
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "$ W" + std::to_string(i) +
                " USE 1.0 2 3 -1 1 G 5 6 0.1 0.2 0.3 1 10 1.0 1.0 1 2 3 4 5 6 7 1A00\r\n";
    LineList stored;
    stored.SetText(text + "ENDWEAPONDATA\r\n");
    std::string csv = ExportCsv(stored);
    std::string json = ExportJson(stored);
    csv.replace(csv.rfind(",USE,1.0,"), 9, ",USE,1.25,");
    json.replace(json.rfind("\"1.0\""), 5, "\"1.25\"");
    ASSERT_GT(csv.size(), 4u << 16);
    for (const std::string& table : {csv, "\xEF\xBB\xBF" + csv, json, "\xEF\xBB\xBF" + json}) {
        const fs::path path = dir / "table";
        WriteBytes(path, table);
        LineList held = stored, streamed = stored;
        const TImportResult fromText = ImportTable(held, table);
        TInputStream input(path.string());
        const TImportResult fromFile = ImportTable(streamed, input);
        EXPECT_EQ(fromFile.Changed, 1);
        EXPECT_EQ(fromText.Changed, 1);
        EXPECT_EQ(streamed.Lines(), held.Lines());
        EXPECT_NE(streamed.Lines(), stored.Lines());
    }
    EXPECT_THROW(TInputStream((dir / "missing").string()), EKvw);
}
} // namespace
