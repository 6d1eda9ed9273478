#pragma once

#include "EditSession.h"
#include "InputStream.h"
#include "LineList.h"
#include "TableExport.h"

#include <string>
#include <string_view>
#include <vector>

struct TImportResult {
    int Changed = 0; // lines
    int Kept = 0;    // values that differ by number formatting only, kept as stored
};

// Applies a table in either form (JSON when it starts with "["), with or without a UTF-8
// byte-order mark: only the fields whose values differ change, with the rules of `set`.
// A value a spreadsheet has converted (flags read as a number, text decoded twice, a
// marker re-encoded, a name turned into a number) is refused; one that differs from the
// stored by number formatting only keeps its stored bytes. Throws EKvw, with Lines
// untouched, for a table that does not fit the file.
TImportResult ImportTable(LineList& Lines, std::string_view Table);
// The same through Session: each changed line one step; Changed counts the steps made.
TImportResult ImportTable(TEditSession& Session, std::string_view Table);
// Both as the table streams in: a CSV or JSON table of any size costs one row.
TImportResult ImportTable(LineList& Lines, TInputStream& Table);
TImportResult ImportTable(TEditSession& Session, TInputStream& Table);
