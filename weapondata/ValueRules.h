#pragma once

#include "EntryLists.h"
#include "FieldNames.h"

#include <string>
#include <string_view>

// What a value may hold, for every program that writes one.

// A value as typed for a field: a skill level may be given by its name.
// (ShownValue gives a stored one as shown: a known skill code as its name.)
std::string TypedValue(const TFieldRef& Ref, std::string_view Value);
// The same typed over Stored: the stored bytes given again are no change, so that a skill
// level stored as its name ("PRO") stays the name when copied back as it was.
std::string TypedValue(const TFieldRef& Ref, std::string_view Value, std::string_view Stored);
std::string ShownValue(const TFieldRef& Ref, std::string_view Stored);

// Why Value cannot be written as one field of a line of List as it stands, "" when it
// can: a blank would split it, a line break would end the line, and in a weapon line "#"
// or "%" would take the line out of its list. (An empty value is judged with the line:
// see ApplyFieldEdits.)
std::string WritableValueProblem(std::string_view Value, TEntryList List);

// Why text typed as Characters cannot become a value's bytes: a character Windows-1252
// has no byte for. "" when it can.
std::string TypedTextProblem(std::u32string_view Characters);

// The fire types a weapon line may give: "MELEE", "PROJECTILE", "INSTANT_HIT",
// "AREA_EFFECT", "USE", "CAMERA".
bool IsKnownFireType(std::string_view FireType);
// "$" or the byte 0xA3: any other marker of a weapon line is one re-encoded on its way
// through another program, or takes the line out of its list.
bool IsWeaponMarker(std::string_view Marker);
// One hexadecimal digit or more, of either case.
bool IsHexDigits(std::string_view Digits);

// The most fields a layout has: a field number beyond it names no field of any layout.
int LongestLayoutFieldCount();
// Why Value cannot stand in field Ref, "" when it can: a field that holds numbers in every
// file ("target_range", "aim_x", ...) takes an optional sign and digits with at most one
// decimal point. Names, fire types, animation groups, skill levels and flags are left to
// their own rules, and so is an empty value.
std::string NumberProblem(const TFieldRef& Ref, std::string_view Value);
// Why no value may be written to field Ref at all, "" when one may: a number beyond the
// longest layout, which no line of the file could carry as a field.
std::string FieldNumberProblem(const TFieldRef& Ref);

// Why Value cannot be written as Ref in Layout, "" when it can, with the rules kvw check
// reports by: a field number within the longest layout, a writable value, not empty, the
// marker of its list ("$" or 0xA3 for a weapon, "%" for gun aiming), a known fire type, a
// number where the field holds one, a skill code "0" to "3", exactly the layout's number
// of hex flag digits. A field given by number is judged by its meaning in Layout.
std::string ValueProblem(const TFieldRef& Ref, const TRecordLayout& Layout, std::string_view Value);
