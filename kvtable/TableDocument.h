#pragma once

#include "Comparison.h"
#include "TableSession.h"

#include <QObject>
#include <QString>

#include <optional>
#include <vector>

// The session as the table's views see it: it tells them when lines change, and holds the
// other version of the file the document is compared with, read-only.
class TTableDocument : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const TTableSession& Session() const { return FSession; }
    const LineList& Lines() const { return FSession.Lines(); }

    // Throws the core's file error and keeps the document as it was.
    void Load(const QString& Path);
    void Save(bool Overwrite = false);
    void SaveAs(const QString& Path);

    // Throws TTableSession::ERefused and changes nothing when a value is refused.
    void Edit(const std::vector<TTableSession::TEntryEdit>& Edits);
    void ReplaceLines(const std::vector<std::pair<int, std::string>>& NewLines,
                      const std::vector<std::pair<int, std::string>>& Inserted = {});
    // The lines become Lines as one undoable step.
    void ReplaceAll(const LineList& Lines);
    // Step (built against Lines()) as one undoable step.
    void Commit(THistoryStep Step);
    void Undo();
    void Redo();

    // Reads Path as the other version; throws the core's file error and keeps the last one.
    void Compare(const QString& Path);
    void StopComparing();
    bool IsComparing() const { return FTheirs.has_value(); }
    const LineList& Theirs() const { return *FTheirs; }
    const QString& TheirPath() const { return FTheirPath; }
    const TComparison& Comparison() const { return FComparison; }

signals:
    // A new file, lines inserted or deleted, or another comparison: views start over.
    void Reloaded();
    // These lines now hold other bytes; with a comparison, every entry's state may differ.
    void LinesChanged(const std::vector<int>& Lines);
    // Undo, redo or the clean state may have changed.
    void StateChanged();

private:
    void Changed(const TTableSession::TChange& Change);
    void Recompare();

    TTableSession FSession;
    std::optional<LineList> FTheirs;
    QString FTheirPath;
    TComparison FComparison;
};

// A value typed in the table as the file's bytes; nullopt for a character Windows-1252
// has no byte for.
std::optional<std::string> ValueBytes(const QString& Text);
// The file's bytes as text.
QString ValueText(std::string_view Bytes);
