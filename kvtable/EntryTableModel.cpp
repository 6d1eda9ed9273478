/*
 * Shows one list of the document as a Qt table whose cells are read out of the file's lines
 * whenever a view asks. Relist collects rows in file order, called natural rows (the document's
 * entries, then those only the other file has), and Reorder lays a sorting permutation over them.
 * Row numbers taken from views go through Natural before they index FRows, FTheirRows or FKinds.
 * Edits leave through SetCell to the document and return as its RowsReset or LinesChanged signal,
 * which refreshes rows, layout kinds and sort keys.
 */
#include "EntryTableModel.h"

#include "ComparisonRows.h"
#include "Cp1252.h"
#include "EntryIndex.h"
#include "FieldEdit.h"
#include "LineFields.h"
#include "PasteText.h"
#include "ValueRules.h"

#include <QBrush>
#include <QColor>
#include <QFont>

#include <algorithm>
#include <array>
#include <charconv>
#include <numeric>

TEntryTableModel::TEntryTableModel(TTableDocument& Document, TEntryList List, QObject* Parent)
    : QAbstractTableModel(Parent), FDocument(Document), FList(List) {
    // Relisting sits between the two reset calls so that views drop their indexes and selection
    // before the row vectors change under them.
    connect(&FDocument, &TTableDocument::RowsReset, this, [this] {
        beginResetModel();
        Relist();
        endResetModel();
    });
    connect(&FDocument, &TTableDocument::LinesChanged, this, &TEntryTableModel::LinesChanged);
    Relist();
}

// Rebuilds everything that is kept by natural row. The order matters: the layout kinds are read
// through rowCount and NaturalLine, so both row vectors must be complete first, and Reorder comes
// last because the sort keys need the kinds.
void TEntryTableModel::Relist() {
    FRows.clear();
    FTheirRows.clear();
    // The cached sort keys are indexed by natural row, so a new list makes them useless even for
    // the same column.
    FKeyColumn = -1;
    std::vector<TListedEntry> listed;
    ListEntryLines(FDocument.Lines(), ListingOf(FList), listed);
    FRows.reserve(listed.size());
    for (const auto& entry : listed)
        FRows.push_back(entry.Line);
    for (const auto& entry : FDocument.Comparison().OnlyThere(FList))
        FTheirRows.push_back(entry.TheirLine);
    FKinds.clear();
    FKinds.reserve(FRows.size() + FTheirRows.size());
    for (int natural = 0; natural < rowCount(); ++natural)
        FKinds.push_back(EntryLayout(FList, NaturalLine(natural)).Kind);
    Reorder();
}

