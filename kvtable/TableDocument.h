#pragma once

#include "Comparison.h"
#include "FieldNames.h"
#include "ModMerging.h"
#include "TableEdits.h"
#include "WeaponDocument.h"

#include <QObject>
#include <QString>

#include <optional>
#include <vector>

// The document as the table's views see it, with the other version of the file it is
// compared with, read-only: it tells the views when lines change or rows come and go.
class TTableDocument : public QObject {
    Q_OBJECT
public:
    explicit TTableDocument(QObject* Parent = nullptr);

    // The file, its history and the file commands.
    TWeaponDocument& File() { return FFile; }
    const TWeaponDocument& File() const { return FFile; }
    const LineList& Lines() const { return FFile.Lines(); }

    // Throws the core's file error and keeps the document as it was.
    void Load(const QString& Path) { FFile.Load(Path); }

    // Throws ERefused and changes nothing when a value is refused.
    void Edit(const std::vector<TEntryEdit>& Edits);
    // The lines become Lines as one undoable step.
    void ReplaceAll(const LineList& Lines);
    // Step (built against Lines()) as one undoable step.
    void Commit(THistoryStep Step);
    void Undo() { FFile.Undo(); }
    void Redo() { FFile.Redo(); }

    // Reads Path as the other version; throws the core's file error and keeps the last one.
    // Progress (may be empty) is told how far the comparison has come; false from it
    // stops it, keeps the last one and returns false.
    bool Compare(const QString& Path, const TDiffProgress& Progress = nullptr);
    void StopComparing();
    bool IsComparing() const { return FTheirs.has_value(); }
    const LineList& Theirs() const { return *FTheirs; }
    const QString& TheirPath() const { return FTheirPath; }
    const TComparison& Comparison() const { return FComparison; }

    // Where the mods just merged conflict, shown in their cells while the lines hold the
    // merge: any later step that moves lines, an undo, a redo or a load ends them.
    void SetModMarks(std::vector<TModMark> Marks);
    // The mark of Field on Line, or of the whole entry there; nullptr for none.
    const TModMark* ModMarkAt(int Line, TRecordField Field) const;

signals:
    // Another file (or none) is loaded: told before the rows start over.
    void Loading();
    // A new file, lines inserted or deleted, or another comparison: views start over.
    void RowsReset();
    // These lines now hold other bytes; with a comparison, every entry's state may differ.
    void LinesChanged(const std::vector<int>& Lines);
    // Undo, redo, the file's name or the clean state may have changed.
    void StateChanged();

private:
    void Changed(const std::vector<int>& Lines, bool Restructured);
    void Recompare();

    TWeaponDocument FFile;
    std::optional<LineList> FTheirs;
    QString FTheirPath;
    TComparison FComparison;
    std::vector<TModMark> FModMarks;
};
