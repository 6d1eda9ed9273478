#pragma once

#include <string>
#include <string_view>

// Cell appended to Text as delimited tables (CSV, a spreadsheet's clipboard) write it: as it
// is, or in quotes with its quotes doubled when it holds Separator, a quote, a line break or
// a NUL, so that a reader gives it back whole.
void AppendQuotedCell(std::string& Text, std::string_view Cell, char Separator);