// Fills FOrder (row to natural row) and its inverse FPosition. With the numbers 30, 10, 20 in file
// order, an ascending sort gives FOrder {1, 2, 0} and FPosition {2, 0, 1}. It emits nothing, so
// callers must wrap it in a model reset or a layout change.
void TEntryTableModel::Reorder() {
    FOrder.clear();
    FPosition.clear();
    // Leaving both vectors empty means file order: Natural, RowOfLine and sort read an empty
    // vector as "row equals natural row".
    if (FSortColumn < 0 || FSortColumn >= columnCount())
        return;
    // This call also fills FKeyTexts, which the choice of branch below depends on, so it must come
    // first.
    const auto& keys = SortKeys(FSortColumn);
    const bool ascending = FSortOrder == Qt::AscendingOrder;
    FOrder.resize(keys.size());
    FPosition.resize(keys.size());
    // The keys are sorted themselves, side by side with their rows, rather than rows by
    // looking their keys up: far fewer cache misses on a long list. Equal keys keep file order.
    if (FKeyTexts.empty()) {
        // Numbers only; blank cells follow them in file order, whichever way they go.
        std::vector<std::pair<double, int>> items;
        items.reserve(keys.size());
        std::vector<int> blanks;
        for (std::size_t natural = 0; natural < keys.size(); ++natural)
            if (keys[natural].Rank == 0)
                items.emplace_back(keys[natural].Number, static_cast<int>(natural));
            else
                blanks.push_back(static_cast<int>(natural));
        // Descending swaps the operands instead of reversing an ascending result, since a reversal
        // would also turn equal numbers out of file order.
        if (ascending)
            std::stable_sort(items.begin(), items.end(), [](const auto& Left, const auto& Right) {
                return Left.first < Right.first;
            });
        else
            std::stable_sort(items.begin(), items.end(), [](const auto& Left, const auto& Right) {
                return Right.first < Left.first;
            });
        for (std::size_t row = 0; row < items.size(); ++row)
            FOrder[row] = items[row].second;
        std::copy(blanks.begin(), blanks.end(),
                  FOrder.begin() + static_cast<std::ptrdiff_t>(items.size()));
    } else {
        // Compares natural rows by rank first, so numbers come before text, then by value within
        // the rank. Text is compared byte by byte, so "Z" comes before "a". Keys of rank 2 have no
        // text of their own, and the partition below keeps them out of this comparison.
        const auto less = [this, &keys](int Left, int Right) {
            const TSortKey& left = keys[static_cast<std::size_t>(Left)];
            const TSortKey& right = keys[static_cast<std::size_t>(Right)];
            if (left.Rank != right.Rank)
                return left.Rank < right.Rank;
            if (left.Rank == 0)
                return left.Number < right.Number;
            return FKeyTexts[static_cast<std::size_t>(left.Text)] <
                   FKeyTexts[static_cast<std::size_t>(right.Text)];
        };
        // Blank cells (a field the layout lacks, or one the line leaves empty) follow the
        // others in file order, whichever way they go.
        std::iota(FOrder.begin(), FOrder.end(), 0);
        // An empty cell whose field the layout does have is keyed as text of rank 1, so it has to
        // be recognised by its empty text, not by rank alone.
        const auto blank = [this, &keys](int Natural) {
            const TSortKey& key = keys[static_cast<std::size_t>(Natural)];
            return key.Rank == 2 ||
                   (key.Rank == 1 && FKeyTexts[static_cast<std::size_t>(key.Text)].empty());
        };
        // The stable partition leaves the blanks in file order at the end, and only the part
        // before them is sorted, so descending order cannot bring them to the top.
        const auto filled = std::stable_partition(FOrder.begin(), FOrder.end(),
                                                  [&](int Natural) { return !blank(Natural); });
        std::stable_sort(FOrder.begin(), filled, [&](int Left, int Right) {
            return ascending ? less(Left, Right) : less(Right, Left);
        });
    }
    for (std::size_t row = 0; row < FOrder.size(); ++row)
        FPosition[static_cast<std::size_t>(FOrder[row])] = static_cast<int>(row);
}

