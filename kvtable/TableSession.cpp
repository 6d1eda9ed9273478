#include "TableSession.h"

#include "Errors.h"

#include <utility>

void TTableSession::Load(const std::string& Path) {
    LineList lines;
    FStamp = lines.LoadFromFile(Path);
    FLines = std::move(lines);
    FPath = Path;
    FLoaded = true;
    FSteps.clear();
    FDone = 0;
    FCleanAt = 0;
}

void TTableSession::Save(bool Overwrite) {
    FStamp = FLines.SaveToFile(FPath, Overwrite ? nullptr : &FStamp);
    FCleanAt = FDone;
}

void TTableSession::SaveAs(const std::string& Path) {
    FStamp = FLines.SaveToFile(Path);
    FPath = Path;
    FCleanAt = FDone;
}

bool TTableSession::ChangedOnDisk() const {
    // A file that cannot be read now is left to the save, whose error says what is wrong.
    try {
        return FLoaded && ::ChangedOnDisk(FPath, FStamp);
    } catch (const EFOpenError&) {
        return false;
    }
}

TTableSession::TChange TTableSession::Edit(const std::vector<TEntryEdit>& Edits) {
    TStep step;
    for (std::size_t i = 0; i < Edits.size(); ++i) {
        const TEntryEdit& edit = Edits[i];
        // Edits of one line build on each other, as they would one after another.
        std::string* pending = nullptr;
        for (auto& change : step.Changes)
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
            step.Changes.push_back({edit.Line, FLines.Get(edit.Line), std::move(changed)});
    }
    return Commit(std::move(step));
}

TTableSession::TChange
TTableSession::ReplaceLines(const std::vector<std::pair<int, std::string>>& NewLines,
                            const std::vector<std::pair<int, std::string>>& Inserted) {
    TStep step;
    for (const auto& [line, text] : NewLines)
        step.Changes.push_back({line, FLines.Get(line), text});
    step.Inserted = Inserted;
    return Commit(std::move(step));
}

TTableSession::TChange TTableSession::ReplaceAll(const LineList& Lines) {
    const std::vector<std::string>& now = FLines.Lines();
    const std::vector<std::string>& wanted = Lines.Lines();
    std::size_t head = 0;
    while (head < now.size() && head < wanted.size() && now[head] == wanted[head])
        ++head;
    std::size_t tail = 0;
    while (tail < now.size() - head && tail < wanted.size() - head &&
           now[now.size() - 1 - tail] == wanted[wanted.size() - 1 - tail])
        ++tail;
    TStep step;
    if (now.size() == wanted.size()) {
        for (std::size_t i = head; i < now.size() - tail; ++i)
            step.Changes.push_back({static_cast<int>(i), now[i], wanted[i]});
    } else {
        step.Span = TSpan{static_cast<int>(head),
                          {now.begin() + head, now.end() - tail},
                          {wanted.begin() + head, wanted.end() - tail}};
    }
    return Commit(std::move(step));
}

void TTableSession::Splice(int At, const std::vector<std::string>& Drop,
                           const std::vector<std::string>& Take) {
    for (std::size_t i = 0; i < Drop.size(); ++i)
        FLines.Delete(At);
    for (std::size_t i = 0; i < Take.size(); ++i)
        FLines.Insert(At + static_cast<int>(i), Take[i]);
}

TTableSession::TChange TTableSession::Commit(TStep Step) {
    std::erase_if(Step.Changes, [](const TLineChange& Change) { return Change.Old == Change.New; });
    if (Step.Changes.empty() && Step.Inserted.empty() && !Step.Span)
        return {};
    FSteps.resize(FDone);
    if (FCleanAt && *FCleanAt > FDone)
        FCleanAt.reset();
    FSteps.push_back(std::move(Step));
    return Redo();
}

TTableSession::TChange TTableSession::Undo() {
    TChange changed;
    if (!CanUndo())
        return changed;
    const TStep& step = FSteps[--FDone];
    if (step.Span)
        Splice(step.Span->At, step.Span->New, step.Span->Old);
    for (auto it = step.Inserted.rbegin(); it != step.Inserted.rend(); ++it)
        FLines.Delete(it->first);
    for (auto it = step.Changes.rbegin(); it != step.Changes.rend(); ++it) {
        FLines.Put(it->Line, it->Old);
        changed.Lines.push_back(it->Line);
    }
    changed.Restructured = !step.Inserted.empty() || step.Span;
    return changed;
}

TTableSession::TChange TTableSession::Redo() {
    TChange changed;
    if (!CanRedo())
        return changed;
    const TStep& step = FSteps[FDone++];
    for (const auto& change : step.Changes) {
        FLines.Put(change.Line, change.New);
        changed.Lines.push_back(change.Line);
    }
    for (const auto& [index, text] : step.Inserted)
        FLines.Insert(index, text);
    if (step.Span)
        Splice(step.Span->At, step.Span->Old, step.Span->New);
    changed.Restructured = !step.Inserted.empty() || step.Span;
    return changed;
}
