// Tables back from a spreadsheet: what a spreadsheet does to cells on its own (numbers
// reformatted, hex digits read as numbers, UTF-8 read in another code page) is either kept
// as stored or refused with the cell named; a byte-order mark is read past.
#include "Csv.h"
#include "Document.h"
#include "EntryTable.h"
#include "KvwTestFiles.h"

#include <gtest/gtest.h>

namespace {
using namespace kvwtest;

LineList Sheet() {
    LineList lines;
    lines.LoadFromFile((DataDir() / "sheet.dat").string());
    return lines;
}

// The exported CSV of sheet.dat with the cell of Entry's row under Column set to Cell.
std::string EditedCsv(const std::string& Entry, const std::string& Column,
                      const std::string& Cell) {
    std::vector<TCsvRecord> records = ParseCsv(ExportCsv(Sheet()));
    const TCsvRecord& header = records.front();
    const auto column = std::find(header.begin(), header.end(), Column) - header.begin();
    EXPECT_LT(static_cast<std::size_t>(column), header.size()) << Column;
    bool found = false;
    for (TCsvRecord& record : records)
        if (record[0] == "weapon" && record[2] == Entry) {
            record[static_cast<std::size_t>(column)] = Cell;
            found = true;
        }
    EXPECT_TRUE(found) << Entry;
    std::string text;
    for (const TCsvRecord& record : records)
        AppendCsvRecord(text, record);
    return text;
}

struct TCoercedCell {
    const char* Entry;  // the weapon row, as the table names it (UTF-8)
    const char* Column; // as the header names it
    const char* Cell;   // what the spreadsheet saved (UTF-8)
    const char* Row;    // how the refusal names the row
};

// Each is a spreadsheet's conversion of the stored value, never an edit.
const TCoercedCell kCoerced[] = {
    {"NAILGUN", "flags", "110", "row 2"},                // 0110: Move Aim + Throw read as a number
    {"007", "flags", "0", "row 3"},                      // 0E10 read as zero in scientific notation
    {"CUCHILLO\xC2\xA3", "flags", "3.11E+03", "row 4"},  // 3113 as a formatted number
    {"KNUCKLES", "flags", "11", "row 1"},                // 011 of the melee layout
    {"KNUCKLES", "marker", "\xC3\x82\xC2\xA3", "row 1"}, // the byte 0xA3 decoded twice
    {"KNUCKLES", "marker", "L", "row 1"},                // neither "$" nor 0xA3
    {"NAILGUN", "marker", "\xC2\xA3\xC2\xA3", "row 2"},
    {"007", "name", "7", "row 3"},  // a name read as a number
    {"007", "entry", "7", "row 3"}, // the same in the entry column
    {"CUCHILLO\xC2\xA3", "name", "CUCHILLO\xC3\x82\xC2\xA3", "row 4"}, // decoded twice
};

TEST(SpreadsheetImport, RefusesCoercedCellsNamingThem) {
    for (const TCoercedCell& cell : kCoerced) {
        SCOPED_TRACE(std::string(cell.Entry) + " " + cell.Column + " = " + cell.Cell);
        LineList lines = Sheet();
        const std::string table = EditedCsv(cell.Entry, cell.Column, cell.Cell);
        try {
            ImportTable(lines, table);
            ADD_FAILURE() << "imported";
        } catch (const EKvw& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(std::string(cell.Row) + ", entry \"" + cell.Entry + "\""),
                      std::string::npos)
                << message;
            EXPECT_NE(message.find(std::string("column ") + cell.Column), std::string::npos)
                << message;
        }
        EXPECT_EQ(lines.Text(), Sheet().Text()) << "changed though refused";
    }
}

struct TReformattedCell {
    const char* Entry;
    const char* Column;
    const char* Cell;
};

// The same number written another way: the stored text stays.
const TReformattedCell kReformatted[] = {
    {"NAILGUN", "target_range", "25"},  {"NAILGUN", "fire_offset_z", "0.1"},
    {"007", "weapon_slot", "9"},        {"007", "fire_offset_x", "0"},
    {"007", "target_range", "-0"},      {"NAILGUN", "damage", "12.000"},
    {"CUCHILLO\xC2\xA3", "extra", "5"},
};

TEST(SpreadsheetImport, KeepsStoredTextOfReformattedNumbers) {
    for (const TReformattedCell& cell : kReformatted) {
        SCOPED_TRACE(std::string(cell.Entry) + " " + cell.Column + " = " + cell.Cell);
        LineList lines = Sheet();
        const TImportResult result =
            ImportTable(lines, EditedCsv(cell.Entry, cell.Column, cell.Cell));
        EXPECT_EQ(result.Changed, 0);
        EXPECT_EQ(result.Kept, 1);
        EXPECT_EQ(lines.Text(), Sheet().Text());
    }
}

TEST(SpreadsheetImport, EditsBesideReformattedNumbersAreMade) {
    // A real edit in one cell, and what a spreadsheet's CSV has throughout: 25 for 25.0.
    std::string table = EditedCsv("NAILGUN", "target_range", "26");
    const std::string from = ",0.0,0.0,530,-1,09,";
    ASSERT_NE(table.find(from), std::string::npos);
    table.replace(table.find(from), from.size(), ",0,0,530,-1,9,");
    LineList lines = Sheet();
    const TImportResult result = ImportTable(lines, table);
    EXPECT_EQ(result.Changed, 1);
    EXPECT_EQ(result.Kept, 3);
    EXPECT_EQ(lines.Get(2), "$ NAILGUN INSTANT_HIT 26 30.0 510 -1 2 5 20 12 0.05 0.35 0.10 1 100 "
                            "0.9 1.0 12 22 17 32 42 37 250 0110");
    EXPECT_EQ(lines.Get(3), Sheet().Get(3));
}

TEST(SpreadsheetImport, FlagEditsWithAllTheirDigitsAreMade) {
    for (const char* flags : {"0111", "1110", "0a10"}) {
        LineList lines = Sheet();
        EXPECT_EQ(ImportTable(lines, EditedCsv("NAILGUN", "flags", flags)).Changed, 1) << flags;
        EXPECT_EQ(lines.Get(2).substr(lines.Get(2).rfind(' ') + 1), flags);
    }
}

TEST(SpreadsheetImport, ReadsPastAByteOrderMark) {
    const std::string bom = "\xEF\xBB\xBF";
    for (const std::string& table : {bom + ExportCsv(Sheet()), bom + ExportJson(Sheet()),
                                     bom + EditedCsv("NAILGUN", "damage", "13")}) {
        LineList lines = Sheet();
        const TImportResult result = ImportTable(lines, table);
        EXPECT_EQ(result.Kept, 0);
        EXPECT_EQ(result.Changed, table.find(",13,") != std::string::npos ? 1 : 0);
    }
}

TEST(SpreadsheetExport, ByteOrderMarkOnlyWhenAsked) {
    const std::string plain = ExportCsv(Sheet());
    EXPECT_EQ(plain.rfind("list,line,entry,", 0), 0u);
    EXPECT_EQ(ExportCsv(Sheet(), true), "\xEF\xBB\xBF" + plain);
}
} // namespace
