/*
 * Converts field values between what the user types or sees and what the file stores, and judges
 * whether a value may be written. The problem functions return an empty string for an acceptable
 * value and otherwise the message to show. ValueProblem joins most of them: it checks the field
 * number and the raw characters first, then finds the field's meaning in the line's layout and
 * applies the rule for that meaning.
 */
#include "ValueRules.h"

#include "EntryLists.h"
#include "SkillCodes.h"
#include "Text1252.h"

#include <algorithm>
#include <array>

namespace {
using F = TRecordField;

// Compared exactly, so "melee" is not known. The message in ValueProblem spells the same list out
// and must change with it.
constexpr std::array<std::string_view, 6> kFireTypes{"MELEE",       "PROJECTILE", "INSTANT_HIT",
                                                     "AREA_EFFECT", "USE",        "CAMERA"};

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Ref with the meaning its number has in Layout, where it has one.
TFieldRef ByMeaning(const TFieldRef& Ref, const TRecordLayout& Layout) {
    // Number 2 is Fields[0], as field 1 is the marker. The marker, and a number past this layout's
    // end, keep their number and stay without a meaning.
    if (!Ref.Meaning && Ref.Number >= 2 && Ref.Number <= Layout.FieldCount())
        return {Layout.Fields[static_cast<std::size_t>(Ref.Number - 2)], 0};
    return Ref;
}
} // namespace

bool IsKnownFireType(std::string_view FireType) {
    return std::find(kFireTypes.begin(), kFireTypes.end(), FireType) != kFireTypes.end();
}

bool IsWeaponMarker(std::string_view Marker) {
    // The pound sign as its single Windows-1252 byte; its two-byte UTF-8 form does not match.
    return Marker == "$" || Marker == "\xA3";
}

bool IsHexDigits(std::string_view Digits) {
    // all_of holds for an empty range, so empty text has to be refused separately.
    return !Digits.empty() && std::all_of(Digits.begin(), Digits.end(), IsHexDigit);
}

int LongestLayoutFieldCount() {
    int longest = 0;
    // A layout kind added to the enum has to be added here too, or its longer lines would have
    // their last fields refused.
    for (const TLayoutKind kind : {TLayoutKind::Melee, TLayoutKind::Projectile,
                                   TLayoutKind::General, TLayoutKind::GunAiming})
        longest = std::max(longest, LayoutOf(kind).FieldCount());
    return longest;
}

std::string FieldNumberProblem(const TFieldRef& Ref) {
    if (Ref.Meaning || Ref.Number <= LongestLayoutFieldCount())
        return {};
    return "no layout has a field " + std::to_string(Ref.Number) + "; the longest has " +
           std::to_string(LongestLayoutFieldCount());
}

std::string NumberProblem(const TFieldRef& Ref, std::string_view Value) {
    // A reference by number alone passes unjudged, so the caller resolves its meaning first.
    if (!Ref.Meaning || !IsNumberField(*Ref.Meaning) || Value.empty() || IsNumber(Value))
        return {};
    return FieldRefName(Ref) + " is a number";
}

std::string TypedValue(const TFieldRef& Ref, std::string_view Value) {
    if (Ref.Meaning == F::SkillLevel) {
        std::string code = SkillNameToCode(Value);
        if (!code.empty())
            return code;
    }
    // Text that is no skill name goes on unchanged, for ValueProblem to judge.
    return std::string(Value);
}

std::string TypedValue(const TFieldRef& Ref, std::string_view Value, std::string_view Stored) {
    // An untouched value keeps its stored bytes: a file that holds "PRO" itself keeps "PRO" and
    // does not get the code.
    return Value == Stored ? std::string(Stored) : TypedValue(Ref, Value);
}

std::string ShownValue(const TFieldRef& Ref, std::string_view Stored) {
    if (Ref.Meaning == F::SkillLevel) {
        std::string name = SkillCodeToName(Stored);
        if (!name.empty())
            return name;
    }
    // A stored code without a name is shown raw, so the user sees what the file holds.
    return std::string(Stored);
}

std::string WritableValueProblem(std::string_view Value, TEntryList List) {
    for (const char c : Value) {
        if (c == ' ' || c == '\t')
            return "a value cannot hold blanks";
        if (c == '\r' || c == '\n')
            return "a value cannot hold line breaks";
        // Gun-aiming values may hold these, since that list's own marker "%" passes through this
        // check as well.
        if ((c == '#' || c == '%') && List == TEntryList::Weapon)
            return "a value cannot hold \"#\" or \"%\"";
    }
    return {};
}

std::string TypedTextProblem(std::u32string_view Characters) {
    for (const char32_t c : Characters)
        if (!ByteOf1252(c)) {
            // Appended piece by piece: GCC 12 misreads "\"" + ... as overlapping copies.
            std::string problem(1, '"');
            problem += Utf8Of(std::u32string_view(&c, 1));
            problem += "\" is not a character of the file's code page, Windows-1252";
            return problem;
        }
    return {};
}

std::string ValueProblem(const TFieldRef& Ref, const TRecordLayout& Layout,
                         std::string_view Value) {
    // Measured against the longest layout, not this one; a number between the two gets through to
    // the marker checks below and is accepted there.
    if (std::string problem = FieldNumberProblem(Ref); !problem.empty())
        return problem;
    if (Value.empty())
        return "an empty value would remove the field";
    const bool gunAiming = Layout.Kind == TLayoutKind::GunAiming;
    const TEntryList list = gunAiming ? TEntryList::GunAiming : TEntryList::Weapon;
    if (std::string problem = WritableValueProblem(Value, list); !problem.empty())
        return problem;
    const TFieldRef ref = ByMeaning(Ref, Layout);
    if (!ref.Meaning) {
        // Any other marker takes the line out of its list, or is one no reader knows.
        if (ref.Number == 1 && gunAiming && Value != "%")
            return "a gun-aiming entry's marker is \"%\"";
        if (ref.Number == 1 && !gunAiming && !IsWeaponMarker(Value))
            return "a weapon's marker is \"$\" or the byte 0xA3";
        return {};
    }
    const F meaning = *ref.Meaning;
    if (meaning == F::FireType && !IsKnownFireType(Value))
        return "the fire type is one of MELEE, PROJECTILE, INSTANT_HIT, AREA_EFFECT, USE, CAMERA";
    // Judges the stored form: a name passes only after TypedValue has turned it into its code.
    if (meaning == F::SkillLevel && SkillCodeToName(Value).empty())
        return "the skill level is a code \"0\" to \"3\" or a name POOR, STD, PRO, PRO2";
    if (meaning == F::Flags) {
        if (!IsHexDigits(Value))
            return "flags are hexadecimal digits";
        // The count must match exactly: with FlagDigits 5, "00010" passes and "10" is refused.
        if (static_cast<int>(Value.size()) != Layout.FlagDigits)
            return "the " + std::string(LayoutName(Layout.Kind)) + " layout has " +
                   std::to_string(Layout.FlagDigits) + " flag digits";
    }
    // Takes the resolved ref, not Ref, so that a field given by number is held to the number rule
    // too.
    return NumberProblem(ref, Value);
}
