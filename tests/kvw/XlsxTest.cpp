// xlsx tables: cell text escapes, and export read back by import changes nothing, with the
// header frozen and every cell formatted as text.
#include "Xlsx.h"
#include "Document.h"
#include "EntryTable.h"
#include "KvwTestFiles.h"

#include <gtest/gtest.h>

#include <chrono>

#if KV_TEST_XLSX
#include <zip.h>
#endif

namespace {
using namespace kvwtest;

// Each pair is checked both ways, Text to Cell and back, so only text whose escape is reversible
// belongs in the table.
struct TEscape {
    std::string Text, Cell;
};

// What XML cannot carry, and literal text that would read as an escape.
const TEscape kEscapes[] = {
    {"plain", "plain"},
    {std::string("a\0b", 3), "a_x0000_b"},
    {"\x01\x1F", "_x0001__x001F_"},
    {"x\ry", "x_x000D_y"},
    {"_x0041_", "_x005F_x0041_"},
    {"_x004_", "_x004_"},
    {"_xZZZZ_", "_xZZZZ_"},
    {"\xC2\xA3_x00A3_\xC3\xA9", "\xC2\xA3_x005F_x00A3_\xC3\xA9"},
};

// For "_x0041_" only the leading underscore is escaped, as _x005F_. Decoding turns that into "_"
// and must go on behind it, or the remaining "x0041_" would join up and read as "A". "_x004_" has
// three hex digits, so it is no escape and passes unchanged.
TEST(XlsxCells, EscapeWhatXmlCannotCarry) {
    for (const TEscape& escape : kEscapes) {
        EXPECT_EQ(XlsxCellText(escape.Text), escape.Cell);
        EXPECT_EQ(CellText(escape.Cell), escape.Text);
    }
    // Escapes other programs write for characters beyond one byte.
    EXPECT_EQ(CellText("_x00e9__x20AC_"), "\xC3\xA9\xE2\x82\xAC");
}

#if KV_TEST_XLSX
// Returns the unpacked bytes of one archive entry. An archive that cannot be opened and an entry
// that is absent both give an empty string, so a caller's search simply finds nothing.
std::string ZipPart(const std::string& Bytes, const char* Name) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer with the caller: libzip reads straight from Bytes, which must
    // outlive the archive handle.
    zip_source_t* source = zip_source_buffer_create(Bytes.data(), Bytes.size(), 0, &error);
    zip_t* zip = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    zip_error_fini(&error);
    if (!zip)
        return {};
    std::string part;
    if (zip_file_t* file = zip_fopen(zip, Name, 0)) {
        char buffer[4096];
        // zip_fread gives the byte count, 0 at the end and a negative number on error, so the loop
        // stops on either.
        for (zip_int64_t read; (read = zip_fread(file, buffer, sizeof buffer)) > 0;)
            part.append(buffer, static_cast<std::size_t>(read));
        zip_fclose(file);
    }
    // Closes the archive without writing anything, which suits one opened read-only.
    zip_discard(zip);
    return part;
}

// Replaces the first From in part Name of the workbook at Path by To.
void EditZipPart(const std::string& Path, const char* Name, const std::string& From,
                 const std::string& To) {
    std::string part = ZipPart(ReadBytes(Path), Name);
    const std::size_t at = part.find(From);
    // ASSERT leaves only this function, not the test that called it, so the caller has to check
    // for itself that the edit is there.
    ASSERT_NE(at, std::string::npos) << From;
    part.replace(at, From.size(), To);
    int error = 0;
    zip_t* zip = zip_open(Path.c_str(), 0, &error);
    ASSERT_NE(zip, nullptr);
    // zip_close reads the buffer, so it lives until then.
    zip_source_t* source = zip_source_buffer(zip, part.data(), part.size(), 0);
    // Without the overwrite flag, adding a name that already exists fails. Success returns the
    // entry's index, which may be 0.
    ASSERT_GE(zip_file_add(zip, Name, source, ZIP_FL_OVERWRITE), 0);
    // The archive on disk changes only here.
    ASSERT_EQ(zip_close(zip), 0);
}
#endif

