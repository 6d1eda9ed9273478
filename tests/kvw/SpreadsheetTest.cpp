// Tables back from a spreadsheet: what a spreadsheet does to cells on its own (numbers
// reformatted, hex digits read as numbers, UTF-8 read in another code page) is either kept
// as stored or refused with the cell named; a byte-order mark is read past.
#include "Csv.h"
#include "Document.h"
#include "EntryTable.h"
#include "KvwTestFiles.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {
using namespace kvwtest;

LineList Sheet() {
    LineList lines;
    lines.LoadFromFile((DataDir() / "sheet.dat").string());
    return lines;
}

LineList Fixture(const char* Name) {
    LineList lines;
    lines.LoadFromFile((DataDir() / Name).string());
    return lines;
}

// The exported CSV of Lines with the cell of Entry's row under Column set to Cell.
std::string EditedCsv(const LineList& Lines, const std::string& Entry, const std::string& Column,
                      const std::string& Cell) {
    std::vector<TCsvRecord> records = ParseCsv(ExportCsv(Lines));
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

// The same of sheet.dat.
std::string EditedCsv(const std::string& Entry, const std::string& Column,
                      const std::string& Cell) {
    return EditedCsv(Sheet(), Entry, Column, Cell);
}

struct TCoercedCell {
    const char* Entry;  // the weapon row, as the table names it (UTF-8)
    const char* Column; // as the header names it
    const char* Cell;   // what the spreadsheet saved (UTF-8)
    const char* Row;    // how the refusal names the row: as a spreadsheet shows it, the header 1
};

// Each is a spreadsheet's conversion of the stored value, never an edit.
const TCoercedCell kCoerced[] = {
    {"NAILGUN", "flags", "110", "row 3"},                // 0110: Move Aim + Throw read as a number
    {"007", "flags", "0", "row 4"},                      // 0E10 read as zero in scientific notation
    {"CUCHILLO\xC2\xA3", "flags", "3.11E+03", "row 5"},  // 3113 as a formatted number
    {"KNUCKLES", "flags", "11", "row 2"},                // 011 of the melee layout
    {"KNUCKLES", "marker", "\xC3\x82\xC2\xA3", "row 2"}, // the byte 0xA3 decoded twice
    {"KNUCKLES", "marker", "L", "row 2"},                // neither "$" nor 0xA3
    {"NAILGUN", "marker", "\xC2\xA3\xC2\xA3", "row 3"},
    {"007", "name", "7", "row 4"},  // a name read as a number
    {"007", "entry", "7", "row 4"}, // the same in the entry column
    {"CUCHILLO\xC2\xA3", "name", "CUCHILLO\xC3\x82\xC2\xA3", "row 5"}, // decoded twice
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

// Text that a spreadsheet reads as a number in exponent form or with a thousands separator,
// as LibreOffice saves it: hex flags 3E03, 5E2, 3E004, names 1E2 and 1,000, a group 1e5.
const TCoercedCell kExponent[] = {
    {"NAILGUN", "flags", "3000", "row 2"},
    {"KNIFE", "flags", "500", "row 3"},
    {"SPITTER", "flags", "30000", "row 4"},
    {"1E2", "name", "100", "row 5"},
    {"1E2", "entry", "100", "row 5"},
    {"1E2", "name", "1.00E+02", "row 5"},
    {"BOLTER", "animation_group", "100000", "row 6"},
    {"BOLTER", "animation_group", "1E+05", "row 6"},
    {"1,000", "name", "1000", "row 7"},
};

TEST(SpreadsheetImport, RefusesTextReadAsANumberInExponentForm) {
    const LineList stored = Fixture("sheet_exponent.dat");
    for (const TCoercedCell& cell : kExponent) {
        SCOPED_TRACE(std::string(cell.Entry) + " " + cell.Column + " = " + cell.Cell);
        LineList lines = stored;
        try {
            ImportTable(lines, EditedCsv(stored, cell.Entry, cell.Column, cell.Cell));
            ADD_FAILURE() << "imported";
        } catch (const EKvw& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(std::string(cell.Row) + ", entry \"" + cell.Entry +
                                   "\", column " + cell.Column + ":"),
                      std::string::npos)
                << message;
        }
        EXPECT_EQ(lines.Text(), stored.Text()) << "changed though refused";
    }
}

TEST(SpreadsheetImport, EditsOfExponentLookingTextAreMade) {
    // Another value than the number the text reads as is the user's.
    const LineList stored = Fixture("sheet_exponent.dat");
    for (const auto& [entry, column, cell] : {std::tuple{"NAILGUN", "flags", "3E04"},
                                              {"NAILGUN", "flags", "3001"},
                                              {"BOLTER", "animation_group", "100001"},
                                              {"1,000", "name", "1,001"}}) {
        LineList lines = stored;
        EXPECT_EQ(ImportTable(lines, EditedCsv(stored, entry, column, cell)).Changed, 1) << cell;
    }
}

TEST(SpreadsheetImport, KeepsNumbersInExponentFormAndThousands) {
    LineList stored;
    stored.SetText("$ GUN INSTANT_HIT 1E2 1,500 510 -1 2 5 20 12 0.05 0.35 0.10 1 100 0.9 1.0 "
                   "12 22 17 32 42 37 250 0A10 123456789012345678\nENDWEAPONDATA\n");
    for (const auto& [column, cell] : {std::pair{"target_range", "100"},
                                       {"target_range", "1.0E+02"},
                                       {"weapon_range", "1500"},
                                       {"extra", "1.23456789012346E+17"}}) {
        LineList lines = stored;
        const TImportResult result = ImportTable(lines, EditedCsv(stored, "GUN", column, cell));
        EXPECT_EQ(result.Kept, 1) << column << " " << cell;
        EXPECT_EQ(lines.Text(), stored.Text());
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
