#include "TableDocument.h"

#include "Text1252.h"

void TTableDocument::Load(const QString& Path) {
    FSession.Load(Path.toStdString());
    emit Reloaded();
    emit StateChanged();
}

void TTableDocument::Save() {
    FSession.Save();
    emit StateChanged();
}

void TTableDocument::SaveAs(const QString& Path) {
    FSession.SaveAs(Path.toStdString());
    emit StateChanged();
}

void TTableDocument::Edit(const std::vector<TTableSession::TEntryEdit>& Edits) {
    Changed(FSession.Edit(Edits));
}

void TTableDocument::ReplaceLines(const std::vector<std::pair<int, std::string>>& NewLines) {
    Changed(FSession.ReplaceLines(NewLines));
}

void TTableDocument::Undo() {
    Changed(FSession.Undo());
}

void TTableDocument::Redo() {
    Changed(FSession.Redo());
}

void TTableDocument::Changed(const std::vector<int>& Lines) {
    if (Lines.empty())
        return;
    emit LinesChanged(Lines);
    emit StateChanged();
}

std::optional<std::string> ValueBytes(const QString& Text) {
    return BytesFromUtf8(Text.toStdString());
}

QString ValueText(std::string_view Bytes) {
    return QString::fromStdString(Utf8From1252(Bytes));
}
