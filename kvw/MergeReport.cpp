/*
 * Tells the outcome of a merge of several mods in two forms: a sentence for each conflict and a
 * JSON report of the whole. Both read the same conflict records, in which a mod is an index into
 * the list of paths and lines count from zero; both show lines counted from one. Text from the
 * files is converted from Windows-1252 before it enters the JSON, which holds Unicode, while paths
 * go in as given.
 */
#include "MergeReport.h"

#include "Document.h"
#include "Text1252.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {
using nlohmann::ordered_json;

// An empty value would leave a gap in the sentence, so it is spelled out.
std::string Shown(const std::string& Value) {
    return Value.empty() ? "(none)" : Value;
}

// A mod's lines there as one quoted text, without the last line's break.
std::string QuotedLines(std::string Lines) {
    // Only one break goes: two lines "a" and "b" lose the break after "b", while a blank last line
    // still shows as the break before it.
    if (!Lines.empty() && Lines.back() == '\n')
        Lines.pop_back();
    return Quote(Lines);
}

std::string At(int Line) {
    return "line " + std::to_string(Line + 1);
}

// Words one mod's side of a conflict. A negative Line means the mod has no such line left; Removed
// together with a real Line means the line is still there but no longer holds the entry. The two
// cases read differently, so that the user knows whether there is a line to look at.
std::string ValueText(const TModConflict& Conflict, const TModValue& Value) {
    switch (Conflict.Kind) {
    case TMergeConflictKind::Field:
        if (Value.Removed)
            return Value.Line < 0 ? "removed it" : "no longer lists it (" + At(Value.Line) + ")";
        return Shown(Value.Value);
    case TMergeConflictKind::Removed:
    case TMergeConflictKind::Moved:
        if (Value.Line < 0)
            return "removed it";
        if (Value.Removed)
            return "no longer lists it (" + At(Value.Line) + "): " + Quote(Value.Value);
        return "has it at " + At(Value.Line) + ": " + Quote(Value.Value);
    case TMergeConflictKind::Lines:
        break;
    }
    // Reached for the Lines kind, whose value can span several lines, hence the plural and the
    // trimmed last break.
    return Value.Removed ? "removed them" : QuotedLines(Value.Value);
}

std::string Text(std::string_view Bytes) {
    return Utf8From1252(Bytes);
}

ordered_json EntryJson(const std::optional<TEntryKey>& Entry) {
    if (!Entry)
        return nullptr;
    // Nth goes out as stored, without the one that is added to line numbers.
    return ordered_json{
        {"list", EntryListName(Entry->List)}, {"name", Text(Entry->Name)}, {"nth", Entry->Nth}};
}

ordered_json LinesJson(const std::vector<TDiffLine>& Lines) {
    // Made an array explicitly: a default JSON value is null, and a list without lines would then
    // be written as null instead of [].
    ordered_json lines = ordered_json::array();
    for (const TDiffLine& line : Lines)
        lines.push_back({{"line", line.Line + 1}, {"text", Text(line.Text)}});
    return lines;
}

ordered_json ContributionJson(const std::string& Path, const TEntryDiff& Diff) {
    ordered_json changed = ordered_json::array();
    for (const TEntryChange& change : Diff.Changed) {
        ordered_json fields = ordered_json::array();
        for (const TFieldChange& field : change.Fields)
            fields.push_back({{"field", FieldRefName(field.Field)},
                              {"base", Text(field.Old)},
                              {"value", Text(field.New)}});
        ordered_json entry{{"entry", EntryJson(change.Entry)},
                           {"base_line", change.OldLine + 1},
                           {"line", change.NewLine + 1},
                           {"fields", std::move(fields)}};
        // The key is present only for an entry whose whole line was replaced, so a reader of the
        // report has to treat it as optional.
        if (change.WholeLine)
            entry["rewritten"] = Text(change.NewText);
        changed.push_back(std::move(entry));
    }
    ordered_json added = ordered_json::array();
    ordered_json removed = ordered_json::array();
    // The hunks are flattened into one list of added and one of removed lines; which lines
    // belonged to the same hunk is not kept. The loops may move elements out, because each array
    // is a temporary that lives until its loop ends.
    for (const TLineHunk& hunk : Diff.Hunks) {
        for (ordered_json& line : LinesJson(hunk.Added))
            added.push_back(std::move(line));
        for (ordered_json& line : LinesJson(hunk.Removed))
            removed.push_back(std::move(line));
    }
    return {{"file", Path},
            {"changed", std::move(changed)},
            {"added", std::move(added)},
            {"removed", std::move(removed)}};
}
} // namespace

