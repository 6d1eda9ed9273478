#pragma once

#include "TableColumns.h"
#include "TableDocument.h"

#include <QAbstractTableModel>

#include <optional>
#include <string>
#include <vector>

// One list of the document as a table: a row per listed entry, a column per field meaning.
// Values are read from the lines when shown; no copy of them is kept. Rows are in file order
// until sorted; the model sorts itself (a permutation of its rows), which is several times
// faster than sorting through a proxy's comparisons of model indexes.
class TEntryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The entry's TCompareState as an int, on every cell.
    static constexpr int kStateRole = Qt::UserRole + 1;
    // The other file's value where it differs from the cell's; nothing where it does not.
    static constexpr int kTheirValueRole = Qt::UserRole + 2;

    TEntryTableModel(TTableDocument& Document, TEntryList List, QObject* Parent = nullptr);

    int rowCount(const QModelIndex& Parent = {}) const override;
    int columnCount(const QModelIndex& Parent = {}) const override;
    QVariant data(const QModelIndex& Index, int Role) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;
    // Sets the cell through the session; a refused value leaves it and is told by Refused.
    bool setData(const QModelIndex& Index, const QVariant& Value, int Role) override;
    // The same, a refused value thrown as ERefused with the words Refused tells.
    void SetCell(const QModelIndex& Index, const QString& Text);
    // Numbers as numbers, then other text (reversed when descending), then blank cells (a
    // field the layout lacks or the line leaves empty) in either order; equal values keep
    // file order. A column below 0 restores file order. Edits keep rows sorted.
    void sort(int Column, Qt::SortOrder Order = Qt::AscendingOrder) override;

    TEntryList List() const { return FList; }
    TRecordField ColumnField(int Column) const;
    // With a comparison, the entries only the other file has follow the document's own:
    // they are shown read-only.
    bool IsTheirRow(int Row) const { return Natural(Row) >= static_cast<int>(FRows.size()); }
    // The document's line of a row; -1 for an entry only the other file has.
    int LineOfRow(int Row) const;
    // The other file's line of an entry it has only; -1 for the document's own rows.
    int TheirLineOfRow(int Row) const;
    TCompareState State(int Row) const;
    // Where Merge Mods met a conflict in the cell; nullptr for none.
    const TModMark* ModMark(int Row, int Column) const;
    // The row of the entry on Line; -1 when the list has none there.
    int RowOfLine(int Line) const;
    // The stored bytes of a cell; nullopt where the entry's layout has no such field.
    std::optional<std::string> Cell(int Row, int Column) const;
    std::string Name(int Row) const;

    // The other file's value of a cell where it differs; nullopt where it does not.
    std::optional<std::string> TheirValue(int Row, int Column) const;
    static QString StateText(TCompareState State);
    // What differs in the row's entry that no cell marks, in words; nothing when none does.
    QVariant UnmarkedText(int Row) const;
    // The row headers that may be the widest: the last line's number with each state.
    QStringList WidestRowHeaders() const;

    // The edit that sets Text into the cell, checked for its characters only.
    // Throws ERefused (index 0) naming the cell.
    TEntryEdit CellEdit(int Row, int Column, const QString& Text) const;
    // The entry's name as the lists and kvw show it, "NAME[1]" for the second of a run.
    QString EntryName(int Row) const;
    // "NAME, Speed": how a message names a cell.
    QString CellName(int Row, int Column) const;

signals:
    void Refused(const QString& Message);

private:
    struct TSortKey {
        int Rank; // 0 number, 1 text, 2 absent
        int Text; // index in FKeyTexts for text
        double Number;
    };
    // A row's place in file order (the document's entries, then the other file's).
    int Natural(int Row) const {
        return FOrder.empty() ? Row : FOrder[static_cast<std::size_t>(Row)];
    }
    const std::string& NaturalLine(int Natural) const;
    const std::string& RowLine(int Row) const { return NaturalLine(Natural(Row)); }
    void Reorder();
    void Relist();
    void LinesChanged(const std::vector<int>& Lines);
    // By natural row.
    const std::vector<TSortKey>& SortKeys(int Column) const;

    TTableDocument& FDocument;
    TEntryList FList;
    std::vector<int> FRows;          // line of each row, ascending
    std::vector<int> FTheirRows;     // the other file's lines of entries only it has
    std::vector<TLayoutKind> FKinds; // each natural row's layout, kept for sorting
    int FSortColumn = -1;
    Qt::SortOrder FSortOrder = Qt::AscendingOrder;
    std::vector<int> FOrder;    // natural row of each row; empty in file order
    std::vector<int> FPosition; // row of each natural row; empty in file order
    mutable int FKeyColumn = -1;
    mutable std::vector<TSortKey> FKeys;
    mutable std::vector<std::string> FKeyTexts;
};
