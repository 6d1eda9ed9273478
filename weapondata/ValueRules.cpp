#include "ValueRules.h"

#include "EntryLists.h"
#include "SkillCodes.h"
#include "Text1252.h"

namespace {
using F = TRecordField;

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
} // namespace

std::string TypedValue(const TFieldRef& Ref, std::string_view Value) {
    if (Ref.Meaning == F::SkillLevel) {
        std::string code = SkillNameToCode(Value);
        if (!code.empty())
            return code;
    }
    return std::string(Value);
}

std::string ShownValue(const TFieldRef& Ref, std::string_view Stored) {
    if (Ref.Meaning == F::SkillLevel) {
        std::string name = SkillCodeToName(Stored);
        if (!name.empty())
            return name;
    }
    return std::string(Stored);
}

std::string WritableValueProblem(std::string_view Value, TEntryList List) {
    for (const char c : Value) {
        if (c == ' ' || c == '\t')
            return "a value cannot hold blanks";
        if (c == '\r' || c == '\n')
            return "a value cannot hold line breaks";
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
    if (Value.empty())
        return "an empty value would remove the field";
    const TEntryList list =
        Layout.Kind == TLayoutKind::GunAiming ? TEntryList::GunAiming : TEntryList::Weapon;
    if (std::string problem = WritableValueProblem(Value, list); !problem.empty())
        return problem;
    if (!Ref.Meaning)
        return {};
    const F meaning = *Ref.Meaning;
    if (meaning == F::SkillLevel && SkillCodeToName(Value).empty())
        return "the skill level is a code \"0\" to \"3\" or a name POOR, STD, PRO, PRO2";
    if (meaning == F::Flags) {
        for (const char c : Value)
            if (!IsHexDigit(c))
                return "flags are hexadecimal digits";
        if (static_cast<int>(Value.size()) > Layout.FlagDigits)
            return "the " + std::string(LayoutName(Layout.Kind)) + " layout has " +
                   std::to_string(Layout.FlagDigits) + " flag digits";
    }
    if (IsNumberField(meaning) && !IsNumber(Value))
        return FieldRefName(Ref) + " is a number";
    return {};
}
