// What a screen reader is told about the table's cells and rows, read through QAccessible.
#include "EntrySortProxy.h"
#include "EntryTableModel.h"
#include "TableTestSupport.h"
#include "TableWindow.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

#include <memory>

class TTableAccessibilityTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TTableWindow> FWindow;

    TTableWindow& Window() { return *FWindow; }
    QTableView& Weapons() { return *Window().View(TEntryList::Weapon); }

    QAccessibleTableInterface* Table() {
        QAccessibleInterface* view = QAccessible::queryAccessibleInterface(&Weapons());
        return view ? view->tableInterface() : nullptr;
    }
    QAccessibleInterface* CellOf(int Row, const QString& Caption) {
        QAccessibleTableInterface* table = Table();
        const int column = ColumnOf(*Weapons().model(), Caption);
        return table && column >= 0 ? table->cellAt(Row, column) : nullptr;
    }
    // The accessible name of row Row's header, as the reader says it when the row is entered.
    QString RowHeaderName(int Row) {
        QAccessibleInterface* cell = CellOf(Row, QStringLiteral("Weapon Name"));
        if (!cell || !cell->tableCellInterface())
            return QStringLiteral("(no cell)");
        // Qt makes the header cells afresh for each call and leaves them to the caller; they
        // can only be deleted once registered.
        const QList<QAccessibleInterface*> headers = cell->tableCellInterface()->rowHeaderCells();
        const QString name = headers.isEmpty() ? QStringLiteral("(no header)")
                                               : headers.front()->text(QAccessible::Name);
        for (QAccessibleInterface* header : headers)
            QAccessible::deleteAccessibleInterface(
                QAccessible::registerAccessibleInterface(header));
        return name;
    }

    // With a screen reader running, a view tells its accessible table each time its rows
    // change (offscreen none runs: the test tells it as the view would), and the table drops
    // its cells: those read afterwards are the new rows' cells, with their own states.
    void RowsChanged() {
        QAccessibleTableModelChangeEvent event(&Weapons(),
                                               QAccessibleTableModelChangeEvent::ModelReset);
        Table()->modelChange(&event);
    }

