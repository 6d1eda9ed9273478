#include "FieldEdit.h"

#include "CollapseBlanks.h"
#include "EntryEdit.h"
#include "FlagCodes.h"
#include "LineFields.h"
#include "SkillCodes.h"

#include <map>

namespace {
using F = TRecordField;

int NumberIn(const TRecordLayout& Layout, const TFieldRef& Ref) {
    if (!Ref.Meaning)
        return Ref.Number;
    const int number = Layout.FieldNumber(*Ref.Meaning);
    if (number == 0)
        throw EFieldEdit("the " + std::string(LayoutName(Layout.Kind)) + " layout has no field " +
                         FieldRefName(Ref));
    return number;
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The flags of the groups Layout carries, as the window would check them for Digits.
void DecodeFlags(std::string_view Digits, int Groups, std::array<bool, kFlagCount>& Flags) {
    for (int group = 1; group <= Groups; ++group) {
        const std::size_t at = static_cast<std::size_t>(group - 1);
        const std::string_view digit = at < Digits.size() ? Digits.substr(at, 1) : "0";
        const TDigitStates states =
            DecodeHexDigit(digit, FlagIndex(group, 4).has_value(), FlagIndex(group, 8).has_value());
        for (int bit = 0; bit < 4; ++bit)
            if (const auto index = FlagIndex(group, 1 << bit))
                Flags[static_cast<std::size_t>(*index)] =
                    states[static_cast<std::size_t>(bit)].value_or(false);
    }
}

std::string Recompose(std::string_view Line, const TRecordLayout& NewLayout,
                      const std::vector<TFieldEdit>& Edits) {
    const TWeaponPage shown = ReadWeaponPage(Line);
    TWeaponPage edited = shown;
    for (const auto& edit : Edits) {
        if (!edit.Field.Meaning)
            throw EFieldEdit("field " + FieldRefName(edit.Field) +
                             " cannot be given by number with a fire type that changes the "
                             "layout; give it by name");
        const F meaning = *edit.Field.Meaning;
        NumberIn(NewLayout, edit.Field);
        if (meaning == F::Flags)
            DecodeFlags(edit.Value, NewLayout.FlagDigits, edited.Flags);
        else
            edited[meaning] = edit.Value;
    }
    return CommitWeaponPage(Line, shown, edited);
}
} // namespace

int FieldCount(std::string_view Line) {
    int count = !Line.empty() && IsBlank(Line.front()) ? 1 : 0;
    std::size_t at = 0;
    while (at < Line.size()) {
        while (at < Line.size() && IsBlank(Line[at]))
            ++at;
        if (at == Line.size())
            break;
        ++count;
        while (at < Line.size() && !IsBlank(Line[at]))
            ++at;
    }
    // A line of blanks only has no fields at all.
    return count == 1 && IsBlank(Line.front()) ? 0 : count;
}

std::optional<std::string> ReadField(std::string_view Line, const TRecordLayout& Layout,
                                     const TFieldRef& Ref) {
    int number = Ref.Number;
    if (Ref.Meaning) {
        number = Layout.FieldNumber(*Ref.Meaning);
        if (number == 0)
            return std::nullopt;
    }
    return std::string(BlankSeparatedField(Line, number));
}

std::vector<std::string> ExtraFields(std::string_view Line, const TRecordLayout& Layout) {
    std::vector<std::string> extra;
    const TLineFields fields(Line);
    for (int number = Layout.FieldCount() + 1; number <= FieldCount(Line); ++number)
        extra.push_back(fields.Field(number));
    return extra;
}

std::string ValueProblem(const TFieldRef& Ref, const TRecordLayout& Layout,
                         std::string_view Value) {
    if (Value.empty())
        return "an empty value would remove the field";
    for (const char c : Value) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            return "a value cannot hold blanks or line breaks";
        if (c == '#' || c == '%')
            return "a value cannot hold \"#\" or \"%\"";
    }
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

std::string EditEntryLine(std::string_view Line, TEntryList List,
                          const std::vector<TFieldEdit>& Edits) {
    const TRecordLayout& layout = EntryLayout(List, Line);
    std::vector<TFieldEdit> edits = Edits;
    std::optional<std::string> fireType;
    for (auto& edit : edits) {
        if (List == TEntryList::Weapon && edit.Field == TFieldRef{std::nullopt, 3})
            edit.Field = TFieldRef{F::FireType, 0};
        if (edit.Field.Meaning == F::FireType)
            fireType = edit.Value;
    }
    if (fireType && List == TEntryList::Weapon && WeaponLayoutFor(*fireType).Kind != layout.Kind)
        return Recompose(Line, WeaponLayoutFor(*fireType), edits);

    std::map<int, std::string> values;
    for (const auto& edit : edits)
        if (!values.emplace(NumberIn(layout, edit.Field), edit.Value).second)
            throw EFieldEdit("field " + FieldRefName(edit.Field) + " is given twice");
    return ReplaceFields(Line, values);
}
