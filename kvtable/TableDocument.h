#pragma once

#include "TableSession.h"

#include <QObject>
#include <QString>

#include <vector>

// The session as the table's views see it: it tells them when lines change.
class TTableDocument : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const TTableSession& Session() const { return FSession; }
    const LineList& Lines() const { return FSession.Lines(); }

    // Throws the core's file error and keeps the document as it was.
    void Load(const QString& Path);
    void Save();
    void SaveAs(const QString& Path);

    // Throws TTableSession::ERefused and changes nothing when a value is refused.
    void Edit(const std::vector<TTableSession::TEntryEdit>& Edits);
    void ReplaceLines(const std::vector<std::pair<int, std::string>>& NewLines);
    void Undo();
    void Redo();

signals:
    // A new file: every view starts over.
    void Reloaded();
    // These lines now hold other bytes.
    void LinesChanged(const std::vector<int>& Lines);
    // Undo, redo or the clean state may have changed.
    void StateChanged();

private:
    void Changed(const std::vector<int>& Lines);

    TTableSession FSession;
};

// A value typed in the table as the file's bytes; nullopt for a character Windows-1252
// has no byte for.
std::optional<std::string> ValueBytes(const QString& Text);
// The file's bytes as text.
QString ValueText(std::string_view Bytes);
