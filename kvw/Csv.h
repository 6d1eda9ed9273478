#pragma once

#include <functional>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

// Comma-separated values: a cell is quoted when it holds a comma, a quote, a line break or
// a NUL, quotes inside doubled; records end with CR LF.
using TCsvRecord = std::vector<std::string>;

// What spreadsheets look for at the start of a file to read it as UTF-8.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

void AppendCsvCell(std::string& Text, std::string_view Cell);
void AppendCsvRecord(std::string& Text, const TCsvRecord& Cells);

// Records end with CR LF or LF, the last one may end without; an unquoted cell may hold
// no quote, a quoted one ends at a lone quote followed by a comma or the record's end.
// Throws EKvw naming the record for anything else.
std::vector<TCsvRecord> ParseCsv(std::string_view Text);
// The same, each record handed to Take as it is read, so that a table of any size costs
// one record.
void ParseCsv(std::string_view Text, const std::function<void(TCsvRecord& Record)>& Take);
// The same as the text streams in.
void ParseCsv(std::streambuf& Text, const std::function<void(TCsvRecord& Record)>& Take);
