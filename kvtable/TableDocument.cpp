#include "TableDocument.h"

#include "ComparisonRows.h"
#include "Text1252.h"

void TTableDocument::Load(const QString& Path) {
    FSession.Load(Path.toStdString());
    Recompare();
    emit Reloaded();
    emit StateChanged();
}

void TTableDocument::Save(bool Overwrite) {
    FSession.Save(Overwrite);
    emit StateChanged();
}

void TTableDocument::SaveAs(const QString& Path) {
    FSession.SaveAs(Path.toStdString());
    emit StateChanged();
}

void TTableDocument::Edit(const std::vector<TTableSession::TEntryEdit>& Edits) {
    Changed(FSession.Edit(Edits));
}

void TTableDocument::ReplaceLines(const std::vector<std::pair<int, std::string>>& NewLines,
                                  const std::vector<std::pair<int, std::string>>& Inserted) {
    Changed(FSession.ReplaceLines(NewLines, Inserted));
}

void TTableDocument::ReplaceAll(const LineList& Lines) {
    Changed(FSession.ReplaceAll(Lines));
}

void TTableDocument::Commit(THistoryStep Step) {
    Changed(FSession.Commit(std::move(Step)));
}

void TTableDocument::Undo() {
    Changed(FSession.Undo());
}

void TTableDocument::Redo() {
    Changed(FSession.Redo());
}

void TTableDocument::Compare(const QString& Path) {
    LineList theirs;
    theirs.LoadFromFile(Path.toStdString());
    FTheirs = std::move(theirs);
    FTheirPath = Path;
    Recompare();
    emit Reloaded();
    emit StateChanged();
}

void TTableDocument::StopComparing() {
    FTheirs.reset();
    FTheirPath.clear();
    Recompare();
    emit Reloaded();
    emit StateChanged();
}

void TTableDocument::Recompare() {
    FComparison = FTheirs ? TComparison(FSession.Lines(), *FTheirs) : TComparison();
}

void TTableDocument::Changed(const TTableSession::TChange& Change) {
    if (Change.Lines.empty() && !Change.Restructured)
        return;
    const TComparison before = std::move(FComparison);
    Recompare();
    // Rows come and go when lines do, or when the entries only the other file has are others
    // (an entry taken, or renamed to another of theirs).
    if (Change.Restructured || !SameRows(before, FComparison))
        emit Reloaded();
    else
        emit LinesChanged(Change.Lines);
    emit StateChanged();
}

std::optional<std::string> ValueBytes(const QString& Text) {
    return BytesFromUtf8(Text.toStdString());
}

QString ValueText(std::string_view Bytes) {
    return QString::fromStdString(Utf8From1252(Bytes));
}
