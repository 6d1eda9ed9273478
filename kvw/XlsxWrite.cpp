/*
 * Writes a workbook of one sheet through libxlsxwriter, one row after another. The constructor
 * sets up the columns and writes the header as row 0, AddRow appends below it, and Finish closes
 * the book and reports whether that worked. Finish must be the last call, since closing frees the
 * sheet and format that AddRow uses.
 */
#include "Document.h"
#include "Xlsx.h"

#include <xlsxwriter.h>

#include <algorithm>

namespace {
// Wide enough for what the column usually holds, at least its header.
double ColumnWidth(const std::string& Header) {
    if (Header == "entry" || Header == "name")
        return 18;
    if (Header == "extra")
        return 24;
    if (Header == "fire_type")
        return 13;
    // Headers of up to six bytes get 8; one of ten gets 12.
    return std::max<double>(8, static_cast<double>(Header.size()) + 2);
}

void Require(lxw_error Error, const char* What) {
    if (Error != LXW_NO_ERROR)
        throw EKvw(std::string("xlsx: ") + What + ": " + lxw_strerror(Error));
}
} // namespace

struct TXlsxWriter::TImpl {
    lxw_workbook* Book = nullptr;
    lxw_worksheet* Sheet = nullptr;
    lxw_format* Text = nullptr;
    lxw_row_t Row = 0;
};

bool XlsxAvailable() {
    return true;
}

TXlsxWriter::TXlsxWriter(const std::string& Path, const std::vector<std::string>& Header)
    : FImpl(std::make_unique<TImpl>()) {
    // Rows go to a temporary file as they come: memory stays bounded for any number.
    lxw_workbook_options options{};
    // In this mode a row is written out once a later one begins, so cells must come row by row, as
    // AddRow writes them.
    options.constant_memory = LXW_TRUE;
    options.use_zip64 = LXW_TRUE;
    FImpl->Book = workbook_new_opt(Path.c_str(), &options);
    if (!FImpl->Book)
        throw EKvw("xlsx: cannot start a workbook");
    FImpl->Sheet = workbook_add_worksheet(FImpl->Book, "entries");
    FImpl->Text = workbook_add_format(FImpl->Book);
    // "@": what is typed into a cell stays text too, so 0110 keeps its zero.
    format_set_num_format(FImpl->Text, "@");
    // The format is set on whole columns because AddRow leaves empty cells unwritten, and those
    // should be text cells too.
    for (std::size_t c = 0; c < Header.size(); ++c)
        Require(worksheet_set_column(FImpl->Sheet, static_cast<lxw_col_t>(c),
                                     static_cast<lxw_col_t>(c), ColumnWidth(Header[c]),
                                     FImpl->Text),
                "column");
    worksheet_freeze_panes(FImpl->Sheet, 1, 0);
    AddRow(Header);
}

TXlsxWriter::~TXlsxWriter() {
    // Reached with an open book when Finish was not called; the result is dropped, as a destructor
    // should not throw.
    if (FImpl->Book)
        workbook_close(FImpl->Book);
}

void TXlsxWriter::AddRow(const std::vector<std::string>& Cells) {
    // The header takes one of the sheet's rows, hence one entry fewer in the message.
    if (FImpl->Row >= LXW_ROW_MAX)
        throw EKvw("xlsx: more than " + std::to_string(LXW_ROW_MAX - 1) +
                   " entries do not fit a sheet");
    for (std::size_t c = 0; c < Cells.size(); ++c)
        if (!Cells[c].empty())
            Require(worksheet_write_string(FImpl->Sheet, FImpl->Row, static_cast<lxw_col_t>(c),
                                           XlsxCellText(Cells[c]).c_str(), FImpl->Text),
                    "cell");
    // Counted even when every cell was empty, so the row keeps its place in the sheet.
    ++FImpl->Row;
}

void TXlsxWriter::Finish() {
    const lxw_error closed = workbook_close(FImpl->Book);
    // The book is freed even when closing fails, so the pointer is cleared before Require may
    // throw; otherwise the destructor would close it again.
    FImpl->Book = nullptr;
    Require(closed, "workbook");
}