private slots:
    void init() {
        FWindow = std::make_unique<TTableWindow>(std::make_unique<TFakeQuestions>());
        FWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(FWindow.get()));
        QVERIFY(FWindow->OpenFile(TestFile(QStringLiteral("table.dat"))));
        QVERIFY(FWindow->CompareWith(TestFile(QStringLiteral("table-theirs.dat"))));
        QVERIFY(Table());
    }
    void cleanup() { FWindow.reset(); }

    // table.dat against table-theirs.dat: CANNON's damage is 100 here and 120 there, its
    // spread 0.25 and 0.3, SPIKER's flags 0001 and 0003; the rest is the same.
    void aChangedCellDescribesTheOtherValue_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::newRow("changed number") << 1 << "Damage"
                                        << "100"
                                        << "In the other file: \"120\"";
        QTest::newRow("changed last field") << 1 << "Spread"
                                            << "0.25"
                                            << "In the other file: \"0.3\"";
        QTest::newRow("changed flags") << 4 << "Flags"
                                       << "0001"
                                       << "In the other file: \"0003\"";
        QTest::newRow("same cell of a changed entry") << 1 << "Weapon Range"
                                                      << "45.0"
                                                      << "";
        QTest::newRow("absent cell") << 0 << "Damage"
                                     << ""
                                     << "This entry has no such field";
        QTest::newRow("only there") << 5 << "Weapon Range"
                                    << "3.0"
                                    << "Only in the other file";
    }
    void aChangedCellDescribesTheOtherValue() {
        QFETCH(int, row);
        QFETCH(QString, caption);
        QFETCH(QString, name);
        QFETCH(QString, description);
        QAccessibleInterface* cell = CellOf(row, caption);
        QVERIFY(cell);
        QCOMPARE(cell->text(QAccessible::Name), name);
        QCOMPARE(cell->text(QAccessible::Description), description);
    }

    void aCellTheLayoutLacksIsNotEditable_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("editable");
        // STAFF is a melee weapon (no damage, no spread), pistol a general one (no speed).
        QTest::newRow("melee damage") << 0 << "Damage" << false;
        QTest::newRow("melee spread") << 0 << "Spread" << false;
        QTest::newRow("general speed") << 2 << "Speed" << false;
        QTest::newRow("projectile damage") << 1 << "Damage" << true;
        QTest::newRow("melee stealth animation") << 0 << "Stealth Animation" << true;
        // LANCE is only in the other file, shown and never edited.
        QTest::newRow("only there") << 5 << "Weapon Range" << false;
    }
    void aCellTheLayoutLacksIsNotEditable() {
        QFETCH(int, row);
        QFETCH(QString, caption);
        QFETCH(bool, editable);
        QAccessibleInterface* cell = CellOf(row, caption);
        QVERIFY(cell);
        QCOMPARE(bool(cell->state().editable), editable);
        QCOMPARE(bool(cell->state().readOnly), !editable);
    }

    void theStatesFollowTheRowsThroughFilterAndSort() {
        QCOMPARE(bool(CellOf(0, QStringLiteral("Damage"))->state().editable), false); // STAFF
        Window().Proxy(TEntryList::Weapon)->SetNameFilter(QStringLiteral("i"));
        RowsChanged();
        QCOMPARE(Weapons().model()->index(0, 0).data().toString(), QStringLiteral("pistol"));
        QCOMPARE(bool(CellOf(0, QStringLiteral("Damage"))->state().editable), true);
        QCOMPARE(bool(CellOf(0, QStringLiteral("Speed"))->state().editable), false);
        // pistol 9, RIFLE 10, SPIKER 5.
        Weapons().sortByColumn(ColumnOf(*Weapons().model(), QStringLiteral("Damage")),
                               Qt::DescendingOrder);
        RowsChanged();
        QAccessibleInterface* cell = CellOf(0, QStringLiteral("Damage"));
        QVERIFY(cell);
        QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("10"));
        QCOMPARE(bool(cell->state().editable), true);
        // The cell belongs to the table a reader walks.
        QCOMPARE(cell->parent(), QAccessible::queryAccessibleInterface(&Weapons()));
        Window().Proxy(TEntryList::Weapon)->SetNameFilter(QString());
        Weapons().sortByColumn(-1, Qt::AscendingOrder);
        QVERIFY(FWindow->OpenFile(TestFile(QStringLiteral("table.dat"))));
        RowsChanged();
        QCOMPARE(bool(CellOf(0, QStringLiteral("Damage"))->state().readOnly), true);
    }

    void aRowHeaderSaysHowTheEntryStands_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        QTest::newRow("same") << 0 << "2 same";
        QTest::newRow("changed") << 1 << "3 changed";
        QTest::newRow("only here") << 2 << "4 only here";
        QTest::newRow("only there") << 5 << "only there";
    }
    void aRowHeaderSaysHowTheEntryStands() {
        QFETCH(int, row);
        QFETCH(QString, name);
        QCOMPARE(RowHeaderName(row), name);
    }

    // The filter's clear button, which shows only an icon, is named for what it does.
    void theFilterClearButtonIsNamed() {
        QAccessibleInterface* filter = QAccessible::queryAccessibleInterface(Window().FilterBox());
        QVERIFY(filter);
        QStringList buttons;
        for (int i = 0; i < filter->childCount(); ++i)
            if (QAccessibleInterface* child = filter->child(i);
                child && child->role() == QAccessible::Button)
                buttons << child->text(QAccessible::Name);
        QCOMPARE(buttons, QStringList{QStringLiteral("Clear the filter")});
    }
};

QTEST_MAIN(TTableAccessibilityTest)
#include "TableAccessibilityTest.moc"
