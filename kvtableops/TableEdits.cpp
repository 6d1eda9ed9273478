/*
 * Turns a batch of field edits into one history step without touching the lines themselves.
 */
#include "TableEdits.h"

#include <map>
#include <utility>

THistoryStep EntryEditsStep(const LineList& Lines, const std::vector<TEntryEdit>& Edits) {
    std::map<int, std::string> edited;
    for (std::size_t i = 0; i < Edits.size(); ++i) {
        const TEntryEdit& edit = Edits[i];
        const auto pending = edited.find(edit.Line);
        // A second edit of a line starts from the first one's result, not from the stored line;
        // otherwise the first would be lost.
        const std::string& old = pending != edited.end() ? pending->second : Lines.Get(edit.Line);
        try {
            edited[edit.Line] = ApplyFieldEdits(old, edit.List, edit.Fields);
        } catch (const EFieldEdit& error) {
            throw ERefused(i, error.what());
        }
    }
    THistoryStep step;
    for (auto& [line, text] : edited)
        step.Spans.push_back({line, {Lines.Get(line)}, {std::move(text)}});
    return step;
}
