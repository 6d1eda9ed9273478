#pragma once

#include "RecordLayout.h"

#include <optional>
#include <string>
#include <string_view>

// The names fields go by outside the window (tables, patches, the command line): one
// lower-case word per meaning, "marker" for field 1, and plain numbers for any field.

std::string_view FieldName(TRecordField Field);
std::optional<TRecordField> FieldByName(std::string_view Name);

// A field addressed by its meaning or by its number (1 is the marker).
struct TFieldRef {
    std::optional<TRecordField> Meaning;
    int Number = 0; // used when Meaning is empty

    bool operator==(const TFieldRef&) const = default;
};

// "accuracy", "marker" or "17"; nullopt for anything else.
std::optional<TFieldRef> ParseFieldRef(std::string_view Text);
// The meaning's name, "marker" for field 1, else the number.
std::string FieldRefName(const TFieldRef& Ref);

// Fields whose values are numbers in every file: all but names, fire types, animation
// groups, skill codes and flag digits.
bool IsNumberField(TRecordField Field);
// An optional sign, digits with at most one decimal point, at least one digit.
bool IsNumber(std::string_view Text);
