#pragma once

#include "EntryLists.h"
#include "FieldNames.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Reading and changing the fields of one entry line by meaning or by number, with the
// rules of a commit of the window.

// An edit that cannot be made: a field the layout lacks, a field given twice, ...
class EFieldEdit : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

struct TFieldEdit {
    TFieldRef Field;
    std::string Value;
};

// How many fields Line has (a leading blank adds an empty field 1).
int FieldCount(std::string_view Line);

// The value of Ref on Line read in Layout; nullopt for a meaning Layout does not carry.
std::optional<std::string> ReadField(std::string_view Line, const TRecordLayout& Layout,
                                     const TFieldRef& Ref);
// The fields after the layout's last one.
std::vector<std::string> ExtraFields(std::string_view Line, const TRecordLayout& Layout);

// Why Value cannot be written as Ref in Layout, "" when it can: a value is one field
// (not empty, no blanks or line breaks, no "#" or "%", which would take the line out of
// its list), a number where the field holds one, a skill code "0" to "3", hex flag digits
// no more than the layout has.
std::string ValueProblem(const TFieldRef& Ref, const TRecordLayout& Layout, std::string_view Value);

// Line with Edits made. A new fire type that selects another layout recomposes the line in
// it (fields then go by meaning only); otherwise the fields change in place and every
// other field keeps its bytes. Throws EFieldEdit.
std::string EditEntryLine(std::string_view Line, TEntryList List,
                          const std::vector<TFieldEdit>& Edits);
