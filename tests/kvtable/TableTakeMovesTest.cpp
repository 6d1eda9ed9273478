// Taking the other file's entries where it moved some: Take All Theirs (Ctrl+Shift+T) and
// Take Their Entry (Ctrl+E) give each entry once, at the other file's place, and the status
// bar counts what was taken as it was.
#include "EntrySortProxy.h"
#include "EntryTableModel.h"
#include "SharedFixtures.h"
#include "TableTestSupport.h"
#include "TableWindow.h"

#include <QStatusBar>
#include <QTableView>
#include <QUndoStack>
#include <QtTest>

#include <memory>

class TTableTakeMovesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TTableUnderTest> FTable;

    TTableWindow& Window() { return *FTable->Window; }
    QTableView& Weapons() { return *Window().View(TEntryList::Weapon); }
    QAbstractItemModel& Shown() { return *Weapons().model(); }
    QString Told() { return Window().statusBar()->currentMessage(); }

private slots:
    void init() {
        FTable = std::make_unique<TTableUnderTest>();
        QVERIFY(FTable->Active());
        QVERIFY(FTable->OpenCopy(SharedFixture("two-sides.dat"), QStringLiteral("weapon.dat")));
    }
    void cleanup() { FTable.reset(); }

    // The result is the other file's entries in its order, each once, with the entries
    // only this file has kept; saved, the bytes are the expected ones.
    void takeAllTheirsFollowsMoves_data() {
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("told");
        QTest::addRow("SMG and SHOTGUN swapped")
            << "two-sides-swapped.dat"
            << "two-sides-swapped.dat"
            << "Taken from the other file: 0 changed entries, 0 entries only there, 1 entry "
               "moved.";
        QTest::addRow("SHOTGUN moved up")
            << "two-sides-raised.dat"
            << "two-sides-raised.dat"
            << "Taken from the other file: 0 changed entries, 0 entries only there, 1 entry "
               "moved.";
        QTest::addRow("swapped, changed, added, one removed")
            << "two-sides-mod.dat"
            << "two-sides-mod-taken.expected"
            << "Taken from the other file: 1 changed entry, 1 entry only there, 1 entry moved; "
               "kept 1 entry only this file has.";
    }
    void takeAllTheirsFollowsMoves() {
        QFETCH(QString, theirs);
        QFETCH(QString, expected);
        QFETCH(QString, told);
        QVERIFY(Window().CompareWith(SharedFixture(theirs)));
        QTest::keyClick(&Window(), Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY2(FTable->Questions->Errors.isEmpty(),
                 qPrintable(FTable->Questions->Errors.join('\n')));
        QCOMPARE(Told(), told);
        QCOMPARE(Names(Shown()).count(QStringLiteral("SMG")), 1);
        QCOMPARE(Names(Shown()).count(QStringLiteral("SHOTGUN")), 1);
        QTest::keyClick(&Window(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(FileBytes(FTable->Path), FileBytes(SharedFixture(expected)));
    }

    // Ctrl+E on either row of the moved entry, its place here or the other file's, moves
    // it there once, as one step, down or up the file.
    void takingAMovedEntryTakesItOnce_data() {
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("theirRow");
        for (const bool theirRow : {true, false}) {
            const char* row = theirRow ? "the other file's row" : "this file's row";
            QTest::addRow("down, %s", row) << "two-sides-swapped.dat"
                                           << "SMG" << theirRow;
            QTest::addRow("up, %s", row) << "two-sides-raised.dat"
                                         << "SHOTGUN" << theirRow;
        }
    }
    void takingAMovedEntryTakesItOnce() {
        QFETCH(QString, theirs);
        QFETCH(QString, entry);
        QFETCH(bool, theirRow);
        QVERIFY(Window().CompareWith(SharedFixture(theirs)));
        auto* model = Window().Model(TEntryList::Weapon);
        int row = -1;
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->EntryName(r) == entry && model->IsTheirRow(r) == theirRow)
                row = r;
        QVERIFY(row >= 0);
        Weapons().setFocus();
        Weapons().setCurrentIndex(Window()
                                      .Proxy(TEntryList::Weapon)
                                      ->mapFromSource(model->index(
                                          row, ColumnOf(Shown(), QStringLiteral("Weapon Name")))));
        QTest::keyClick(&Window(), Qt::Key_E, Qt::ControlModifier);
        QVERIFY2(FTable->Questions->Errors.isEmpty(),
                 qPrintable(FTable->Questions->Errors.join('\n')));
        QCOMPARE(Names(Shown()).count(entry), 1);
        QCOMPARE(Window().Document().File().UndoStack()->count(), 1);
        QTest::keyClick(&Window(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(FileBytes(FTable->Path), FileBytes(SharedFixture(theirs)));
    }

    // An entry the other file renamed (and moved) is another entry: Ctrl+E on its row adds
    // it where the other file has it, and this file's entry stays.
    void aRenamedEntryIsTakenBesideTheOld() {
        QVERIFY(Window().CompareWith(SharedFixture("two-sides-renamed.dat")));
        auto* model = Window().Model(TEntryList::Weapon);
        int row = -1;
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->EntryName(r) == QStringLiteral("UZI"))
                row = r;
        QVERIFY(row >= 0);
        Weapons().setFocus();
        Weapons().setCurrentIndex(Window()
                                      .Proxy(TEntryList::Weapon)
                                      ->mapFromSource(model->index(
                                          row, ColumnOf(Shown(), QStringLiteral("Weapon Name")))));
        QTest::keyClick(&Window(), Qt::Key_E, Qt::ControlModifier);
        QVERIFY2(FTable->Questions->Errors.isEmpty(),
                 qPrintable(FTable->Questions->Errors.join('\n')));
        QTest::keyClick(&Window(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(FileBytes(FTable->Path),
                 FileBytes(SharedFixture("two-sides-renamed-taken.expected")));
    }
};

QTEST_MAIN(TTableTakeMovesTest)
#include "TableTakeMovesTest.moc"