// The parameter is the name of a fixture in DataDir().
class XlsxTable : public testing::TestWithParam<const char*> {
protected:
    // A skip in SetUp also keeps the test body from running, so the body needs no check of its
    // own.
    void SetUp() override {
        if (!XlsxAvailable())
            GTEST_SKIP()
                << "this build has no xlsx (libxlsxwriter, libzip, pugixml or expat missing)";
    }
};

TEST_P(XlsxTable, ExportedAndImportedChangesNothing) {
    TTempDir dir;
    LineList lines;
    lines.LoadFromFile((DataDir() / GetParam()).string());
    // Taken before the import, which works on this same object.
    const std::string before = lines.Text();
    const std::string path = (dir / "table.xlsx").string();
    TXlsxWriter writer(path, TableHeader());
    VisitTableRows(EntriesOf(lines),
                   [&writer](const std::vector<std::string>& Cells) { writer.AddRow(Cells); });
    // The workbook must be finished before its bytes are read from disk.
    writer.Finish();
    const std::string workbook = ReadBytes(path);

    const TImportResult result = ImportTable(lines, workbook);
    EXPECT_EQ(result.Changed, 0);
    EXPECT_EQ(result.Kept, 0);
    // Compares the whole text as well, so a change that the counts do not report still fails.
    EXPECT_EQ(lines.Text(), before);

    // Every row read back as written, the header first.
    std::vector<TCsvRecord> written{TableHeader()};
    // The expected rows are built again from the lines after the import; the text check above is
    // what ties them to the rows exported.
    VisitTableRows(EntriesOf(lines),
                   [&written](const std::vector<std::string>& Cells) { written.push_back(Cells); });
    EXPECT_EQ(ReadXlsx(workbook), written);

#if KV_TEST_XLSX
    const std::string sheet = ZipPart(workbook, "xl/worksheets/sheet1.xml");
    EXPECT_NE(sheet.find("state=\"frozen\""), std::string::npos) << sheet.substr(0, 600);
    // A ySplit of 1 puts one row above the split: the header.
    EXPECT_NE(sheet.find("ySplit=\"1\""), std::string::npos);
    EXPECT_NE(sheet.find("<col "), std::string::npos) << "no column widths";
    // "@" is the number format for text. Formats are kept in the styles part, not in the sheet.
    EXPECT_NE(ZipPart(workbook, "xl/styles.xml").find("formatCode=\"@\""), std::string::npos);
    EXPECT_EQ(sheet.find(" t=\"n\""), std::string::npos) << "a cell is a number";
#endif
}

INSTANTIATE_TEST_SUITE_P(Fixtures, XlsxTable,
                         testing::Values("small.dat", "sheet.dat", "traps.dat", "skill_text.dat",
                                         "sheet_exponent.dat"));

#if KV_TEST_XLSX
// A row number or cell reference far beyond a sheet's is refused at once: every row left
// out before it would be read as an empty one.
TEST(XlsxImport, RefusesRowsAndColumnsBeyondASheet) {
    // A plain TEST does not run the SetUp of XlsxTable, so the check is repeated here.
    if (!XlsxAvailable())
        GTEST_SKIP() << "this build has no xlsx (libxlsxwriter, libzip, pugixml or expat missing)";
    TTempDir dir;
    LineList lines;
    lines.LoadFromFile((DataDir() / "small.dat").string());
    const std::string path = (dir / "table.xlsx").string();
    TXlsxWriter writer(path, TableHeader());
    VisitTableRows(EntriesOf(lines),
                   [&writer](const std::vector<std::string>& Cells) { writer.AddRow(Cells); });
    writer.Finish();
    const std::string workbook = ReadBytes(path);
    const char* sheet = "xl/worksheets/sheet1.xml";
    // 1048577 is one past the last row a sheet has, 1048576. The twenty-digit number does not fit
    // in 64 bits, so it tests overflow while parsing, as the twenty letters do for the column. The
    // first pair spells out its type so that the others can be bare braces.
    for (const auto& [from, to] : {std::pair{"<row r=\"2\"", "<row r=\"2000000000\""},
                                   {"<row r=\"2\"", "<row r=\"1048577\""},
                                   {"<row r=\"2\"", "<row r=\"99999999999999999999\""},
                                   {"<c r=\"A2\"", "<c r=\"AAAAAAAAAAAAAAAAAAAA2\""}}) {
        SCOPED_TRACE(to);
        // Starts each case from the unedited workbook; otherwise the second case would look for a
        // row 2 that the first had already renumbered.
        WriteBytes(path, workbook);
        EditZipPart(path, sheet, from, to);
        const std::string edited = ReadBytes(path);
        // Proves the edit reached the file, since a failed ASSERT inside EditZipPart does not end
        // this test.
        ASSERT_NE(ZipPart(edited, sheet).find(to), std::string::npos);
        // The import gets a copy, so that lines stays as the reference for the last check.
        LineList imported = lines;
        const auto started = std::chrono::steady_clock::now();
        EXPECT_THROW(ImportTable(imported, edited), EKvw);
        // A reader that filled the gap up to row 2000000000 with empty rows would not finish
        // within this limit.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
        // A refused import must leave the lines as they were.
        EXPECT_EQ(imported.Lines(), lines.Lines());
    }
}
#endif

