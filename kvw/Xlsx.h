#pragma once

#include "Csv.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Workbooks of one sheet whose cells are all text, for tables that go through spreadsheets
// with every value as the file has it.

// Whether this kvw was built with xlsx; without, the functions below throw EKvw.
bool XlsxAvailable();

// A zip archive: an xlsx workbook, as opposed to CSV or JSON text.
bool IsXlsx(std::string_view Bytes);

// The first sheet's rows as text, the first row's width each (cells a spreadsheet left out
// are empty); a row without any cell as one empty cell. Numbers, truth values and errors
// as the workbook stores them. Throws EKvw for what is not such a workbook.
std::vector<TCsvRecord> ReadXlsx(std::string_view Bytes);
// The same, each record handed to Take as the sheet is unpacked.
void ReadXlsx(std::string_view Bytes, const std::function<void(TCsvRecord& Record)>& Take);

// The record a workbook keeps of what it was made from (TableRecord.h); nullopt for none.
std::optional<std::string> ReadXlsxRecord(std::string_view Bytes);

// Writes the rows, the header first, each cell as text; the header row stays in view.
class TXlsxWriter {
public:
    // Path is a plain local path, such as a scratch file's (see ScratchSave.h).
    TXlsxWriter(const std::string& Path, const std::vector<std::string>& Header);
    ~TXlsxWriter();
    TXlsxWriter(const TXlsxWriter&) = delete;
    TXlsxWriter& operator=(const TXlsxWriter&) = delete;

    void AddRow(const std::vector<std::string>& Cells);
    // What the table was made from (TableRecord.h), kept as a document property.
    void SetRecord(const std::string& Record);
    // Finishes the workbook. Throws EKvw.
    void Finish();

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

// Text as a cell holds it: characters XML cannot carry, and "_x" sequences that would read
// as one, escaped as _xHHHH_. CellText undoes it.
std::string XlsxCellText(std::string_view Text);
std::string CellText(std::string_view XlsxText);
