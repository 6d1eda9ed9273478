#pragma once

#include "EntryLists.h"
#include "FieldNames.h"

#include <string>
#include <string_view>

// What a spreadsheet does to a table's cells when it opens and saves them: numbers are
// reformatted (25.0 as 25, 007 as 7, 1E2 as 100, 1,000 as 1000), hex digits read as numbers
// (0110 as 110, 3E03 as 3000), UTF-8 taken for another code page. Import tells these from the edits
// a user made.

// Both are decimal numbers (as IsNumber reads them) of the same value.
bool SameNumber(std::string_view A, std::string_view B);

// Why Value, read from a table cell in place of the file's Stored (they differ), can only
// be a spreadsheet's conversion of it; "" when it may be an edit. Values are the file's bytes.
// NewLayout: the layout another fire type of the row gives the line, whose flag digits
// count instead of the stored ones.
std::string CoercionProblem(const TFieldRef& Ref, TEntryList List, std::string_view Stored,
                            std::string_view Value, const TRecordLayout* NewLayout = nullptr);

// True when Value differs from Stored by number formatting only, so Stored is to be kept:
// 25 for 25.0, 100 for 1E2, 1000 for 1,000. Only for fields that hold numbers (and extra
// fields); a text field's digits, flags' among them, are text.
bool IsReformattedNumber(const TFieldRef& Ref, std::string_view Stored, std::string_view Value);
// Value is Stored written another way as a number, as a spreadsheet writes it.
bool SameSheetNumber(std::string_view Stored, std::string_view Value);
