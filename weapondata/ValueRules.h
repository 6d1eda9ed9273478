#pragma once

#include "EntryLists.h"
#include "FieldNames.h"

#include <string>
#include <string_view>

// What a value may hold, for every program that writes one.

// A value as typed for a field: a skill level may be given by its name.
// (ShownValue gives a stored one as shown: a known skill code as its name.)
std::string TypedValue(const TFieldRef& Ref, std::string_view Value);
std::string ShownValue(const TFieldRef& Ref, std::string_view Stored);

// Why Value cannot be written as one field of a line of List as it stands, "" when it
// can: a blank would split it, a line break would end the line, and in a weapon line "#"
// or "%" would take the line out of its list. (An empty value is judged with the line:
// see ApplyFieldEdits.)
std::string WritableValueProblem(std::string_view Value, TEntryList List);

// Why text typed as Characters cannot become a value's bytes: a character Windows-1252
// has no byte for. "" when it can.
std::string TypedTextProblem(std::u32string_view Characters);

// Why Value cannot be written as Ref in Layout, "" when it can: a writable value, not
// empty, a number where the field holds one, a skill code "0" to "3", hex flag digits no
// more than the layout has.
std::string ValueProblem(const TFieldRef& Ref, const TRecordLayout& Layout, std::string_view Value);
