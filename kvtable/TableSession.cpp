#include "TableSession.h"

#include <utility>

void TTableSession::Load(const std::string& Path) {
    LineList lines;
    lines.LoadFromFile(Path);
    FLines = std::move(lines);
    FPath = Path;
    FLoaded = true;
    FSteps.clear();
    FDone = 0;
    FCleanAt = 0;
}

void TTableSession::Save() {
    FLines.SaveToFile(FPath);
    FCleanAt = FDone;
}

void TTableSession::SaveAs(const std::string& Path) {
    FLines.SaveToFile(Path);
    FPath = Path;
    FCleanAt = FDone;
}

std::vector<int> TTableSession::Edit(const std::vector<TEntryEdit>& Edits) {
    TStep step;
    for (std::size_t i = 0; i < Edits.size(); ++i) {
        const TEntryEdit& edit = Edits[i];
        // Edits of one line build on each other, as they would one after another.
        std::string* pending = nullptr;
        for (auto& change : step)
            if (change.Line == edit.Line)
                pending = &change.New;
        const std::string& old = pending ? *pending : FLines.Get(edit.Line);
        std::string changed;
        try {
            changed = ApplyFieldEdits(old, edit.List, edit.Fields);
        } catch (const EFieldEdit& error) {
            throw ERefused(i, error.what());
        }
        if (pending)
            *pending = std::move(changed);
        else
            step.push_back({edit.Line, FLines.Get(edit.Line), std::move(changed)});
    }
    return Commit(std::move(step));
}

std::vector<int>
TTableSession::ReplaceLines(const std::vector<std::pair<int, std::string>>& NewLines) {
    TStep step;
    for (const auto& [line, text] : NewLines)
        step.push_back({line, FLines.Get(line), text});
    return Commit(std::move(step));
}

std::vector<int> TTableSession::Commit(TStep Step) {
    std::erase_if(Step, [](const TLineChange& Change) { return Change.Old == Change.New; });
    std::vector<int> changed;
    if (Step.empty())
        return changed;
    for (const auto& change : Step) {
        FLines.Put(change.Line, change.New);
        changed.push_back(change.Line);
    }
    FSteps.resize(FDone);
    if (FCleanAt && *FCleanAt > FDone)
        FCleanAt.reset();
    FSteps.push_back(std::move(Step));
    ++FDone;
    return changed;
}

std::vector<int> TTableSession::Undo() {
    std::vector<int> changed;
    if (!CanUndo())
        return changed;
    const TStep& step = FSteps[--FDone];
    for (auto it = step.rbegin(); it != step.rend(); ++it) {
        FLines.Put(it->Line, it->Old);
        changed.push_back(it->Line);
    }
    return changed;
}

std::vector<int> TTableSession::Redo() {
    std::vector<int> changed;
    if (!CanRedo())
        return changed;
    const TStep& step = FSteps[FDone++];
    for (const auto& change : step) {
        FLines.Put(change.Line, change.New);
        changed.push_back(change.Line);
    }
    return changed;
}
