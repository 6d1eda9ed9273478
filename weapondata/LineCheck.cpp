/*
 * Collects findings about a loaded list of lines and changes none of them. CheckLines looks for
 * the end marker and stops there with a single finding when it is missing. Otherwise it goes
 * through the weapon and the gun-aiming entries, reports names already taken by an earlier entry,
 * and passes each entry's line to CheckValues, which holds it against the layout chosen for it.
 * Two further looks cover nameless lines and lines behind the marker. The findings pile up in the
 * order of these passes, so they are sorted by line at the end.
 */
#include "LineCheck.h"

#include "CollapseBlanks.h"
#include "EntryLists.h"
#include "FieldEdit.h"
#include "FieldNames.h"
#include "FindCharPos.h"
#include "LineFields.h"
#include "SkillCodes.h"
#include "ValueRules.h"

#include <algorithm>
#include <unordered_map>

namespace {
using F = TRecordField;

std::string Quoted(std::string_view Text) {
    // Appended piece by piece: GCC 12 at -O3 misreads "\"" + ... as overlapping copies.
    std::string quoted(1, '"');
    quoted += Text;
    quoted += '"';
    return quoted;
}

// Index only labels the findings; List and the text of Line choose the layout. One line may yield
// several findings, since no check ends the function early.
void CheckValues(const std::string& Line, int Index, TEntryList List,
                 std::vector<TFinding>& Findings) {
    const TRecordLayout& layout = EntryLayout(List, Line);
    const std::string layoutName(LayoutName(layout.Kind));
    const auto add = [&](std::string Message) { Findings.push_back({Index, std::move(Message)}); };

    // In " $ Gun" field 1 is empty, "$" is field 2 and "Gun" field 3, so the checks below read
    // shifted values and may add findings of their own.
    if (!Line.empty() && IsBlank(Line.front()))
        add("starts with a blank, so every field is one place further on");
    const int count = FieldCount(Line);
    if (count < layout.FieldCount())
        add("too few fields for the " + layoutName + " layout: " + std::to_string(count) + " of " +
            std::to_string(layout.FieldCount()));
    else if (count > layout.FieldCount())
        add("too many fields for the " + layoutName + " layout: " + std::to_string(count) + " of " +
            std::to_string(layout.FieldCount()));

    const TLineFields fields(Line);
    // Anything else is a marker re-encoded on its way through another program, such as
    // the two bytes of "£" in UTF-8.
    const std::string_view marker = fields.FieldView(1);
    // An empty marker is passed over: a leading blank was reported above.
    if (List == TEntryList::Weapon && !marker.empty() && !IsWeaponMarker(marker))
        add("the marker " + Quoted(marker) + " is neither \"$\" nor the byte 0xA3");
    // Field 1 is the marker, so the layout's index 0 stands for field 2, and index 3 reads field
    // 5.
    for (std::size_t i = 0; i < layout.Fields.size(); ++i) {
        const F meaning = layout.Fields[i];
        const std::string_view value = fields.FieldView(static_cast<int>(i) + 2);
        // Fields past the end of a short line read as "", and the count above has already reported
        // them; going on here spares one finding for each.
        if (value.empty())
            continue;
        const std::string name(FieldName(meaning));
        if (meaning == F::FireType && !IsKnownFireType(value))
            add("unknown fire type " + Quoted(value));
        else if (meaning == F::SkillLevel && SkillCodeToName(value).empty())
            add("unknown skill level code " + Quoted(value));
        else if (meaning == F::Flags) {
            // Length is judged only once the digits are known to be hexadecimal, so a value gets
            // one flags finding at most. In a layout of 5 digits "0A1" has too few, while "0A1x"
            // is only reported as not hexadecimal.
            if (!IsHexDigits(value))
                add("flags " + Quoted(value) + " are not hexadecimal digits");
            else if (static_cast<int>(value.size()) > layout.FlagDigits)
                add("flags " + Quoted(value) + " have more than the " +
                    std::to_string(layout.FlagDigits) + " digits of the " + layoutName + " layout");
            // A spreadsheet that read the digits as a number dropped the leading zeros.
            else if (static_cast<int>(value.size()) < layout.FlagDigits)
                add("flags " + Quoted(value) + " have fewer than the " +
                    std::to_string(layout.FlagDigits) + " digits of the " + layoutName + " layout");
        } else if (IsNumberField(meaning) && !IsNumber(value))
            add(name + " is not a number: " + Quoted(value));
    }
}
} // namespace

std::vector<TFinding> CheckLines(const LineList& Lines) {
    std::vector<TFinding> findings;
    const int end = Lines.IndexOf("ENDWEAPONDATA");
    if (end < 0) {
        // Placed on the last line: 10 lines give index 9, and an empty list gives 0 instead of -1.
        findings.push_back({std::max(Lines.Count() - 1, 0),
                            "no end marker \"ENDWEAPONDATA\": the file lists no entries"});
        return findings;
    }

    for (const TEntryList list : {TEntryList::Weapon, TEntryList::GunAiming}) {
        std::vector<TListedEntry> listed;
        ListEntryLines(Lines, ListingOf(list), listed);
        // Made anew for each list, so a weapon and a gun-aiming entry may share a name without a
        // finding.
        std::unordered_map<std::string, int> first;
        for (const auto& entry : listed) {
            const auto [at, fresh] = first.emplace(entry.Name, entry.Line);
            if (!fresh)
                findings.push_back({entry.Line, "the " + std::string(EntryListName(list)) +
                                                    " entry " + Quoted(entry.Name) +
                                                    " cannot be edited: its name finds line " +
                                                    std::to_string(at->second + 1)});
            CheckValues(Lines.Get(entry.Line), entry.Line, list, findings);
        }
    }
    // Lines the weapon list skips for want of a name, though they are no comments.
    for (int i = 0; i < end; ++i) {
        const std::string& line = Lines.Get(i);
        if (FindCharPos(line, line, "#%") != 0 || TrimControl(line).empty())
            continue;
        // A lone "$" has one field and no second, so it is reported here.
        if (BlankSeparatedField(line, 2).empty() && FieldCount(line) > 0)
            findings.push_back({i, "an entry without a name: the window cannot edit it"});
    }
    // One finding stands for the whole tail: with the marker at index 9 of 12 lines it is put at
    // index 10 and speaks of 2 lines.
    if (end + 1 < Lines.Count())
        findings.push_back({end + 1, std::to_string(Lines.Count() - end - 1) +
                                         " line(s) after the end marker are never read"});
    // The sort must be stable: findings on one line keep the order they were added in, a duplicate
    // name before the values of that line.
    std::stable_sort(findings.begin(), findings.end(),
                     [](const TFinding& a, const TFinding& b) { return a.Line < b.Line; });
    return findings;
}
