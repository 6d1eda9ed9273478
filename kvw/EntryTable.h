#pragma once

#include "LineList.h"

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// Every entry of both lists as a table, one row per entry: its list, line (from 1) and
// name as listed, then its fields by meaning (empty where the layout has none) and the
// fields beyond the layout, blank-separated, under "extra". Text is UTF-8, each byte read
// as its Windows-1252 character.

// CSV starts with a UTF-8 byte-order mark when Bom is set.
std::string ExportCsv(const LineList& Lines, bool Bom = false);
void ExportCsv(const LineList& Lines, std::ostream& Out, bool Bom = false);
std::string ExportJson(const LineList& Lines);

// The same table as cells of UTF-8 text, for other forms: the header, then each row.
std::vector<std::string> TableHeader();
void VisitTableRows(const LineList& Lines,
                    const std::function<void(const std::vector<std::string>&)>& Visit);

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
