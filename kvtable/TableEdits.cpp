/*
 * Builds history steps out of edits to single entries or whole lines and leaves the lines it is
 * given untouched. Both functions gather their changes in a map keyed by line number, so the spans
 * come out ascending, one to a line.
 */
#include "TableEdits.h"

#include <map>
#include <optional>
#include <utility>

THistoryStep EntryEditsStep(const LineList& Lines, const std::vector<TEntryEdit>& Edits) {
    std::map<int, std::string> edited;
    for (std::size_t i = 0; i < Edits.size(); ++i) {
        const TEntryEdit& edit = Edits[i];
        // A second edit of the same line starts from the text the first one left, so both end up
        // in one span.
        const auto pending = edited.find(edit.Line);
        const std::string& old = pending != edited.end() ? pending->second : Lines.Get(edit.Line);
        try {
            edited[edit.Line] = ApplyFieldEdits(old, edit.List, edit.Fields);
        } catch (const EFieldEdit& error) {
            // The index tells the caller which edit was refused; no step exists yet.
            throw ERefused(i, error.what());
        }
    }
    THistoryStep step;
    for (auto& [line, text] : edited)
        step.Spans.push_back({line, {Lines.Get(line)}, {std::move(text)}});
    return step;
}

THistoryStep ReplaceLinesStep(const LineList& Lines,
                              const std::vector<std::pair<int, std::string>>& NewLines,
                              const std::vector<std::pair<int, std::string>>& Inserted) {
    // Each place in the lines as they are: the lines inserted before it, and its own new
    // text when it is replaced.
    struct TPlace {
        std::vector<std::string> Before;
        std::optional<std::string> Replaced;
    };
    std::map<int, TPlace> places;
    for (const auto& [line, text] : NewLines)
        places[line].Replaced = text;
    for (std::size_t k = 0; k < Inserted.size(); ++k)
        places[Inserted[k].first - static_cast<int>(k)].Before.push_back(Inserted[k].second);
    THistoryStep step;
    for (auto& [line, place] : places) {
        TLineSpan span{line, {}, std::move(place.Before)};
        if (place.Replaced) {
            span.Old.push_back(Lines.Get(line));
            span.New.push_back(std::move(*place.Replaced));
        }
        step.Spans.push_back(std::move(span));
    }
    return step;
}