// Joins the place, the base's value, each mod's value and, if a winner was set, what was taken.
// Each Mod number indexes ModPaths unchecked, so the paths must be in the order the merge was
// given the mods.
std::string ModConflictText(const TModConflict& Conflict, const std::string& BasePath,
                            const std::vector<std::string>& ModPaths) {
    std::string text;
    const std::string place = At(Conflict.BaseLine) + " of " + BasePath;
    if (Conflict.Entry)
        text = std::string(EntryListName(Conflict.Entry->List)) + " entry " + Conflict.Entry->Name +
               " (" + place + ")";
    else
        text = "the lines at " + place;
    // A Field conflict shows bare values and must carry its Field. The other kinds quote text, and
    // a Lines conflict first loses its last break.
    if (Conflict.Kind == TMergeConflictKind::Field)
        text += " " + FieldRefName(*Conflict.Field) + ": " + BasePath + " " + Shown(Conflict.Base);
    else
        text += " " + std::string(MergeConflictKindName(Conflict.Kind)) + ": " + BasePath + " " +
                (Conflict.Kind == TMergeConflictKind::Lines ? QuotedLines(Conflict.Base)
                                                            : Quote(Conflict.Base));
    for (const TModValue& value : Conflict.Values)
        text += ", " + ModPaths[value.Mod] + " " + ValueText(Conflict, value);
    if (Conflict.Winner) {
        // The value itself is named only for a Field conflict whose winner is listed and still has
        // the field: "; took 30 from mod2.dat". A winner that removed it, or that is not among the
        // values, has no value to show and gives "; took mod2.dat's".
        const auto taken = std::find_if(
            Conflict.Values.begin(), Conflict.Values.end(),
            [&Conflict](const TModValue& Value) { return Value.Mod == *Conflict.Winner; });
        text += Conflict.Kind == TMergeConflictKind::Field && taken != Conflict.Values.end() &&
                        !taken->Removed
                    ? "; took " + Shown(taken->Value) + " from " + ModPaths[*Conflict.Winner]
                    : "; took " + ModPaths[*Conflict.Winner] + "'s";
    }
    return text;
}

void WriteMergeReport(std::ostream& Out, const std::string& BasePath,
                      const std::vector<std::string>& ModPaths, const std::string& Prefer,
                      const TModMergeResult& Result, const std::vector<TEntryDiff>& Contributions) {
    ordered_json mods = ordered_json::array();
    // Contributions is read by the same index as ModPaths, so it needs an entry for each path, in
    // the same order.
    for (std::size_t m = 0; m < ModPaths.size(); ++m)
        mods.push_back(ContributionJson(ModPaths[m], Contributions[m]));
    ordered_json conflicts = ordered_json::array();
    for (const TModConflict& conflict : Result.Conflicts) {
        ordered_json values = ordered_json::array();
        for (const TModValue& value : conflict.Values) {
            ordered_json one{{"file", ModPaths[value.Mod]}, {"value", Text(value.Value)}};
            // Both branches are made JSON values because the two sides of ?: need a common type.
            // Null marks a mod that has no such line.
            one["line"] = value.Line >= 0 ? ordered_json(value.Line + 1) : ordered_json(nullptr);
            one["removed"] = value.Removed;
            values.push_back(std::move(one));
        }
        ordered_json told{{"kind", MergeConflictKindName(conflict.Kind)},
                          {"entry", EntryJson(conflict.Entry)},
                          {"field", conflict.Field ? ordered_json(FieldRefName(*conflict.Field))
                                                   : ordered_json(nullptr)},
                          {"base_line", conflict.BaseLine + 1},
                          {"base", Text(conflict.Base)},
                          {"values", std::move(values)}};
        // Null tells a conflict without a winner from one that was settled for a mod.
        told["taken"] =
            conflict.Winner ? ordered_json(ModPaths[*conflict.Winner]) : ordered_json(nullptr);
        conflicts.push_back(std::move(told));
    }
    // ordered_json keeps keys in the order they are inserted, so the report's layout follows the
    // order written here.
    const ordered_json report{{"base", BasePath},
                              {"prefer", Prefer},
                              {"merged", Result.Merged},
                              {"mods", std::move(mods)},
                              {"conflicts", std::move(conflicts)}};
    // A path that is no UTF-8 is shown with U+FFFD where its bytes are not.
    Out << report.dump(2, ' ', false, ordered_json::error_handler_t::replace) << "\n";
}
