/*
 * Merges several mods onto a base file and ties the conflicts to the lines and fields they
 * concern. MergeModSources runs the merge, then marks the conflicts by looking their entries up in
 * the merged lines. ModConflictRows turns the same conflicts into dialog rows, and SettleModFields
 * writes the answers back into the merged lines. Rows and answers are matched by order alone, so
 * both functions must pick out field conflicts by the same test.
 */
#include "ModMerging.h"

#include "FieldEdit.h"

#include <string_view>

namespace {
// The views point into the strings Lines owns, so that list must outlive them and stay unchanged
// meanwhile.
std::vector<std::string_view> Views(const LineList& Lines) {
    return {Lines.Lines().begin(), Lines.Lines().end()};
}

std::string Shown(const std::string& Value) {
    return Value.empty() ? "(none)" : "\"" + Value + "\"";
}

// Each value's Mod is an index into Mods, so this needs the same list, in the same order, as the
// merge was given.
std::string Words(const TModConflict& Conflict, const std::vector<TModSource>& Mods) {
    std::string words = "Mods conflict here: ";
    for (const TModValue& value : Conflict.Values) {
        words += Mods[value.Mod].Name + " ";
        if (value.Removed)
            words += "removes it";
        else if (Conflict.Kind == TMergeConflictKind::Field)
            words += Shown(value.Value);
        else
            words += "changes it";
        words += ", ";
    }
    if (Conflict.Kind == TMergeConflictKind::Field)
        words += "the file " + Shown(Conflict.Base) + ", ";
    if (Conflict.Winner)
        words += "kept as " + Mods[*Conflict.Winner].Name + " has it";
    return words;
}

// The merged line of Key, -1 where the lines hold none.
int LineOf(const std::vector<std::optional<TEntryKey>>& Keys, const TEntryKey& Key) {
    for (std::size_t line = 0; line < Keys.size(); ++line)
        if (Keys[line] && *Keys[line] == Key)
            return static_cast<int>(line);
    return -1;
}

std::vector<std::optional<TEntryKey>> KeysOf(const std::vector<std::string>& Lines) {
    LineList list;
    for (const std::string& line : Lines)
        list.Insert(list.Count(), line);
    return EntryKeysOf(list);
}

// A conflict without an entry, or whose entry the merged lines do not hold, gets no mark. Marks
// and conflicts therefore do not share positions, and each mark carries its conflict's index.
void Mark(TMergedMods& Merged, const std::vector<TModSource>& Mods) {
    const std::vector<std::optional<TEntryKey>> keys = KeysOf(Merged.Merge.Lines);
    Merged.Marks.clear();
    for (std::size_t index = 0; index < Merged.Merge.Conflicts.size(); ++index) {
        const TModConflict& conflict = Merged.Merge.Conflicts[index];
        if (!conflict.Entry)
            continue;
        const int line = LineOf(keys, *conflict.Entry);
        if (line < 0)
            continue;
        Merged.Marks.push_back(
            {line, conflict.Field ? std::optional(conflict.Field->Meaning) : std::nullopt,
             Words(conflict, Mods), index});
    }
}
} // namespace

TMergedMods MergeModSources(const LineList& Base, const std::vector<TModSource>& Mods,
                            TModPrefer Prefer) {
    std::vector<TModFile> files;
    for (const TModSource& mod : Mods)
        files.push_back({mod.Name, Views(mod.Lines)});
    TMergedMods merged{MergeMods(Views(Base), files, Prefer), {}};
    Mark(merged, Mods);
    return merged;
}

std::vector<TPatchConflict> ModConflictRows(const TMergedMods& Merged,
                                            const std::vector<TModSource>& Mods) {
    std::vector<TPatchConflict> rows;
    for (const TModConflict& conflict : Merged.Merge.Conflicts) {
        if (conflict.Kind != TMergeConflictKind::Field || !conflict.Field || !conflict.Entry ||
            conflict.Values.empty()) {
            rows.push_back({Words(conflict, Mods), std::nullopt});
            continue;
        }
        // Only the last and first values fit the row: with mods A, B and C in conflict, Mine is
        // C's value and Theirs is A's.
        rows.push_back(
            {conflict.Entry->Name,
             TFieldConflict{0, 0, *conflict.Entry, *conflict.Field, conflict.Values.back().Value,
                            conflict.Base, conflict.Values.front().Value}});
    }
    return rows;
}

void SettleModFields(TMergedMods& Merged, const std::vector<std::string>& Values) {
    // Edits go into a copy, so an exception from ApplyFieldEdits leaves Merged as it was.
    std::vector<std::string> lines = Merged.Merge.Lines;
    const std::vector<std::optional<TEntryKey>> keys = KeysOf(lines);
    std::vector<std::optional<std::string>> chosen(Merged.Merge.Conflicts.size());
    std::size_t value = 0;
    for (std::size_t index = 0; index < Merged.Merge.Conflicts.size(); ++index) {
        const TModConflict& conflict = Merged.Merge.Conflicts[index];
        if (conflict.Kind != TMergeConflictKind::Field || !conflict.Field || !conflict.Entry ||
            conflict.Values.empty())
            continue;
        // A value is used up even when its entry has no line, so later ones keep their place: if
        // the second of three field conflicts has no line, the third still takes Values[2].
        const std::size_t at = value++;
        const int line = LineOf(keys, *conflict.Entry);
        if (at >= Values.size() || line < 0)
            continue;
        std::string& text = lines[static_cast<std::size_t>(line)];
        // Edits the text as earlier conflicts left it, so two fields settled on one entry both
        // stay.
        text = ApplyFieldEdits(text, conflict.Entry->List, {{*conflict.Field, Values[at]}});
        chosen[index] = Values[at];
    }
    Merged.Merge.Lines = std::move(lines);
    // Settling a field moves no line: the marks stay, and say what was chosen.
    for (TModMark& mark : Merged.Marks)
        if (chosen[mark.Conflict])
            mark.Words += "; you chose " + Shown(*chosen[mark.Conflict]);
}
