#include "CellCoercion.h"

#include "MessageText.h"
#include "Text1252.h"
#include "ValueRules.h"

#include <algorithm>
#include <optional>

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

// A number as a spreadsheet reads one from text: a sign, digits that may be grouped in
// thousands by commas, a decimal point, an exponent. Its significant digits without
// leading or trailing zeros and the power of ten of the last one; nullopt for other text.
struct TSheetNumber {
    bool Negative = false;
    std::string Digits; // "" for zero
    long long Exponent = 0;

    bool operator==(const TSheetNumber&) const = default;
};

std::optional<TSheetNumber> SheetNumber(std::string_view Text) {
    TSheetNumber number;
    std::size_t at = 0;
    if (at < Text.size() && (Text[at] == '+' || Text[at] == '-'))
        number.Negative = Text[at++] == '-';
    const auto digit = [&Text](std::size_t At) {
        return At < Text.size() && Text[At] >= '0' && Text[At] <= '9';
    };
    std::string digits;
    long long exponent = 0;
    // Whole digits, commas only between groups of three after the first group.
    std::size_t group = 0;
    bool grouped = false;
    for (; digit(at) || (at < Text.size() && Text[at] == ','); ++at) {
        if (Text[at] == ',') {
            if (group == 0 || (grouped ? group != 3 : group > 3))
                return std::nullopt;
            grouped = true;
            group = 0;
            continue;
        }
        digits += Text[at];
        ++group;
    }
    if (grouped && group != 3)
        return std::nullopt;
    if (at < Text.size() && Text[at] == '.')
        for (++at; digit(at); ++at) {
            digits += Text[at];
            --exponent;
        }
    if (digits.empty())
        return std::nullopt;
    if (at < Text.size() && (Text[at] == 'e' || Text[at] == 'E')) {
        ++at;
        bool negative = false;
        if (at < Text.size() && (Text[at] == '+' || Text[at] == '-'))
            negative = Text[at++] == '-';
        if (!digit(at))
            return std::nullopt;
        long long power = 0;
        for (; digit(at); ++at)
            if (power < 100000)
                power = power * 10 + (Text[at] - '0');
        exponent += negative ? -power : power;
    }
    if (at != Text.size())
        return std::nullopt;
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return TSheetNumber{}; // zero, of either sign
    const std::size_t last = digits.find_last_not_of('0');
    exponent += static_cast<long long>(digits.size() - 1 - last);
    number.Digits = digits.substr(first, last - first + 1);
    number.Exponent = exponent;
    return number;
}

// Number rounded to Significant digits, as a spreadsheet keeps 15 of them.
TSheetNumber Rounded(TSheetNumber Number, std::size_t Significant) {
    if (Number.Digits.size() <= Significant)
        return Number;
    const std::size_t cut = Number.Digits.size() - Significant;
    const bool up = Number.Digits[Significant] >= '5';
    std::string digits = Number.Digits.substr(0, Significant);
    long long exponent = Number.Exponent + static_cast<long long>(cut);
    if (up) {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i - 1];
    }
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    Number.Digits = digits;
    Number.Exponent = exponent;
    return Number;
}

// Value is Stored as a spreadsheet that read Stored as a number writes it back.
bool SheetReadsAs(std::string_view Stored, std::string_view Value) {
    const auto stored = SheetNumber(Stored);
    const auto value = SheetNumber(Value);
    return stored && value && (*stored == *value || Rounded(*stored, 15) == *value);
}

bool IsFlags(const TFieldRef& Ref) {
    return Ref.Meaning == F::Flags;
}

bool IsWeaponMarkerCell(const TFieldRef& Ref, TEntryList List) {
    return List == TEntryList::Weapon && !Ref.Meaning && Ref.Number == 1;
}

// A field whose values are numbers: its stored text is kept where a spreadsheet only
// wrote the number another way. The marker and text fields are text.
bool IsNumberValue(const TFieldRef& Ref) {
    return Ref.Meaning ? IsNumberField(*Ref.Meaning) : Ref.Number != 1;
}

std::string Upper(std::string_view Text) {
    std::string upper(Text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    return upper;
}

std::string Quoted(std::string_view Text) {
    return MessageQuoted(Text);
}
} // namespace

bool SameNumber(std::string_view A, std::string_view B) {
    return IsNumber(A) && IsNumber(B) && CanonicalNumber(A) == CanonicalNumber(B);
}

std::string CoercionProblem(const TFieldRef& Ref, TEntryList List, std::string_view Stored,
                            std::string_view Value, const TRecordLayout* NewLayout) {
    // The file's text read as UTF-8 by a program that took it for Windows-1252 or Latin-1:
    // every character beyond ASCII turns into two.
    if (Value == Utf8From1252(Stored))
        return Quoted(Utf8From1252(Value)) + " is " + Quoted(Utf8From1252(Stored)) +
               " decoded twice: the table was read in another code page than UTF-8";
    if (IsWeaponMarkerCell(Ref, List) && !IsWeaponMarker(Value))
        return "a weapon's marker is \"$\" or \"\xC2\xA3\" (the byte 0xA3), not " +
               Quoted(Utf8From1252(Value));
    if (IsFlags(Ref)) {
        const bool hex = std::all_of(Value.begin(), Value.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        });
        if (!hex)
            return "flags are hexadecimal digits, not " + Quoted(Utf8From1252(Value)) +
                   " (a spreadsheet reads digits as a number)";
        if (NewLayout && Value.size() < static_cast<std::size_t>(NewLayout->FlagDigits))
            return "flags " + Quoted(Value) + " have fewer digits than the " +
                   std::string(LayoutName(NewLayout->Kind)) + " layout's " +
                   std::to_string(NewLayout->FlagDigits) +
                   " (a spreadsheet reads digits as a number)";
        if (!NewLayout && Value.size() < Stored.size())
            return "flags " + Quoted(Value) + " have fewer digits than the stored " +
                   Quoted(Stored) + " (a spreadsheet reads digits as a number)";
    }
    if (Ref.Meaning == F::Name) {
        if (SheetReadsAs(Stored, Value))
            return "the name " + Quoted(Utf8From1252(Stored)) + " became the number " +
                   Quoted(Value);
        if (Upper(Stored) == Upper(Value) && (Upper(Stored) == "TRUE" || Upper(Stored) == "FALSE"))
            return "the name " + Quoted(Stored) + " became the truth value " + Quoted(Value);
    }
    // Text that reads as a number in exponent form or with thousands: 3E03 flags, a 1e5
    // animation group, saved as 3000 and 100000.
    if (!IsNumberValue(Ref) && SheetReadsAs(Stored, Value))
        return Quoted(Utf8From1252(Stored)) + " became the number " + Quoted(Value) +
               " (a spreadsheet reads it as a number)";
    return {};
}

bool IsReformattedNumber(const TFieldRef& Ref, std::string_view Stored, std::string_view Value) {
    return IsNumberValue(Ref) && (SameNumber(Stored, Value) || SheetReadsAs(Stored, Value));
}

bool SameSheetNumber(std::string_view Stored, std::string_view Value) {
    return SameNumber(Stored, Value) || SheetReadsAs(Stored, Value);
}
