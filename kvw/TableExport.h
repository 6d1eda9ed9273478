#pragma once

#include "EntryLists.h"
#include "LineList.h"

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// Every entry of both lists as a table, one row per entry: its list, line (from 1) and
// name as listed, then its fields by meaning (empty where the layout has none) and the
// fields beyond the layout, blank-separated, under "extra". Text is UTF-8, each byte read
// as its Windows-1252 character. Rows are written as they come, so a table of any size
// costs no more memory than its source.

using TEntryLineVisitor =
    std::function<void(TEntryList List, std::string_view Name, int Line, std::string_view Text)>;
// Hands every entry with its line's text to a visitor, the weapon list first.
using TEntrySource = std::function<void(const TEntryLineVisitor&)>;
TEntrySource EntriesOf(const LineList& Lines);
// The file read as it streams by; Unlisted, when given, is called for a file without the
// end marker, which lists no entry. Throws EKvw when it cannot be read.
TEntrySource EntriesOfFile(const std::string& Path, std::function<void()> Unlisted = {});

// CSV starts with a UTF-8 byte-order mark when Bom is set.
void ExportCsv(const TEntrySource& Entries, std::ostream& Out, bool Bom = false);
void ExportJson(const TEntrySource& Entries, std::ostream& Out);
std::string ExportCsv(const LineList& Lines, bool Bom = false);
std::string ExportJson(const LineList& Lines);

// The same table as cells of UTF-8 text, for other forms: the header, then each row.
std::vector<std::string> TableHeader();
void VisitTableRows(const TEntrySource& Entries,
                    const std::function<void(const std::vector<std::string>&)>& Visit);
