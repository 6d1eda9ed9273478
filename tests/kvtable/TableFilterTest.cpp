// The name filter as typed in the window: what it shows, and how the shown table follows it.
#include "EntrySortProxy.h"
#include "EntryTableModel.h"
#include "TableTestSupport.h"
#include "TableWindow.h"

#include <QAction>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

#include <memory>

class TTableFilterTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TTableWindow> FWindow;

    TTableWindow& Window() { return *FWindow; }
    QTableView& Weapons() { return *Window().View(TEntryList::Weapon); }
    QAbstractItemModel& Shown() { return *Weapons().model(); }

private slots:
    void init() {
        FWindow = std::make_unique<TTableWindow>(std::make_unique<TFakeQuestions>());
        FWindow->show();
        FWindow->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
        QVERIFY(FWindow->OpenFile(TestFile(QStringLiteral("table.dat"))));
    }
    void cleanup() { FWindow.reset(); }

    // Rows removed or inserted block by block each shift every row after them: on a long
    // list whose matches are scattered that is quadratic. A keystroke rearranges the rows in
    // one step instead, whatever it hides or shows again.
    void aKeystrokeRearrangesTheRowsInOneStep_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("names");
        // STAFF and RIFLE: the rows between and after them go, in two blocks.
        QTest::newRow("scattered matches") << "f" << QStringList{"STAFF", "RIFLE"};
        QTest::newRow("no match") << "q" << QStringList{};
        QTest::newRow("typed and taken back")
            << "f\b" << QStringList{"STAFF", "CANNON", "pistol", "RIFLE", "SPIKER"};
    }
    void aKeystrokeRearrangesTheRowsInOneStep() {
        QFETCH(QString, typed);
        QFETCH(QStringList, names);
        QSignalSpy removed(&Shown(), &QAbstractItemModel::rowsAboutToBeRemoved);
        QSignalSpy inserted(&Shown(), &QAbstractItemModel::rowsAboutToBeInserted);
        QSignalSpy rearranged(&Shown(), &QAbstractItemModel::layoutChanged);
        Window().FilterBox()->setFocus();
        for (const QChar c : typed)
            QTest::keyClick(Window().FilterBox(),
                            c == '\b' ? Qt::Key_Backspace : Qt::Key(c.toUpper().unicode()));
        QCOMPARE(Names(Shown()), names);
        QCOMPARE(removed.count(), 0);
        QCOMPARE(inserted.count(), 0);
        QCOMPARE(rearranged.count(), typed.size());
    }

    void theCurrentCellFollowsItsEntryThroughTheFilter() {
        const int damage = ColumnOf(Shown(), QStringLiteral("Damage"));
        Weapons().setCurrentIndex(Shown().index(3, damage)); // RIFLE
        QTest::keyClick(Window().FilterBox(), Qt::Key_F);
        QCOMPARE(Weapons().currentIndex(), Shown().index(1, damage));
        QTest::keyClick(Window().FilterBox(), Qt::Key_Backspace);
        QCOMPARE(Weapons().currentIndex(), Shown().index(3, damage));
    }

    void theDifferingOnlyToggleRearrangesInOneStep() {
        QVERIFY(Window().CompareWith(TestFile(QStringLiteral("table-theirs.dat"))));
        QSignalSpy removed(&Shown(), &QAbstractItemModel::rowsAboutToBeRemoved);
        QTest::keyClick(&Window(), Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(Names(Shown()), (QStringList{"CANNON", "pistol", "SPIKER", "LANCE"}));
        QCOMPARE(removed.count(), 0);
    }
};

QTEST_MAIN(TTableFilterTest)
#include "TableFilterTest.moc"