// Changes the order while keeping persistent indexes, such as the selection and the current cell,
// on the same entries. Each is turned into its natural row under the old order, then into a row
// under the new one.
void TEntryTableModel::sort(int Column, Qt::SortOrder Order) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<int> naturals;
    naturals.reserve(static_cast<std::size_t>(before.size()));
    // This must happen before Reorder, because Natural answers from the order in force at the
    // time.
    for (const QModelIndex& index : before)
        naturals.push_back(Natural(index.row()));
    FSortColumn = Column;
    FSortOrder = Order;
    Reorder();
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const int natural = naturals[static_cast<std::size_t>(i)];
        const int row = FPosition.empty() ? natural : FPosition[static_cast<std::size_t>(natural)];
        after.push_back(index(row, before[i].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int TEntryTableModel::LineOfRow(int Row) const {
    const auto natural = static_cast<std::size_t>(Natural(Row));
    return natural < FRows.size() ? FRows[natural] : -1;
}

int TEntryTableModel::TheirLineOfRow(int Row) const {
    const auto natural = static_cast<std::size_t>(Natural(Row));
    return natural < FRows.size() ? -1 : FTheirRows[natural - FRows.size()];
}

// Takes a natural row, not a view's row, so it can be used while the order is still being built.
const std::string& TEntryTableModel::NaturalLine(int Natural) const {
    const auto natural = static_cast<std::size_t>(Natural);
    if (natural < FRows.size())
        return FDocument.Lines().Get(FRows[natural]);
    return FDocument.Theirs().Get(FTheirRows[natural - FRows.size()]);
}

// The document falls back to the mark of the whole entry when the field has none. That fallback is
// dropped here outside column 0, or one such conflict would colour the entire row.
const TModMark* TEntryTableModel::ModMark(int Row, int Column) const {
    if (IsTheirRow(Row))
        return nullptr;
    const TModMark* mark = FDocument.ModMarkAt(LineOfRow(Row), ColumnField(Column));
    // A conflict of the whole entry shows on its name.
    return mark && (mark->Field || Column == 0) ? mark : nullptr;
}

TCompareState TEntryTableModel::State(int Row) const {
    if (IsTheirRow(Row))
        return TCompareState::OnlyThere;
    return FDocument.Comparison().StateOf(LineOfRow(Row));
}

// Handles edits that leave the set of rows as it was, so FRows stays valid and only the kinds and
// sort keys need refreshing. An edited line may have got another layout, and SortKeys picks field
// numbers by the kind kept here.
void TEntryTableModel::LinesChanged(const std::vector<int>& Lines) {
    FKeyColumn = -1;
    for (const int line : Lines) {
        // The search relies on FRows being ascending. A changed line that this list does not show
        // is simply not found and is passed over.
        const auto at = std::lower_bound(FRows.begin(), FRows.end(), line);
        if (at != FRows.end() && *at == line)
            FKinds[static_cast<std::size_t>(at - FRows.begin())] =
                EntryLayout(FList, FDocument.Lines().Get(line)).Kind;
    }
    // Against another file, an edit may change how any entry matches.
    if (FDocument.IsComparing() && rowCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
    } else {
        // The rows are announced at their present places, before the sort below moves them, since
        // that is where the views still show them.
        for (const int line : Lines)
            if (const int row = RowOfLine(line); row >= 0)
                emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
    // An edit in the sorted column may have put its row out of place; sorting again also moves the
    // selection along with it.
    if (FSortColumn >= 0)
        sort(FSortColumn, FSortOrder);
}

// A valid parent is a cell, and cells have no children in a flat table.
int TEntryTableModel::rowCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : static_cast<int>(FRows.size() + FTheirRows.size());
}

int TEntryTableModel::columnCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : static_cast<int>(TableColumns(FList).size());
}

TRecordField TEntryTableModel::ColumnField(int Column) const {
    return TableColumns(FList)[static_cast<std::size_t>(Column)].Field;
}

// Finds the natural row by binary search, then maps it through FPosition to where the sort has put
// it.
int TEntryTableModel::RowOfLine(int Line) const {
    const auto at = std::lower_bound(FRows.begin(), FRows.end(), Line);
    if (at == FRows.end() || *at != Line)
        return -1;
    const auto natural = static_cast<std::size_t>(at - FRows.begin());
    return FPosition.empty() ? static_cast<int>(natural) : FPosition[natural];
}

// The layout is worked out from the line at each read, so a cell follows its line at once even
// when an edit changes the entry's layout.
std::optional<std::string> TEntryTableModel::Cell(int Row, int Column) const {
    const std::string& line = RowLine(Row);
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
        // A field the layout lacks shows as an empty string, the same as an empty field. The
        // background, description and flags tell the two apart.
        if (const auto value = Cell(Index.row(), Index.column()))
            return FromCp1252(*value);
        return QString();
    case Qt::TextAlignmentRole:
        if (IsNumberField(ColumnField(Index.column())))
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case kStateRole:
        return static_cast<int>(State(Index.row()));
    case kTheirValueRole:
        if (const auto theirs = TheirValue(Index.row(), Index.column()))
            return FromCp1252(*theirs);
        return {};
    // The first reason that applies is the one told: a merge conflict, then a differing value,
    // then an entry only the other file has, then a missing field. BackgroundRole ranks conflict
    // and difference the same way, so words and colour agree.
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        // What the colours say, in words: a screen reader reads the description.
        if (const TModMark* mark = ModMark(Index.row(), Index.column()))
            return FromCp1252(mark->Words);
        if (const auto theirs = TheirValue(Index.row(), Index.column()))
            return QStringLiteral("In the other file: \"%1\"").arg(FromCp1252(*theirs));
        if (IsTheirRow(Index.row()))
            return QStringLiteral("Only in the other file");
        if (!Cell(Index.row(), Index.column()))
            return QStringLiteral("This entry has no such field");
        return {};
    case Qt::BackgroundRole:
        if (ModMark(Index.row(), Index.column()))
            return QBrush(QColor(255, 196, 160));
        if (TheirValue(Index.row(), Index.column()))
            return QBrush(QColor(255, 224, 130));
        // A field the entry's layout lacks: greyed, as a disabled box.
        if (!Cell(Index.row(), Index.column()))
            return QBrush(QColor(228, 228, 228));
        // Reached only when the cell itself has nothing to show. A changed entry gets no row
        // colour, as its differing cells are already coloured one by one.
        switch (State(Index.row())) {
        case TCompareState::OnlyHere:
            return QBrush(QColor(200, 230, 255));
        case TCompareState::OnlyThere:
            return QBrush(QColor(210, 245, 210));
        default:
            return {};
        }
    case Qt::FontRole:
        if (ModMark(Index.row(), Index.column()) || TheirValue(Index.row(), Index.column()) ||
            IsTheirRow(Index.row())) {
            QFont font;
            // Marks and differing values exist only on the document's own rows, so bold and italic
            // exclude each other: bold for a conflict or difference, italic for an entry only the
            // other file has.
            font.setBold(!IsTheirRow(Index.row()));
            font.setItalic(IsTheirRow(Index.row()));
            return font;
        }
        return {};
    default:
        return {};
    }
}

