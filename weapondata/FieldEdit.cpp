/*
 * Changes fields of one entry line and throws EFieldEdit where the result would lose a value or
 * read back differently. ApplyFieldEdits drops edits that change nothing, judges the rest against
 * the layout the line will have, has EditEntryLine build the new line and then checks the built
 * text. The CheckedCommit functions do similar work for a page of values, comparing the page as
 * shown with the page as edited. A weapon line's layout follows its fire type, field 3, so
 * changing that field can mean writing the whole line anew, and some checks matter only then.
 */
#include "FieldEdit.h"

#include "EntryEdit.h"
#include "FlagCodes.h"
#include "LineFields.h"
#include "MessageText.h"
#include "SkillCodes.h"

#include <algorithm>
#include <map>

namespace {
using F = TRecordField;

// Gives the field number an edit writes to, and throws where the layout has no field of that
// meaning. A reference by number is passed through without a check against the layout, since a
// line may hold fields past the layout's last.
int NumberIn(const TRecordLayout& Layout, const TFieldRef& Ref) {
    if (!Ref.Meaning)
        return Ref.Number;
    const int number = Layout.FieldNumber(*Ref.Meaning);
    if (number == 0)
        throw EFieldEdit("the " + std::string(LayoutName(Layout.Kind)) + " layout has no field " +
                         FieldRefName(Ref));
    return number;
}

// Folds a to f only, so that "a" given and "A" encoded count as the same flag digit in
// RequireFlagsKept.
char UpperDigit(char c) {
    return c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Throws EFieldEdit unless each of Digits comes back the same from the check boxes of its
// group in Layout: a digit with a bit its group has no box for would be written as another.
void RequireFlagsKept(std::string_view Digits, const TRecordLayout& Layout) {
    // The digits make a round trip through the check box states: a bit without a box is lost on
    // the way, so the digit comes back different.
    TFlagStates flags{};
    DecodeFlagDigits(Digits, Layout.FlagDigits, flags);
    for (std::size_t at = 0; at < Digits.size(); ++at) {
        const int group = static_cast<int>(at) + 1;
        // A group past the layout's last can only come back as zero. With FlagDigits 3, "1230"
        // passes on its fourth digit and "1234" is refused there.
        const std::string kept = group <= Layout.FlagDigits ? EncodeGroupDigit(flags, group) : "0";
        if (kept.front() != UpperDigit(Digits[at]))
            throw EFieldEdit("flags=" + std::string(Digits) + ": digit " + std::to_string(group) +
                             " (\"" + std::string(1, Digits[at]) + "\") has flags the " +
                             std::string(LayoutName(Layout.Kind)) + " layout's group " +
                             std::to_string(group) + " cannot hold");
    }
}

std::string Recompose(std::string_view Line, const TRecordLayout& NewLayout,
                      const std::vector<TFieldEdit>& Edits) {
    // The page holds values by meaning, not by number, which is what lets a value move to the
    // place the new layout gives it. For the same reason an edit by number is refused below: the
    // number could mean one field before the change and another after it.
    const TWeaponPage shown = ReadWeaponPage(Line);
    TWeaponPage edited = shown;
    std::optional<std::string> flagDigits;
    for (const auto& edit : Edits) {
        if (!edit.Field.Meaning)
            throw EFieldEdit("field " + FieldRefName(edit.Field) +
                             " cannot be given by number with a fire type that changes the "
                             "layout; give it by name");
        const F meaning = *edit.Field.Meaning;
        // Called only for its throw: an edit of a field the new layout lacks must fail, not vanish
        // from the composed line.
        NumberIn(NewLayout, edit.Field);
        if (meaning == F::Flags)
            flagDigits = edit.Value;
        else
            edited[meaning] = edit.Value;
    }
    // Without digits in the edits, the flags are composed from the page alone.
    if (!flagDigits)
        return ComposeWeaponPage(edited);
    // Digits given are written as given, where the new layout's boxes keep them.
    RequireFlagsKept(*flagDigits, NewLayout);
    return ComposeWeaponPage(edited, *flagDigits);
}

// The name of field Number in Layout: its meaning, "marker", or its number.
std::string FieldLabel(const TRecordLayout& Layout, int Number) {
    if (Number == 1)
        return "marker";
    // Fields starts at field 2, because field 1 is the marker and has no meaning of its own:
    // number 2 is Fields[0], number 5 is Fields[3].
    if (Number >= 2 && Number <= Layout.FieldCount())
        return std::string(FieldName(Layout.Fields[static_cast<std::size_t>(Number - 2)]));
    return "field " + std::to_string(Number);
}

std::string EditText(const TFieldEdit& Edit) {
    return FieldRefName(Edit.Field) + "=" + MessageText(Edit.Value);
}

// Field number Ref has in Layout, 0 for none.
int NumberOf(const TRecordLayout& Layout, const TFieldRef& Ref) {
    // Unlike NumberIn this does not throw, as it serves to word errors. The 0 matches no range in
    // RequireReadBack, where the first empty field is never below 2.
    return Ref.Meaning ? Layout.FieldNumber(*Ref.Meaning) : Ref.Number;
}

// A list of fields of Layout from First to Last: "a" or "a to b".
std::string FieldRange(const TRecordLayout& Layout, int First, int Last) {
    return First == Last ? FieldLabel(Layout, First)
                         : FieldLabel(Layout, First) + " to " + FieldLabel(Layout, Last);
}
} // namespace

int FieldCount(std::string_view Line) {
    return TLineFields(Line).Count();
}

// Gives nullopt only where the layout has no field of that meaning, which keeps that case apart
// from a field that is there but empty. ChangedFields and ApplyFieldEdits both rely on the
// difference.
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

// Compares by meaning, each line read through its own layout, so a value that only moved to
// another number is not counted. A meaning that just one of the two layouts has does count, even
// when its value is empty.
int ChangedFields(TEntryList List, std::string_view Old, std::string_view New) {
    const TRecordLayout& before = EntryLayout(List, Old);
    const TRecordLayout& after = EntryLayout(List, New);
    int changed = 0;
    const auto compare = [&](const TFieldRef& Ref) {
        if (ReadField(Old, before, Ref) != ReadField(New, after, Ref))
            ++changed;
    };
    // The marker has no meaning to look up, so it is compared by its number.
    compare(TFieldRef{std::nullopt, 1});
    // The union of both layouts' meanings, each once, so that a field they share is not counted
    // twice.
    std::vector<TRecordField> meanings(before.Fields.begin(), before.Fields.end());
    for (const TRecordField meaning : after.Fields)
        if (std::find(meanings.begin(), meanings.end(), meaning) == meanings.end())
            meanings.push_back(meaning);
    for (const TRecordField meaning : meanings)
        compare(TFieldRef{meaning, 0});
    const std::vector<std::string> oldExtra = ExtraFields(Old, before);
    const std::vector<std::string> newExtra = ExtraFields(New, after);
    // Extra fields have no meaning and are compared by position. Two old ones against three new
    // ones, the first two equal, add 1.
    for (std::size_t i = 0; i < std::max(oldExtra.size(), newExtra.size()); ++i)
        if (i >= oldExtra.size() || i >= newExtra.size() || oldExtra[i] != newExtra[i])
            ++changed;
    return changed;
}

// Gives the fields past the layout's last, in line order; a line with no more fields than the
// layout gives an empty list.
std::vector<std::string> ExtraFields(std::string_view Line, const TRecordLayout& Layout) {
    std::vector<std::string> extra;
    const TLineFields fields(Line);
    for (int number = Layout.FieldCount() + 1; number <= fields.Count(); ++number)
        extra.push_back(fields.Field(number));
    return extra;
}

std::string EditEntryLine(std::string_view Line, TEntryList List,
                          const std::vector<TFieldEdit>& Edits) {
    // Checked before any line is built: a line of that many fields would fill the memory.
    for (const auto& edit : Edits)
        if (const std::string problem = FieldNumberProblem(edit.Field); !problem.empty())
            throw EFieldEdit("field " + FieldRefName(edit.Field) + ": " + problem);
    const TRecordLayout& layout = EntryLayout(List, Line);
    std::vector<TFieldEdit> edits = Edits;
    std::optional<std::string> fireType;
    // Field 3 of a weapon line is turned into its meaning, since Recompose refuses edits by number
    // and the fire type is the one edit sure to be there when it runs.
    for (auto& edit : edits) {
        if (List == TEntryList::Weapon && edit.Field == TFieldRef{std::nullopt, 3})
            edit.Field = TFieldRef{F::FireType, 0};
        if (edit.Field.Meaning == F::FireType)
            fireType = edit.Value;
    }
    // Only a fire type of another layout kind rebuilds the line. One of the same kind leaves every
    // field at its number, so replacing the given fields is enough.
    if (fireType && List == TEntryList::Weapon && WeaponLayoutFor(*fireType).Kind != layout.Kind)
        return Recompose(Line, WeaponLayoutFor(*fireType), edits);

    // Keyed by resolved number, so a field given once by name and once by number is also caught as
    // given twice.
    std::map<int, std::string> values;
    for (const auto& edit : edits)
        if (!values.emplace(NumberIn(layout, edit.Field), edit.Value).second)
            throw EFieldEdit("field " + FieldRefName(edit.Field) + " is given twice");
    return ReplaceFields(Line, values);
}

// Gives the layout the line will have after the edits. The last fire type given decides, as in
// EditEntryLine, so the checks and the built line go by the same layout.
const TRecordLayout& EditedLayout(std::string_view Line, TEntryList List,
                                  const std::vector<TFieldEdit>& Edits) {
    const TRecordLayout* layout = &EntryLayout(List, Line);
    if (List == TEntryList::Weapon)
        for (const auto& edit : Edits)
            if (edit.Field.Meaning == F::FireType || edit.Field == TFieldRef{std::nullopt, 3})
                layout = &WeaponLayoutFor(edit.Value);
    return *layout;
}

void RequireRecomposedValues(std::string_view Line, const TRecordLayout& NewLayout,
                             const std::vector<TFieldEdit>& Edits) {
    // Gun aiming lines have one layout, and a weapon line that keeps its layout kind is not
    // written anew, so neither can miss a value here.
    if (NewLayout.Kind == TLayoutKind::GunAiming ||
        WeaponLayoutFor(BlankSeparatedField(Line, 3)).Kind == NewLayout.Kind)
        return;
    // A recomposed line writes every field of its layout; an empty one would shift the rest.
    const TWeaponPage page = ReadWeaponPage(Line);
    std::string missing;
    for (const TRecordField field : NewLayout.Fields) {
        // Flags are left out because Recompose treats them as digits, apart from the page's other
        // values.
        if (field == F::Flags || !page[field].empty())
            continue;
        // A field counts as given even with an empty value; RequireReadBack refuses that later if
        // other fields follow it.
        const bool given = std::any_of(Edits.begin(), Edits.end(), [field](const TFieldEdit& e) {
            return e.Field.Meaning == field;
        });
        if (!given)
            missing += (missing.empty() ? "" : ", ") + std::string(FieldName(field));
    }
    if (missing.empty())
        return;
    std::string fireType = "fire_type";
    for (const auto& edit : Edits)
        if (edit.Field.Meaning == F::FireType || edit.Field == TFieldRef{std::nullopt, 3})
            fireType = EditText(edit);
    throw EFieldEdit(fireType + ": a " + std::string(LayoutName(NewLayout.Kind)) +
                     " line needs values for " + missing);
}

void RequireReadBack(std::string_view NewLine, const TRecordLayout& Layout,
                     const std::vector<TFieldEdit>& Edits) {
    // The fields as written: one space between each two.
    std::vector<std::string_view> fields;
    // Splitting at each single space makes two spaces in a row show up as an empty field. For the
    // last field space is npos, and substr cuts the overlong length at the end of the line.
    for (std::size_t from = 0;;) {
        const std::size_t space = NewLine.find(' ', from);
        fields.push_back(NewLine.substr(from, space - from));
        if (space == std::string_view::npos)
            break;
        from = space + 1;
    }
    // Empty fields at the end have nothing after them to move up, so they do no harm.
    while (!fields.empty() && fields.back().empty())
        fields.pop_back();
    // Field 1 may be empty: a line that starts with a blank reads so.
    std::size_t gap = 1;
    // Indexes here are one below field numbers. For "a b  d" the fields are a, b, empty, d: gap is
    // 2 and next is 3, so first is 3 and last is 4, and d would read back as field 3.
    while (gap < fields.size() && !fields[gap].empty())
        ++gap;
    if (gap >= fields.size())
        return;
    std::size_t next = gap;
    // This stops inside the list, because the trailing empty fields are gone and the last one left
    // has text.
    while (fields[next].empty())
        ++next;
    // Fields first .. last - 1 are empty and field last is not: it would read as field first.
    const int first = static_cast<int>(gap) + 1;
    const int last = static_cast<int>(next) + 1;
    // The error names the likeliest cause: first an edit that emptied a field in the gap, then an
    // edit that wrote the field after it, such as field 5 of a line that ends at field 2. Where no
    // edit fits, the last throw names only the fields.
    for (const auto& edit : Edits)
        if (const int number = NumberOf(Layout, edit.Field);
            edit.Value.empty() && number >= first && number < last)
            throw EFieldEdit(EditText(edit) + ": an empty value cannot stand before the "
                                              "fields that follow it; they would move up");
    for (const auto& edit : Edits)
        if (NumberOf(Layout, edit.Field) == last)
            throw EFieldEdit(EditText(edit) + ": the line has no " +
                             FieldRange(Layout, first, last - 1) +
                             ", so the value would read back as " + FieldLabel(Layout, first));
    throw EFieldEdit(FieldRange(Layout, first, last - 1) + " would be empty with " +
                     FieldLabel(Layout, last) + " after it; it would read back as " +
                     FieldLabel(Layout, first));
}

void RequireFlagsNotCut(std::string_view Line, const TRecordLayout& NewLayout,
                        const std::vector<TFieldEdit>& Edits) {
    const TRecordLayout& old = WeaponLayoutFor(BlankSeparatedField(Line, 3));
    if (NewLayout.Kind == TLayoutKind::GunAiming || old.Kind == NewLayout.Kind)
        return;
    std::string fireType = "fire_type";
    for (const auto& edit : Edits) {
        // Flags given with the edit replace the stored ones, so nothing is cut; RequireFlagsKept
        // judges them when the line is recomposed.
        if (edit.Field.Meaning == F::Flags)
            return;
        if (edit.Field.Meaning == F::FireType || edit.Field == TFieldRef{std::nullopt, 3})
            fireType = EditText(edit);
    }
    // Digits of groups the new layout has no place for are dropped: only zeros may go.
    const std::string_view flags = BlankSeparatedField(Line, old.FieldNumber(F::Flags));
    const auto kept = static_cast<std::size_t>(NewLayout.FlagDigits);
    // With 3 digits kept, "12300" may lose its zeros, while "12340" is refused because its 4 would
    // be dropped.
    if (flags.size() <= kept || flags.find_first_not_of('0', kept) == std::string_view::npos)
        return;
    throw EFieldEdit(fireType + ": the " + std::string(LayoutName(NewLayout.Kind)) +
                     " layout has " + std::to_string(NewLayout.FlagDigits) +
                     " flag digits and would cut the flags \"" + std::string(flags) + "\" to \"" +
                     std::string(flags.substr(0, kept)) + "\"; give the flags it is to have too");
}

std::string ApplyFieldEdits(std::string_view Line, TEntryList List,
                            const std::vector<TFieldEdit>& Given) {
    // All given numbers are checked first, those of edits that change nothing too, before any of
    // them is used to read the line.
    for (const auto& edit : Given)
        if (const std::string problem = FieldNumberProblem(edit.Field); !problem.empty())
            throw EFieldEdit(EditText(edit) + ": " + problem);
    // A field given the bytes it holds is no change, and no value to judge: a skill level
    // stored as its name may be given back as it is.
    std::vector<TFieldEdit> edits;
    const TRecordLayout& stored = EntryLayout(List, Line);
    // A field the stored layout lacks reads as nullopt, which differs from any value, so an edit
    // meant for the new layout's own fields is kept.
    for (const auto& edit : Given)
        if (ReadField(Line, stored, edit.Field) != edit.Value)
            edits.push_back(edit);
    // Returning the line itself keeps its blanks byte for byte.
    if (edits.empty())
        return std::string(Line);
    const std::vector<TFieldEdit>& Edits = edits;
    const TRecordLayout& layout = EditedLayout(Line, List, Edits);
    for (const auto& edit : Edits)
        if (const std::string problem = ValueProblem(edit.Field, layout, edit.Value);
            !problem.empty())
            throw EFieldEdit(EditText(edit) + ": " + problem);
    // These two must see the old line, as they compare its layout with the new one;
    // RequireReadBack can only judge the finished text.
    RequireRecomposedValues(Line, layout, Edits);
    RequireFlagsNotCut(Line, layout, Edits);
    std::string changed = EditEntryLine(Line, List, Edits);
    RequireReadBack(changed, layout, Edits);
    return changed;
}

std::string CheckedCommitWeaponPage(std::string_view OldLine, const TWeaponPage& Shown,
                                    const TWeaponPage& Edited) {
    if (Shown == Edited)
        return std::string(OldLine);
    const TRecordLayout& layout = WeaponLayoutFor(Edited[F::FireType]);
    // The old layout is taken from the line and not from Shown, because the line is what gets
    // rewritten.
    const bool recomposed = WeaponLayoutFor(BlankSeparatedField(OldLine, 3)).Kind != layout.Kind;
    const auto slots = WeaponSlots();
    std::vector<TFieldEdit> edits;
    std::string missing;
    for (int i = 0; i < kWeaponSlotCount; ++i) {
        // A slot the new layout does not write is neither checked nor reported as missing.
        if (!WeaponSlotCarried(i, layout))
            continue;
        const auto at = static_cast<std::size_t>(i);
        // One slot can stand for one field in a melee line and another in the other layouts, so
        // errors must name the field by the new layout.
        const TRecordField field =
            layout.Kind == TLayoutKind::Melee ? *slots[at].Melee : slots[at].Other;
        const std::string& value = Edited.Slots[at];
        // A line written anew writes every value, those the old layout did not write too.
        if (value != Shown.Slots[at] || recomposed) {
            std::string problem = WritableValueProblem(value, TEntryList::Weapon);
            // Only what the user typed is judged as a number: a value the file held is
            // written back as it was, whatever it is.
            if (problem.empty() && value != Shown.Slots[at])
                problem = NumberProblem({field, 0}, value);
            if (!problem.empty())
                throw EFieldEdit(std::string(FieldName(field)) + "=" + value + ": " + problem);
            edits.push_back({{field, 0}, value});
        }
        // Collected over all slots, so that one error lists every value still needed.
        if (recomposed && value.empty())
            missing += (missing.empty() ? "" : ", ") + std::string(FieldName(field));
    }
    if (!missing.empty())
        throw EFieldEdit("fire_type=" + Edited[F::FireType] + ": a " +
                         std::string(LayoutName(layout.Kind)) + " line needs values for " +
                         missing);
    // The commit works from the two pages; the edits gathered above only let RequireReadBack name
    // the field at fault.
    std::string line = CommitWeaponPage(OldLine, Shown, Edited);
    // A line left as it was keeps its blanks: there is nothing to read back.
    if (line != OldLine)
        RequireReadBack(line, layout, edits);
    return line;
}

std::string CheckedCommitGunAimPage(std::string_view OldLine, const TGunAimPage& Shown,
                                    const TGunAimPage& Edited) {
    const TRecordLayout& layout = LayoutOf(TLayoutKind::GunAiming);
    std::vector<TFieldEdit> edits;
    // Position i of the page is field i + 2 of the line, the one Fields[i] names. The layout never
    // changes here, so values left alone need no check.
    for (std::size_t i = 0; i < Shown.size(); ++i) {
        if (Edited[i] == Shown[i])
            continue;
        const TFieldRef ref{layout.Fields[i], 0};
        std::string problem = WritableValueProblem(Edited[i], TEntryList::GunAiming);
        if (problem.empty())
            problem = NumberProblem(ref, Edited[i]);
        if (!problem.empty())
            throw EFieldEdit(FieldRefName(ref) + "=" + Edited[i] + ": " + problem);
        edits.push_back({ref, Edited[i]});
    }
    std::string line = CommitGunAimPage(OldLine, Shown, Edited);
    if (line != OldLine)
        RequireReadBack(line, layout, edits);
    return line;
}
