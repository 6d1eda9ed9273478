#pragma once

#include "Document.h"
#include "EditSession.h"
#include "InputStream.h"
#include "LineList.h"
#include "TableExport.h"

#include <string>
#include <string_view>
#include <vector>

struct TImportResult {
    int Changed = 0; // lines
    int Fields = 0;  // fields those lines got, as the table gives them
    int Kept = 0;    // values that differ by number formatting only, kept as stored
    // Entries of the file that no row of the table names, left as they are: how many, and
    // the first kNamedUnrowed of them as their list shows them ("% NAME" for gun aiming),
    // in UTF-8.
    int Unrowed = 0;
    std::vector<std::string> UnrowedNames;
    // For each line of the file, the table row that names it (0: none).
    std::vector<int> RowOfLine;
};
inline constexpr std::size_t kNamedUnrowed = 10;

// A table refused for what its rows and cells hold: every problem is found in one reading,
// the first kShownProblems of them named, each by the row the spreadsheet shows (the header
// is row 1; in JSON the first object is row 1), the entry and the column. what() has them
// one a line.
class ETableProblems : public EKvw {
public:
    ETableProblems(std::vector<std::string> Shown, int Count);
    const std::vector<std::string>& Shown() const { return FShown; }
    int Count() const { return FCount; }

private:
    std::vector<std::string> FShown;
    int FCount;
};
inline constexpr std::size_t kShownProblems = 20;

// A table that records what it was exported from (TableRecord.h), applied to a file that no
// longer is that: its rows would undo the file's own changes.
class ETableMadeFromOther : public EKvw {
public:
    using EKvw::EKvw;
};

// Applies a table in either form (JSON when it starts with "["), with or without a UTF-8
// byte-order mark: only the fields whose values differ change, with the rules of `set` (a
// row's cells together, as one `set` of them). A value a spreadsheet has converted (flags
// read as a number, text decoded twice, a marker re-encoded, a name turned into a number)
// is refused; one that differs from the stored by number formatting only keeps its stored
// bytes. Throws EKvw, with Lines untouched, for a table that does not fit the file
// (ETableProblems for problems of its rows and cells).
TImportResult ImportTable(LineList& Lines, std::string_view Table);
// The same through Session: each changed line one step; Changed counts the steps made.
TImportResult ImportTable(TEditSession& Session, std::string_view Table);
// Both as the table streams in: a CSV or JSON table of any size costs one row.
TImportResult ImportTable(LineList& Lines, TInputStream& Table);
TImportResult ImportTable(TEditSession& Session, TInputStream& Table);