std::optional<std::string> TEntryTableModel::TheirValue(int Row, int Column) const {
    if (IsTheirRow(Row) || !FDocument.IsComparing())
        return std::nullopt;
    return FDocument.Comparison().TheirValue(LineOfRow(Row), ColumnField(Column));
}

// An invalid QVariant, returned when there is nothing to add, makes the header show no tooltip.
QVariant TEntryTableModel::UnmarkedText(int Row) const {
    if (!FDocument.IsComparing() || IsTheirRow(Row))
        return {};
    const TComparison::TChanged* change = FDocument.Comparison().ChangeOf(LineOfRow(Row));
    const std::string words = change ? UnmarkedDifferences(*change) : std::string();
    if (words.empty())
        return {};
    return QStringLiteral("Also differs: ") + QString::fromStdString(words);
}

QStringList TEntryTableModel::WidestRowHeaders() const {
    if (FRows.empty() && FTheirRows.empty())
        return {};
    const QString last = FRows.empty() ? QString() : QString::number(FRows.back() + 1);
    if (!FDocument.IsComparing())
        return {last};
    QStringList texts{StateText(TCompareState::OnlyThere)};
    if (!FRows.empty())
        for (const TCompareState state :
             {TCompareState::Same, TCompareState::Changed, TCompareState::OnlyHere})
            texts << QStringLiteral("%1 %2").arg(last, StateText(state));
    return texts;
}

QString TEntryTableModel::StateText(TCompareState State) {
    switch (State) {
    case TCompareState::Same:
        return QStringLiteral("same");
    case TCompareState::Changed:
        return QStringLiteral("changed");
    case TCompareState::OnlyHere:
        return QStringLiteral("only here");
    case TCompareState::OnlyThere:
        break;
    }
    return QStringLiteral("only there");
}