#if KV_TEST_XLSX
// An OpenDocument spreadsheet is a zip archive too, of other parts: told for what it is.
TEST(XlsxImport, AnOpenDocumentSpreadsheetIsToldForWhatItIs) {
    if (!XlsxAvailable())
        GTEST_SKIP() << "this build has no xlsx (libxlsxwriter, libzip, pugixml or expat missing)";
    TTempDir dir;
    const std::string path = (dir / "table.ods").string();
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    const std::string mimetype = "application/vnd.oasis.opendocument.spreadsheet";
    const std::string content = "<?xml version=\"1.0\"?><office:document-content/>";
    // Both strings must live until zip_close, which is when their buffers are read.
    zip_file_add(zip, "mimetype", zip_source_buffer(zip, mimetype.data(), mimetype.size(), 0), 0);
    zip_file_add(zip, "content.xml", zip_source_buffer(zip, content.data(), content.size(), 0), 0);
    ASSERT_EQ(zip_close(zip), 0);
    LineList lines;
    lines.LoadFromFile((DataDir() / "small.dat").string());
    try {
        ImportTable(lines, ReadBytes(path));
        // Reached only if the import did not throw.
        ADD_FAILURE() << "imported";
    } catch (const EKvw& refused) {
        EXPECT_EQ(std::string(refused.what()),
                  "bad table: not an xlsx workbook (save it as xlsx or CSV)");
    }
}

// A field beyond what a workbook cell holds is named by its entry and column; nothing of the
// workbook is left to look complete.
TEST(XlsxExport, AFieldBeyondACellIsNamedByItsEntry) {
    if (!XlsxAvailable())
        GTEST_SKIP() << "this build has no xlsx (libxlsxwriter, libzip, pugixml or expat missing)";
    TTempDir dir;
    LineList lines;
    // The 40000 characters at the end of the entry are what the message below reports as column
    // extra.
    lines.SetText("$ BIG USE 1 2 3 4 5 G 1 1 0 0 0 1 1 1 1 1 1 1 1 1 1 1 0000 " +
                  std::string(40000, 'x') + "\r\nENDWEAPONDATA\r\n");
    TXlsxWriter writer((dir / "big.xlsx").string(), TableHeader());
    try {
        VisitTableRows(EntriesOf(lines),
                       [&writer](const std::vector<std::string>& Cells) { writer.AddRow(Cells); });
        // Finish is not called before this point, so the refusal has to come while the rows are
        // being added.
        ADD_FAILURE() << "written";
    } catch (const EKvw& refused) {
        // The header is row 1, so the first entry is row 2.
        EXPECT_EQ(std::string(refused.what()),
                  "xlsx: row 2, entry \"BIG\", column extra: 40000 characters, more than the "
                  "32767 a workbook cell holds; export it as CSV or JSON");
    }
}
#endif

TEST(XlsxImport, RefusesWhatIsNotAWorkbook) {
    if (!XlsxAvailable())
        GTEST_SKIP() << "this build has no xlsx (libxlsxwriter, libzip, pugixml or expat missing)";
    LineList lines;
    lines.LoadFromFile((DataDir() / "small.dat").string());
    // The first four bytes are the signature of a zip entry, so the input begins like a workbook
    // but holds no archive. The length 9 covers the signature, the space and "torn".
    EXPECT_THROW(ImportTable(lines, std::string("PK\x03\x04 torn", 9)), EKvw);
}
} // namespace
