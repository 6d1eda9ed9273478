#include "EntryTableModel.h"

#include "EntryIndex.h"
#include "FieldEdit.h"
#include "ValueRules.h"

#include <algorithm>
#include <charconv>

TEntryTableModel::TEntryTableModel(TTableDocument& Document, TEntryList List, QObject* Parent)
    : QAbstractTableModel(Parent), FDocument(Document), FList(List) {
    connect(&FDocument, &TTableDocument::Reloaded, this, [this] {
        beginResetModel();
        Relist();
        endResetModel();
    });
    connect(&FDocument, &TTableDocument::LinesChanged, this, &TEntryTableModel::LinesChanged);
    Relist();
}

void TEntryTableModel::Relist() {
    FRows.clear();
    FKeyColumn = -1;
    std::vector<TListedEntry> listed;
    ListEntryLines(FDocument.Lines(), ListingOf(FList), listed);
    FRows.reserve(listed.size());
    for (const auto& entry : listed)
        FRows.push_back(entry.Line);
}

void TEntryTableModel::LinesChanged(const std::vector<int>& Lines) {
    FKeyColumn = -1;
    for (const int line : Lines)
        if (const int row = RowOfLine(line); row >= 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int TEntryTableModel::rowCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : static_cast<int>(FRows.size());
}

int TEntryTableModel::columnCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : static_cast<int>(TableColumns(FList).size());
}

TRecordField TEntryTableModel::ColumnField(int Column) const {
    return TableColumns(FList)[static_cast<std::size_t>(Column)].Field;
}

int TEntryTableModel::RowOfLine(int Line) const {
    const auto at = std::lower_bound(FRows.begin(), FRows.end(), Line);
    if (at == FRows.end() || *at != Line)
        return -1;
    return static_cast<int>(at - FRows.begin());
}

std::optional<std::string> TEntryTableModel::Cell(int Row, int Column) const {
    const std::string& line = FDocument.Lines().Get(LineOfRow(Row));
    return ReadField(line, EntryLayout(FList, line), TFieldRef{ColumnField(Column), 0});
}

std::string TEntryTableModel::Name(int Row) const {
    return Cell(Row, 0).value_or(std::string());
}

QVariant TEntryTableModel::data(const QModelIndex& Index, int Role) const {
    if (!Index.isValid())
        return {};
    switch (Role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (const auto value = Cell(Index.row(), Index.column()))
            return ValueText(*value);
        return QString();
    case Qt::TextAlignmentRole:
        if (IsNumberField(ColumnField(Index.column())))
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant TEntryTableModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
    if (Orientation == Qt::Vertical) {
        // Rows are numbered by the entry's line in the file, counted from 1.
        if (Role == Qt::DisplayRole && Section >= 0 && Section < rowCount())
            return LineOfRow(Section) + 1;
        return {};
    }
    if (Section < 0 || Section >= columnCount())
        return {};
    const TTableColumn& column = TableColumns(FList)[static_cast<std::size_t>(Section)];
    switch (Role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return QString::fromLatin1(column.Caption.data(),
                                   static_cast<qsizetype>(column.Caption.size()));
    case Qt::ToolTipRole: {
        const std::string_view name = FieldName(column.Field);
        return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    }
    default:
        return {};
    }
}

Qt::ItemFlags TEntryTableModel::flags(const QModelIndex& Index) const {
    if (!Index.isValid())
        return Qt::NoItemFlags;
    // A cell the entry's layout lacks shows nothing and takes nothing.
    if (!Cell(Index.row(), Index.column()))
        return Qt::ItemIsSelectable;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

QString TEntryTableModel::CellName(int Row, int Column) const {
    const std::string_view caption = TableColumns(FList)[static_cast<std::size_t>(Column)].Caption;
    return ValueText(Name(Row)) + QStringLiteral(", ") +
           QString::fromLatin1(caption.data(), static_cast<qsizetype>(caption.size()));
}

TTableSession::TEntryEdit TEntryTableModel::CellEdit(int Row, int Column,
                                                     const QString& Text) const {
    const TFieldRef field{ColumnField(Column), 0};
    if (!Cell(Row, Column))
        throw TTableSession::ERefused(
            0, (CellName(Row, Column) + QStringLiteral(": this entry has no such field"))
                   .toStdString());
    const std::optional<std::string> bytes = ValueBytes(Text);
    if (!bytes) {
        const std::string problem = TypedTextProblem(Text.toStdU32String());
        throw TTableSession::ERefused(0, CellName(Row, Column).toStdString() + ": " + problem);
    }
    return {LineOfRow(Row), FList, {{field, TypedValue(field, *bytes)}}};
}

bool TEntryTableModel::setData(const QModelIndex& Index, const QVariant& Value, int Role) {
    if (!Index.isValid() || Role != Qt::EditRole)
        return false;
    try {
        FDocument.Edit({CellEdit(Index.row(), Index.column(), Value.toString())});
    } catch (const TTableSession::ERefused& refused) {
        const QString message = QString::fromStdString(refused.what());
        emit Refused(message.startsWith(CellName(Index.row(), Index.column()))
                         ? message
                         : CellName(Index.row(), Index.column()) + QStringLiteral(": ") + message);
        return false;
    }
    return true;
}

const std::vector<TEntryTableModel::TSortKey>& TEntryTableModel::SortKeys(int Column) const {
    if (FKeyColumn == Column)
        return FKeys;
    FKeys.clear();
    FKeys.reserve(FRows.size());
    const bool numbers = IsNumberField(ColumnField(Column));
    for (int row = 0; row < rowCount(); ++row) {
        std::optional<std::string> value = Cell(row, Column);
        if (!value) {
            FKeys.push_back({2, 0, {}});
            continue;
        }
        double number = 0;
        if (numbers && IsNumber(*value)) {
            const char* first = value->data();
            if (*first == '+')
                ++first;
            std::from_chars(first, value->data() + value->size(), number);
            FKeys.push_back({0, number, {}});
        } else {
            FKeys.push_back({1, 0, std::move(*value)});
        }
    }
    FKeyColumn = Column;
    return FKeys;
}

bool TEntryTableModel::Less(int LeftRow, int RightRow, int Column) const {
    const auto& keys = SortKeys(Column);
    const TSortKey& left = keys[static_cast<std::size_t>(LeftRow)];
    const TSortKey& right = keys[static_cast<std::size_t>(RightRow)];
    if (left.Rank != right.Rank)
        return left.Rank < right.Rank;
    if (left.Rank == 0)
        return left.Number < right.Number;
    return left.Text < right.Text;
}