QVariant TEntryTableModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
    if (Orientation == Qt::Vertical) {
        // Rows are numbered by the entry's line in the file, counted from 1; against another
        // file they also say how the entry stands.
        if (Section < 0 || Section >= rowCount())
            return {};
        if (Role == Qt::ToolTipRole)
            return UnmarkedText(Section);
        if (Role != Qt::DisplayRole && Role != Qt::AccessibleTextRole)
            return {};
        if (!FDocument.IsComparing())
            return QString::number(LineOfRow(Section) + 1);
        if (IsTheirRow(Section))
            return StateText(TCompareState::OnlyThere);
        return QStringLiteral("%1 %2").arg(LineOfRow(Section) + 1).arg(StateText(State(Section)));
    }
    if (Section < 0 || Section >= columnCount())
        return {};
    const TTableColumn& column = TableColumns(FList)[static_cast<std::size_t>(Section)];
    switch (Role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        // The caption is a string_view, which need not end in a zero byte, so its length is passed
        // along.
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

// Rows of the other file must not be editable: LineOfRow gives -1 for them, so an edit would have
// no line to go to.
Qt::ItemFlags TEntryTableModel::flags(const QModelIndex& Index) const {
    if (!Index.isValid())
        return Qt::NoItemFlags;
    if (IsTheirRow(Index.row()))
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // A cell the entry's layout lacks shows nothing and takes nothing.
    if (!Cell(Index.row(), Index.column()))
        return Qt::ItemIsSelectable;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

// The name is looked up in whichever file holds the entry, with that file's own line number.
QString TEntryTableModel::EntryName(int Row) const {
    const bool theirs = IsTheirRow(Row);
    return FromCp1252(ListedName(theirs ? FDocument.Theirs() : FDocument.Lines(), ListingOf(FList),
                                 theirs ? TheirLineOfRow(Row) : LineOfRow(Row)));
}

QString TEntryTableModel::CellName(int Row, int Column) const {
    const std::string_view caption = TableColumns(FList)[static_cast<std::size_t>(Column)].Caption;
    return EntryName(Row) + QStringLiteral(", ") +
           QString::fromLatin1(caption.data(), static_cast<qsizetype>(caption.size()));
}

// Only for the document's own rows, as the edit is addressed by LineOfRow. The text is handed on
// as UTF-8, which is what toStdString yields. Nothing is changed here; the caller commits the
// edit.
TEntryEdit TEntryTableModel::CellEdit(int Row, int Column, const QString& Text) const {
    const TCellValue value = TypedCellValue(
        FDocument.Lines(), {LineOfRow(Row), FList, ColumnField(Column)}, Text.toStdString());
    if (!value.Problem.empty())
        throw ERefused(0, CellName(Row, Column).toStdString() + ": " + value.Problem);
    return {LineOfRow(Row), FList, {value.Edit}};
}

// Views call this and expect a bool, so the exception stops here and becomes the Refused signal.
// On success dataChanged is not emitted here, since it comes from LinesChanged or a reset once the
// document reports the edit.
bool TEntryTableModel::setData(const QModelIndex& Index, const QVariant& Value, int Role) {
    if (!Index.isValid() || Role != Qt::EditRole)
        return false;
    try {
        SetCell(Index, Value.toString());
    } catch (const ERefused& refused) {
        emit Refused(QString::fromStdString(refused.what()));
        return false;
    }
    return true;
}

void TEntryTableModel::SetCell(const QModelIndex& Index, const QString& Text) {
    // Taken before the edit, because a successful one may sort the rows again or reset them, after
    // which Index could stand for another entry.
    const QString cell = CellName(Index.row(), Index.column());
    try {
        FDocument.Edit({CellEdit(Index.row(), Index.column(), Text)});
    } catch (const ERefused& refused) {
        // The message names the cell, once.
        const QString message = QString::fromStdString(refused.what());
        // Refusals from CellEdit already start with the cell's name and pass through unchanged.
        // Others get it put in front, with the refusal's index kept.
        if (message.startsWith(cell))
            throw;
        throw ERefused(refused.Index(), (cell + QStringLiteral(": ") + message).toStdString());
    }
}

// Keys are cached per column and do not depend on direction, so switching between ascending and
// descending reuses them. Relist and LinesChanged drop the cache by setting FKeyColumn to -1. The
// reference returned is overwritten by the next call for another column.
const std::vector<TEntryTableModel::TSortKey>& TEntryTableModel::SortKeys(int Column) const {
    if (FKeyColumn == Column)
        return FKeys;
    FKeys.clear();
    FKeyTexts.clear();
    FKeys.reserve(static_cast<std::size_t>(rowCount()));
    const TRecordField field = ColumnField(Column);
    const bool numbers = IsNumberField(field);
    // The field's number is looked up once per layout kind instead of once per row. The kind's
    // value is the index, so a new kind must be added to the list below and the array made large
    // enough for it.
    std::array<int, 4> numberOf{};
    for (const TLayoutKind kind : {TLayoutKind::Melee, TLayoutKind::Projectile,
                                   TLayoutKind::General, TLayoutKind::GunAiming})
        numberOf[static_cast<std::size_t>(kind)] = LayoutOf(kind).FieldNumber(field);
    for (int natural = 0; natural < rowCount(); ++natural) {
        const std::string& line = NaturalLine(natural);
        const int number =
            numberOf[static_cast<std::size_t>(FKinds[static_cast<std::size_t>(natural)])];
        // Number 0 means the layout has no such field, which gives the absent rank.
        if (number == 0) {
            FKeys.push_back({2, 0, 0});
            continue;
        }
        const std::string_view value = BlankSeparatedField(line, number);
        double parsed = 0;
        if (numbers && IsNumber(value)) {
            // from_chars does not accept a leading plus sign. Without the skip, "+5" would fail to
            // parse and be sorted as 0.
            const char* first = value.data();
            if (*first == '+')
                ++first;
            std::from_chars(first, value.data() + value.size(), parsed);
            FKeys.push_back({0, 0, parsed});
        } else {
            // The index is the size before the text is added, so the first text gets 0. The key
            // must therefore be pushed before the text.
            FKeys.push_back({1, static_cast<int>(FKeyTexts.size()), 0});
            // Copied, because the view points into a line that may be edited while the keys are
            // still kept.
            FKeyTexts.emplace_back(value);
        }
    }
    FKeyColumn = Column;
    return FKeys;
}
