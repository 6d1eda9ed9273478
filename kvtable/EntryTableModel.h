#pragma once

#include "TableColumns.h"
#include "TableDocument.h"

#include <QAbstractTableModel>

#include <optional>
#include <string>
#include <vector>

// One list of the document as a table: a row per listed entry in file order, a column per
// field meaning. Values are read from the lines when shown; no copy of them is kept.
class TEntryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TEntryTableModel(TTableDocument& Document, TEntryList List, QObject* Parent = nullptr);

    int rowCount(const QModelIndex& Parent = {}) const override;
    int columnCount(const QModelIndex& Parent = {}) const override;
    QVariant data(const QModelIndex& Index, int Role) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;
    // Sets the cell through the session; a refused value leaves it and is told by Refused.
    bool setData(const QModelIndex& Index, const QVariant& Value, int Role) override;

    TEntryList List() const { return FList; }
    TRecordField ColumnField(int Column) const;
    int LineOfRow(int Row) const { return FRows[static_cast<std::size_t>(Row)]; }
    // The row of the entry on Line; -1 when the list has none there.
    int RowOfLine(int Line) const;
    // The stored bytes of a cell; nullopt where the entry's layout has no such field.
    std::optional<std::string> Cell(int Row, int Column) const;
    std::string Name(int Row) const;
    // Column order of two rows: numbers as numbers, then other text, then absent cells.
    bool Less(int LeftRow, int RightRow, int Column) const;

    // The edit that sets Text into the cell, checked for its characters only.
    // Throws TTableSession::ERefused (index 0) naming the cell.
    TTableSession::TEntryEdit CellEdit(int Row, int Column, const QString& Text) const;
    // "NAME, Speed": how a message names a cell.
    QString CellName(int Row, int Column) const;

signals:
    void Refused(const QString& Message);

private:
    struct TSortKey {
        int Rank; // 0 number, 1 text, 2 absent
        double Number;
        std::string Text;
    };
    void Relist();
    void LinesChanged(const std::vector<int>& Lines);
    const std::vector<TSortKey>& SortKeys(int Column) const;

    TTableDocument& FDocument;
    TEntryList FList;
    std::vector<int> FRows; // line of each row, ascending
    mutable int FKeyColumn = -1;
    mutable std::vector<TSortKey> FKeys;
};
