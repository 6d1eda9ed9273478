/*
 * Replaces the accessible interface of marked table views with a wrapper around Qt's own. The
 * factory at the end lets Qt build its interface first, then returns a table wrapper that forwards
 * to it and passes cells through Wrap. Each cell wrapper forwards to one Qt cell and corrects its
 * state from the model's item flags. The wrappers hold plain pointers to Qt's cells, so the table
 * wrapper deletes them before Qt's table changes or goes away.
 */
#include "EntryTableAccessible.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QPointer>
#include <QTableView>

#include <map>

namespace {
// A dynamic property name, set on a view by MarkEntryTableForAccessibility and read by the
// factory. A view without it yields an invalid QVariant, whose toBool() is false, so other tables
// keep Qt's interface.
constexpr char kMarker[] = "kvEntryTable";

class TTableAccessible;

// One of Qt's cells, with the states Qt leaves out; all else is the cell's own.
class TCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    TCellAccessible(QAccessibleInterface* Cell, TTableAccessible* Table, QTableView* View)
        : FCell(Cell), FTable(Table), FView(View) {}

    bool isValid() const override { return FCell->isValid(); }
    QObject* object() const override { return FCell->object(); }
    QWindow* window() const override { return FCell->window(); }
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation Match) const override {
        return FCell->relations(Match);
    }
    QAccessibleInterface* focusChild() const override { return FCell->focusChild(); }
    QAccessibleInterface* childAt(int X, int Y) const override { return FCell->childAt(X, Y); }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int Index) const override { return FCell->child(Index); }
    int childCount() const override { return FCell->childCount(); }
    int indexOfChild(const QAccessibleInterface* Child) const override {
        return FCell->indexOfChild(Child);
    }
    QString text(QAccessible::Text Kind) const override { return FCell->text(Kind); }
    void setText(QAccessible::Text Kind, const QString& Text) override {
        FCell->setText(Kind, Text);
    }
    QRect rect() const override { return FCell->rect(); }
    QAccessible::Role role() const override { return FCell->role(); }
    // Starts from Qt's state so that focus, selection and the rest are kept, then sets three bits
    // from the item's flags. A cell that is only selectable becomes read-only and disabled; one
    // that is selectable and enabled becomes read-only but not disabled; with ItemIsEditable added
    // it is editable. Once the view or its model is gone, Qt's state is returned unchanged.
    QAccessible::State state() const override {
        QAccessible::State state = FCell->state();
        const QTableView* view = FView;
        const QAccessibleTableCellInterface* cell = FCell->tableCellInterface();
        if (!view || !view->model() || !cell)
            return state;
        const Qt::ItemFlags flags =
            view->model()->index(cell->rowIndex(), cell->columnIndex()).flags();
        state.editable = flags.testFlag(Qt::ItemIsEditable);
        state.readOnly = !state.editable;
        state.disabled = !flags.testFlag(Qt::ItemIsEnabled);
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType Type) override {
        // Must answer with this object: forwarding the request would hand out Qt's cell, whose
        // table() leads past the wrapper. The cast matters because the result travels as void*,
        // and the second base class lies at a different address from the first.
        if (Type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return FCell->interface_cast(Type);
    }

    // The cell interface is used unchecked from here on, because Wrap only wraps cells that have
    // one.
    bool isSelected() const override { return FCell->tableCellInterface()->isSelected(); }
    QList<QAccessibleInterface*> columnHeaderCells() const override {
        return FCell->tableCellInterface()->columnHeaderCells();
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override {
        return FCell->tableCellInterface()->rowHeaderCells();
    }
    int columnIndex() const override { return FCell->tableCellInterface()->columnIndex(); }
    int rowIndex() const override { return FCell->tableCellInterface()->rowIndex(); }
    int columnExtent() const override { return FCell->tableCellInterface()->columnExtent(); }
    int rowExtent() const override { return FCell->tableCellInterface()->rowExtent(); }
    QAccessibleInterface* table() const override;

private:
    QAccessibleInterface* FCell; // Qt's, owned by Qt's table
    // Not owned. The table deletes its cell wrappers in its destructor, so this pointer stays good
    // for their whole life.
    TTableAccessible* FTable;
    QPointer<QTableView> FView;
};

// Qt's table interface of the view, handing out the cells above in place of Qt's.
class TTableAccessible : public QAccessibleInterface, public QAccessibleTableInterface {
public:
    // The id is kept because the destructor deletes Qt's interface through QAccessible, which goes
    // by id.
    TTableAccessible(QAccessibleInterface* Table, QTableView* View)
        : FTable(Table), FTableId(QAccessible::uniqueId(Table)), FView(View) {}
    ~TTableAccessible() override {
        // The cell wrappers must go before Qt's table, since they forward to cells which that
        // table owns.
        Forget();
        QAccessible::deleteAccessibleInterface(FTableId);
    }

    bool isValid() const override { return FTable->isValid(); }
    QObject* object() const override { return FTable->object(); }
    QWindow* window() const override { return FTable->window(); }
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation Match) const override {
        return FTable->relations(Match);
    }
    QAccessibleInterface* focusChild() const override { return Wrap(FTable->focusChild()); }
    QAccessibleInterface* childAt(int X, int Y) const override {
        return Wrap(FTable->childAt(X, Y));
    }
    QAccessibleInterface* parent() const override { return FTable->parent(); }
    QAccessibleInterface* child(int Index) const override { return Wrap(FTable->child(Index)); }
    int childCount() const override { return FTable->childCount(); }
    int indexOfChild(const QAccessibleInterface* Child) const override {
        // A caller holds a wrapper, which Qt's table does not know, so it is first traced back to
        // the Qt cell it stands for. Headers and other unwrapped children match nothing here and
        // are asked about directly.
        for (const auto& [cell, id] : FCells)
            if (QAccessible::accessibleInterface(id) == Child)
                return FTable->indexOfChild(cell);
        return FTable->indexOfChild(Child);
    }
    QString text(QAccessible::Text Kind) const override { return FTable->text(Kind); }
    void setText(QAccessible::Text Kind, const QString& Text) override {
        FTable->setText(Kind, Text);
    }
    QRect rect() const override { return FTable->rect(); }
    QAccessible::Role role() const override { return FTable->role(); }
    QAccessible::State state() const override { return FTable->state(); }
    void* interface_cast(QAccessible::InterfaceType Type) override {
        if (Type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return FTable->interface_cast(Type);
    }

    QAccessibleInterface* caption() const override { return Table().caption(); }
    QAccessibleInterface* summary() const override { return Table().summary(); }
    QAccessibleInterface* cellAt(int Row, int Column) const override {
        return Wrap(Table().cellAt(Row, Column));
    }
    int selectedCellCount() const override { return Table().selectedCellCount(); }
    QList<QAccessibleInterface*> selectedCells() const override {
        // The list is a copy, so its entries can be swapped for wrappers in place.
        QList<QAccessibleInterface*> cells = Table().selectedCells();
        for (QAccessibleInterface*& cell : cells)
            cell = Wrap(cell);
        return cells;
    }
    QString columnDescription(int Column) const override {
        return Table().columnDescription(Column);
    }
    QString rowDescription(int Row) const override { return Table().rowDescription(Row); }
    int selectedColumnCount() const override { return Table().selectedColumnCount(); }
    int selectedRowCount() const override { return Table().selectedRowCount(); }
    int columnCount() const override { return Table().columnCount(); }
    int rowCount() const override { return Table().rowCount(); }
    QList<int> selectedColumns() const override { return Table().selectedColumns(); }
    QList<int> selectedRows() const override { return Table().selectedRows(); }
    bool isColumnSelected(int Column) const override { return Table().isColumnSelected(Column); }
    bool isRowSelected(int Row) const override { return Table().isRowSelected(Row); }
    bool selectRow(int Row) override { return Table().selectRow(Row); }
    bool selectColumn(int Column) override { return Table().selectColumn(Column); }
    bool unselectRow(int Row) override { return Table().unselectRow(Row); }
    bool unselectColumn(int Column) override { return Table().unselectColumn(Column); }
    // Drops all wrappers whatever the kind of change, not just those of the rows touched; Wrap
    // makes them again when they are next asked for.
    void modelChange(QAccessibleTableModelChangeEvent* Event) override {
        // Qt's table drops or moves its cells: the ones handed out here go first.
        Forget();
        Table().modelChange(Event);
    }

    QAccessibleInterface* Self() { return this; }

private:
    // Dereferenced without a test because the factory refuses to wrap an interface that has no
    // table interface.
    QAccessibleTableInterface& Table() const { return *FTable->tableInterface(); }
    // Qt's cell as handed out here; anything else (a header, the corner) as Qt's.
    QAccessibleInterface* Wrap(QAccessibleInterface* Cell) const {
        if (!Cell || !Cell->tableCellInterface() || Cell->role() != QAccessible::Cell)
            return Cell;
        // The same Qt cell yields the same wrapper until Forget runs, so callers can compare
        // pointers and no second wrapper is made for it.
        const auto found = FCells.find(Cell);
        if (found != FCells.end())
            return QAccessible::accessibleInterface(found->second);
        auto* wrapped = new TCellAccessible(Cell, const_cast<TTableAccessible*>(this), FView);
        // Registering gives the wrapper to QAccessible, which then owns it; the map keeps only the
        // id needed to find or delete it.
        FCells.emplace(Cell, QAccessible::registerAccessibleInterface(wrapped));
        return wrapped;
    }
    // Empties the map before deleting anything, so that a call back into this table during the
    // deletions finds no entry for a wrapper already gone. The clear() is needed because a
    // moved-from map is not promised to be empty.
    void Forget() {
        const auto cells = std::move(FCells);
        FCells.clear();
        for (const auto& [cell, id] : cells)
            QAccessible::deleteAccessibleInterface(id);
    }

    QAccessibleInterface* FTable; // Qt's
    QAccessible::Id FTableId;
    QPointer<QTableView> FView;
    // From Qt's cell to the id of its wrapper. It is mutable because the const getters fill it
    // through Wrap.
    mutable std::map<QAccessibleInterface*, QAccessible::Id> FCells;
};

// Defined down here because Self() needs the complete table class, which itself needs the complete
// cell class.
QAccessibleInterface* TCellAccessible::parent() const {
    return FTable->Self();
}

QAccessibleInterface* TCellAccessible::table() const {
    return FTable->Self();
}

// Set while the factory asks Qt for its own interface. That query calls the installed factories
// again for the same view; the flag makes this one decline, which would otherwise recurse without
// end.
bool GInFactory = false;

// Qt offers an object under its own class name and then under those of its base classes, so a
// subclass of QTableView is answered when the base name comes up.
QAccessibleInterface* EntryTableFactory(const QString& ClassName, QObject* Object) {
    auto* view = qobject_cast<QTableView*>(Object);
    if (GInFactory || ClassName != QLatin1String("QTableView") || !view ||
        !view->property(kMarker).toBool())
        return nullptr;
    // Qt's own interface first, made by its factory as for any other view.
    GInFactory = true;
    QAccessibleInterface* own = QAccessible::queryAccessibleInterface(Object);
    GInFactory = false;
    // Without a table interface there is nothing for the wrapper's Table() to return.
    if (!own || !own->tableInterface())
        return nullptr;
    return new TTableAccessible(own, view);
}
} // namespace

void MarkEntryTableForAccessibility(QTableView& View) {
    // A static's initializer runs once, so the factory is installed with the first marked view and
    // not again for later ones.
    static const bool installed = [] {
        QAccessible::installFactory(EntryTableFactory);
        return true;
    }();
    (void)installed;
    View.setProperty(kMarker, true);
}
