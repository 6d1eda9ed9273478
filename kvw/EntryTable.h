#pragma once

#include "LineList.h"

#include <ostream>
#include <string>
#include <string_view>

// Every entry of both lists as a table, one row per entry: its list, line (from 1) and
// name as listed, then its fields by meaning (empty where the layout has none) and the
// fields beyond the layout, blank-separated, under "extra". Text is UTF-8, each byte read
// as its Windows-1252 character.

std::string ExportCsv(const LineList& Lines);
void ExportCsv(const LineList& Lines, std::ostream& Out);
std::string ExportJson(const LineList& Lines);

// Applies a table in either form (JSON when it starts with "["): only the fields whose
// values differ change, with the rules of `set`. Returns how many lines changed; throws
// EKvw, with Lines untouched, for a table that does not fit the file.
int ImportTable(LineList& Lines, std::string_view Table);
