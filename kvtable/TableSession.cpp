/*
 * Runs edits, undo and redo on the edit session and reports what each one changed. Edit and
 * ReplaceLines build a step from old and new line texts and hand it to Commit; the others call the
 * session directly. ChangeOf then looks up the step concerned, and an empty TChange means that
 * nothing was done.
 */
#include "TableSession.h"

#include "Errors.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

void TTableSession::Load(const std::string& Path) {
    FSession.Load(Path);
}

void TTableSession::Save(bool Overwrite) {
    // A null stamp is what turns the check for a changed file off.
    FSession.SaveTo(FSession.Path(), Overwrite ? nullptr : &FSession.Stamp());
}

void TTableSession::SaveAs(const std::string& Path) {
    FSession.SaveAs(Path);
}

bool TTableSession::ChangedOnDisk() const {
    // A file that cannot be read now is left to the save, whose error says what is wrong.
    try {
        // IsLoaded is tested first, so no file is looked up before there is a path. The leading ::
        // is needed because this method hides the free function of the same name.
        return IsLoaded() && ::ChangedOnDisk(FSession.Path(), FSession.Stamp());
    } catch (const EFOpenError&) {
        return false;
    }
}

TTableSession::TChange TTableSession::Edit(const std::vector<TEntryEdit>& Edits) {
    // Edits of one line build on each other, as they would one after another.
    std::map<int, std::string> edited;
    for (std::size_t i = 0; i < Edits.size(); ++i) {
        const TEntryEdit& edit = Edits[i];
        const auto pending = edited.find(edit.Line);
        const std::string& old = pending != edited.end() ? pending->second : Lines().Get(edit.Line);
        try {
            edited[edit.Line] = ApplyFieldEdits(old, edit.List, edit.Fields);
        } catch (const EFieldEdit& error) {
            throw ERefused(i, error.what());
        }
    }
    THistoryStep step;
    for (auto& [line, text] : edited)
        step.Spans.push_back({line, {Lines().Get(line)}, {std::move(text)}});
    return Commit(std::move(step));
}

TTableSession::TChange
TTableSession::ReplaceLines(const std::vector<std::pair<int, std::string>>& NewLines,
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
        // New starts with the inserted lines and the replacement follows them. Without a
        // replacement Old stays empty, which makes the span a pure insertion at this line.
        TLineSpan span{line, {}, std::move(place.Before)};
        if (place.Replaced) {
            span.Old.push_back(Lines().Get(line));
            span.New.push_back(std::move(*place.Replaced));
        }
        step.Spans.push_back(std::move(span));
    }
    return Commit(std::move(step));
}

TTableSession::TChange TTableSession::ReplaceAll(const LineList& NewLines) {
    if (!FSession.ReplaceAll(NewLines.Lines()))
        return {};
    return ChangeOf(static_cast<std::size_t>(FSession.Done() - 1));
}

TTableSession::TChange TTableSession::Commit(THistoryStep Step) {
    if (!FSession.Commit(std::move(Step)))
        return {};
    // Done counts the steps in force, so the step just made is the last of them: with 3 done, it
    // is at index 2.
    return ChangeOf(static_cast<std::size_t>(FSession.Done() - 1));
}

TTableSession::TChange TTableSession::Undo() {
    if (!CanUndo())
        return {};
    FSession.Undo();
    // Undo has already lowered Done, so the undone step sits right at it: going from 3 to 2 leaves
    // that step at index 2. Redo raises it again and needs the - 1.
    return ChangeOf(static_cast<std::size_t>(FSession.Done()));
}

TTableSession::TChange TTableSession::Redo() {
    if (!CanRedo())
        return {};
    FSession.Redo();
    return ChangeOf(static_cast<std::size_t>(FSession.Done() - 1));
}

TTableSession::TChange TTableSession::ChangeOf(std::size_t Index) const {
    const THistoryStep& step = FSession.Steps()[Index];
    if (step.Restructures())
        return {{}, true};
    // Such a step leaves the line numbers alone, so the same list serves for undo as well.
    return {step.LinesAfter(), false};
}
