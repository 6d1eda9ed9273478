/*
 * Writes a one-sheet workbook through libxlsxwriter, with text in every cell it fills. The
 * constructor opens the book, formats the columns and sends the header through AddRow, which then
 * takes the data rows from top to bottom. SetRecord can add its property at any point before
 * Finish, which closes the book and throws if that fails. TImpl carries the open book and the next
 * row number between these calls; Finish gives the book up, so it has to be the last of them.
 */
#include "Document.h"
#include "TableRecord.h"
#include "Xlsx.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace {
// Wide enough for what the column usually holds, at least its header.
double ColumnWidth(const std::string& Header) {
    if (Header == "entry" || Header == "name")
        return 18;
    if (Header == "extra")
        return 24;
    if (Header == "fire_type")
        return 13;
    // Two characters of room beside the header, and at least 8 in all: a header of 4 gives 8, one
    // of 10 gives 12.
    return std::max<double>(8, static_cast<double>(Header.size()) + 2);
}

void Require(lxw_error Error, const char* What) {
    if (Error != LXW_NO_ERROR)
        throw EKvw(std::string("xlsx: ") + What + ": " + lxw_strerror(Error));
}
// The characters a workbook cell holds at most.
constexpr std::size_t kMaxCellCharacters = 32767;

// Counts the bytes that do not continue a character (10xxxxxx): "é" is the two bytes C3 A9 and
// counts once.
std::size_t Utf8Characters(std::string_view Text) {
    return static_cast<std::size_t>(std::count_if(Text.begin(), Text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

} // namespace

struct TXlsxWriter::TImpl {
    lxw_workbook* Book = nullptr;
    lxw_worksheet* Sheet = nullptr;
    lxw_format* Text = nullptr;
    lxw_row_t Row = 0;
    std::vector<std::string> Header;
};

bool XlsxAvailable() {
    return true;
}

TXlsxWriter::TXlsxWriter(const std::string& Path, const std::vector<std::string>& Header)
    : FImpl(std::make_unique<TImpl>()) {
    // Rows go to a temporary file as they come: memory stays bounded for any number.
    lxw_workbook_options options{};
    // In this mode a row is written out once a later one begins, so cells must come in row order,
    // as AddRow sends them.
    options.constant_memory = LXW_TRUE;
    options.use_zip64 = LXW_TRUE;
    FImpl->Book = workbook_new_opt(Path.c_str(), &options);
    if (!FImpl->Book)
        throw EKvw("xlsx: cannot start a workbook");
    FImpl->Sheet = workbook_add_worksheet(FImpl->Book, "entries");
    FImpl->Text = workbook_add_format(FImpl->Book);
    // "@": what is typed into a cell stays text too, so 0110 keeps its zero.
    format_set_num_format(FImpl->Text, "@");
    for (std::size_t c = 0; c < Header.size(); ++c)
        Require(worksheet_set_column(FImpl->Sheet, static_cast<lxw_col_t>(c),
                                     static_cast<lxw_col_t>(c), ColumnWidth(Header[c]),
                                     FImpl->Text),
                "column");
    worksheet_freeze_panes(FImpl->Sheet, 1, 0);
    AddRow(Header);
    // Set only after the header row is written: while it is empty, AddRow leaves an overlong cell
    // to the library's own error, as there is no entry to name yet.
    FImpl->Header = Header;
}

TXlsxWriter::~TXlsxWriter() {
    // Book is still set when Finish was not reached. Closing frees it, and the result is dropped
    // because a destructor must not throw.
    if (FImpl->Book)
        workbook_close(FImpl->Book);
}

void TXlsxWriter::AddRow(const std::vector<std::string>& Cells) {
    if (FImpl->Row >= LXW_ROW_MAX)
        throw EKvw("xlsx: more than " + std::to_string(LXW_ROW_MAX - 1) +
                   " entries do not fit a sheet");
    for (std::size_t c = 0; c < Cells.size(); ++c) {
        // Left out of the sheet, where the column's own format still makes it text; TSheetReader
        // widens short rows again when reading.
        if (Cells[c].empty())
            continue;
        const std::string text = XlsxCellText(Cells[c]);
        // Named by its entry: the library would only say that some cell is too long.
        if (const std::size_t characters = Utf8Characters(text);
            characters > kMaxCellCharacters && !FImpl->Header.empty())
            throw EKvw("xlsx: row " + std::to_string(FImpl->Row + 1) + ", entry " +
                       Quote(Cells.size() > 2 ? Cells[2] : std::string()) + ", column " +
                       (c < FImpl->Header.size() ? FImpl->Header[c] : std::to_string(c + 1)) +
                       ": " + std::to_string(characters) + " characters, more than the " +
                       std::to_string(kMaxCellCharacters) +
                       " a workbook cell holds; export it as CSV or JSON");
        Require(worksheet_write_string(FImpl->Sheet, FImpl->Row, static_cast<lxw_col_t>(c),
                                       text.c_str(), FImpl->Text),
                "cell");
    }
    ++FImpl->Row;
}

void TXlsxWriter::SetRecord(const std::string& Record) {
    Require(workbook_set_custom_property_string(FImpl->Book, kRecordProperty, Record.c_str()),
            "document property");
}

void TXlsxWriter::Finish() {
    const lxw_error closed = workbook_close(FImpl->Book);
    // Closing frees the book even when it fails, so the pointer is cleared before Require can
    // throw; otherwise the destructor would close it a second time.
    FImpl->Book = nullptr;
    Require(closed, "workbook");
}
