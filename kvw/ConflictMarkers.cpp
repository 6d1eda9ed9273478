/*
 * Turns a finished merge into one text, copying merged chunks as they are and setting each
 * conflict's three sides between marker lines. Every line, marker or not, gets Style.Break, and
 * the last break is taken off at the end if the style wants none.
 */
#include "ConflictMarkers.h"

TMarkedMerge MarkedMerge(const TMergeResult& Merge, const TMarkerStyle& Style) {
    TMarkedMerge marked;
    const std::size_t size = static_cast<std::size_t>(Style.Size);
    const auto line = [&](std::string_view Text) {
        marked.Text += Text;
        marked.Text += Style.Break;
    };
    const auto marker = [&](char Sign, const std::string& Label) {
        // A size of 7 and the label "mine" give "<<<<<<< mine"; an empty label adds no trailing
        // space.
        marked.Text.append(size, Sign);
        if (!Label.empty())
            marked.Text += " " + Label;
        marked.Text += Style.Break;
    };
    // Ends up telling whether the last chunk was a conflict; with no chunks it stays false and the
    // text empty.
    bool markerLast = false;
    for (const TMergeChunk& chunk : Merge.Chunks()) {
        markerLast = chunk.IsConflict();
        if (!chunk.IsConflict()) {
            for (const std::string_view text : chunk.Lines)
                line(text);
            continue;
        }
        ++marked.Conflicts;
        marker('<', Style.Current);
        for (const std::string_view text : chunk.Mine)
            line(text);
        marker('|', Style.Base);
        for (const std::string_view text : chunk.Base)
            line(text);
        marker('=', "");
        for (const std::string_view text : chunk.Theirs)
            line(text);
        marker('>', Style.Other);
    }
    // A marker line always ends: the user's editor shows where it stops.
    if (!Style.LastBreak && !markerLast && !marked.Text.empty())
        marked.Text.resize(marked.Text.size() - Style.Break.size());
    return marked;
}
