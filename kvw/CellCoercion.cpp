#include "CellCoercion.h"

#include "Text1252.h"

#include <algorithm>

namespace {
using F = TRecordField;

// Sign, integer digits without leading zeros and fraction digits without trailing ones:
// equal for equal numbers. Zero has no sign.
std::string CanonicalNumber(std::string_view Text) {
    bool negative = false;
    if (!Text.empty() && (Text.front() == '+' || Text.front() == '-')) {
        negative = Text.front() == '-';
        Text.remove_prefix(1);
    }
    const std::size_t point = Text.find('.');
    std::string_view whole = Text.substr(0, point);
    std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : Text.substr(point + 1);
    while (!whole.empty() && whole.front() == '0')
        whole.remove_prefix(1);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.remove_suffix(1);
    std::string canonical;
    if (negative && !(whole.empty() && fraction.empty()))
        canonical += '-';
    canonical += whole;
    canonical += '.';
    canonical += fraction;
    return canonical;
}

bool IsFlags(const TFieldRef& Ref) {
    return Ref.Meaning == F::Flags;
}

bool IsWeaponMarker(const TFieldRef& Ref, TEntryList List) {
    return List == TEntryList::Weapon && !Ref.Meaning && Ref.Number == 1;
}

std::string Upper(std::string_view Text) {
    std::string upper(Text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    return upper;
}

std::string Quoted(std::string_view Text) {
    std::string quoted(1, '"');
    quoted += Text;
    quoted += '"';
    return quoted;
}
} // namespace

bool SameNumber(std::string_view A, std::string_view B) {
    return IsNumber(A) && IsNumber(B) && CanonicalNumber(A) == CanonicalNumber(B);
}

std::string CoercionProblem(const TFieldRef& Ref, TEntryList List, std::string_view Stored,
                            std::string_view Value) {
    // The file's text read as UTF-8 by a program that took it for Windows-1252 or Latin-1:
    // every character beyond ASCII turns into two.
    if (Value == Utf8From1252(Stored))
        return Quoted(Utf8From1252(Value)) + " is " + Quoted(Utf8From1252(Stored)) +
               " decoded twice: the table was read in another code page than UTF-8";
    if (IsWeaponMarker(Ref, List) && Value != "$" && Value != "\xA3")
        return "a weapon's marker is \"$\" or \"\xC2\xA3\" (the byte 0xA3), not " +
               Quoted(Utf8From1252(Value));
    if (IsFlags(Ref)) {
        const bool hex = std::all_of(Value.begin(), Value.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        });
        if (!hex)
            return "flags are hexadecimal digits, not " + Quoted(Utf8From1252(Value)) +
                   " (a spreadsheet reads digits as a number)";
        if (Value.size() < Stored.size())
            return "flags " + Quoted(Value) + " have fewer digits than the stored " +
                   Quoted(Stored) + " (a spreadsheet reads digits as a number)";
    }
    if (Ref.Meaning == F::Name) {
        if (SameNumber(Stored, Value))
            return "the name " + Quoted(Utf8From1252(Stored)) + " became the number " +
                   Quoted(Value);
        if (Upper(Stored) == Upper(Value) && (Upper(Stored) == "TRUE" || Upper(Stored) == "FALSE"))
            return "the name " + Quoted(Stored) + " became the truth value " + Quoted(Value);
    }
    return {};
}

bool IsReformattedNumber(const TFieldRef& Ref, std::string_view Stored, std::string_view Value) {
    return !IsFlags(Ref) && Ref.Meaning != F::Name && SameNumber(Stored, Value);
}
