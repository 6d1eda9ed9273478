// Reload in the table merges the file another program changed with the unsaved edits,
// driven by keys: both sides are kept, the reload is one undo step, and undone it leaves no
// silent overwrite behind.
#include "OtherProgram.h"
#include "TableTestSupport.h"
#include "TableWindow.h"

#include <QStatusBar>
#include <QTableView>
#include <QUndoStack>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(TDiskChangeAnswer)

namespace {
const QString kTargetRange = QStringLiteral("Target Range");
const QString kDamage = QStringLiteral("Damage");
constexpr int kKnuckles = 0, kNailgun = 1; // rows in file order
} // namespace

class TTableReloadTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TTableUnderTest> FTable;

    TTableWindow& Window() { return *FTable->Window; }
    QTableView& Weapons() { return *Window().View(TEntryList::Weapon); }
    QAbstractItemModel& Shown() { return *Weapons().model(); }
    QString Cell(int Row, const QString& Caption) {
        return Shown().index(Row, ColumnOf(Shown(), Caption)).data().toString();
    }
    QUndoStack& History() { return *Window().Document().File().UndoStack(); }
    static QByteArray Expected(const char* Name) {
        return FileBytes(SharedFixture(QString::fromLatin1(Name)));
    }
    void Press(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &Window(), Key, Modifiers);
    }
    // Text typed into a cell and Enter pressed, as a user does.
    void Type(int Row, const QString& Caption, const QString& Text) {
        Weapons().setFocus();
        Weapons().setCurrentIndex(Shown().index(Row, ColumnOf(Shown(), Caption)));
        for (const QChar c : Text)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        Press(Qt::Key_Return);
        QTRY_COMPARE(Cell(Row, Caption), Text);
    }
    // KNUCKLES' target range typed over; kvw sets NAILGUN's damage to 99 meanwhile; Ctrl+S,
    // answered Reload.
    void EditThenReloadTheOtherChange() {
        Type(kKnuckles, kTargetRange, QStringLiteral("2.5"));
        QVERIFY(RunKvw({"set", FTable->Path, "NAILGUN", "damage=99"}));
        QCOMPARE(FileBytes(FTable->Path), Expected("two-sides-theirs.expected"));
        FTable->Questions->DiskAnswer = TDiskChangeAnswer::Reload;
        Press(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(FTable->Questions->AskedDisk, 1);
        QVERIFY(FTable->Questions->Errors.isEmpty());
    }

private slots:
    void init() {
        FTable = std::make_unique<TTableUnderTest>();
        QVERIFY(FTable->Active());
        QVERIFY(FTable->OpenCopy(SharedFixture("two-sides.dat"), QStringLiteral("weapon.dat")));
    }
    void cleanup() { FTable.reset(); }

    // Both changes after the reload, nothing written yet; saved, both are on disk.
    void reloadKeepsBothSides() {
        EditThenReloadTheOtherChange();
        QCOMPARE(FileBytes(FTable->Path), Expected("two-sides-theirs.expected"));
        QCOMPARE(Cell(kKnuckles, kTargetRange), "2.5");
        QCOMPARE(Cell(kNailgun, kDamage), "99");
        QVERIFY(Window().isWindowModified());
        Press(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(FTable->Questions->AskedDisk, 1);
        QCOMPARE(FileBytes(FTable->Path), Expected("two-sides-merged.expected"));
        QVERIFY(!Window().isWindowModified());
    }

    // Reload, Ctrl+Z to get the edit back, Ctrl+S: the file on disk has NAILGUN's change
    // the lines lack, so the save asks again. Cancelled, NAILGUN keeps 99; overwritten, the
    // user's version is written, as chosen. Redone instead, the merge saves unasked.
    void undoingTheReloadAsksAgain_data() {
        QTest::addColumn<TDiskChangeAnswer>("answer");
        QTest::addColumn<QString>("onDisk");
        QTest::addRow("cancel") << TDiskChangeAnswer::Cancel << "two-sides-theirs.expected";
        QTest::addRow("overwrite") << TDiskChangeAnswer::Overwrite << "two-sides-mine.expected";
    }
    void undoingTheReloadAsksAgain() {
        QFETCH(TDiskChangeAnswer, answer);
        QFETCH(QString, onDisk);
        EditThenReloadTheOtherChange();
        Press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Cell(kKnuckles, kTargetRange), "2.5");
        QCOMPARE(Cell(kNailgun, kDamage), "12");
        QVERIFY(Window().isWindowModified());
        QTRY_COMPARE(Window().statusBar()->currentMessage(),
                     "The file has changed on disk since it was loaded.");
        FTable->Questions->DiskAnswer = answer;
        Press(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(FTable->Questions->AskedDisk, 2);
        QCOMPARE(FileBytes(FTable->Path), FileBytes(SharedFixture(onDisk)));
        QCOMPARE(Window().isWindowModified(), answer == TDiskChangeAnswer::Cancel);
    }
    void redoingTheReloadSavesTheMerge() {
        EditThenReloadTheOtherChange();
        Press(Qt::Key_Z, Qt::ControlModifier);
        Press(Qt::Key_Y, Qt::ControlModifier);
        Press(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(FTable->Questions->AskedDisk, 1);
        QCOMPARE(FileBytes(FTable->Path), Expected("two-sides-merged.expected"));
    }

    // File > Reload (Ctrl+R) merges as the question's Reload does; a field both sides
    // changed is settled in the three-value dialog, and its cancel leaves everything as it
    // was. The whole reload is one step.
    void aConflictIsSettledInTheDialog_data() {
        QTest::addColumn<bool>("cancel");
        QTest::addRow("settled") << false;
        QTest::addRow("cancelled") << true;
    }
    void aConflictIsSettledInTheDialog() {
        QFETCH(bool, cancel);
        Type(kKnuckles, kTargetRange, QStringLiteral("2.5"));
        QVERIFY(RunKvw({"set", FTable->Path, "KNUCKLES", "target_range=4.0"}));
        const QByteArray theirs = FileBytes(FTable->Path);
        QVERIFY(theirs.contains("\r\n$ KNUCKLES MELEE 4.0 1.5 "));
        if (!cancel)
            FTable->Questions->ReloadSettled = std::vector<std::string>{"7.5"};
        Press(Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(FTable->Questions->ReloadConflicts.size(), 1u);
        const std::vector<TPatchConflict>& asked = FTable->Questions->ReloadConflicts[0];
        QCOMPARE(asked.size(), 1u);
        QVERIFY(asked[0].Field);
        QCOMPARE(asked[0].Field->Entry.Name, "KNUCKLES");
        QCOMPARE(asked[0].Field->Mine, "2.5");
        QCOMPARE(asked[0].Field->Base, "1.0");
        QCOMPARE(asked[0].Field->Theirs, "4.0");
        QCOMPARE(Cell(kKnuckles, kTargetRange), cancel ? "2.5" : "7.5");
        QVERIFY(Window().isWindowModified());
        QCOMPARE(History().count(), cancel ? 1 : 2);
        QCOMPARE(FileBytes(FTable->Path), theirs);
    }

    // A file gone from disk cannot be reloaded: the error is told, and the edits and their
    // history stay as they were.
    void aFileGoneIsToldAndNothingChanges() {
        Type(kKnuckles, kTargetRange, QStringLiteral("2.5"));
        QVERIFY(QFile::remove(FTable->Path));
        Press(Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(FTable->Questions->Errors.size(), 1);
        QVERIFY2(FTable->Questions->Errors[0].contains(QStringLiteral("weapon.dat")),
                 qPrintable(FTable->Questions->Errors[0]));
        QCOMPARE(Cell(kKnuckles, kTargetRange), "2.5");
        QCOMPARE(History().count(), 1);
        QVERIFY(Window().isWindowModified());
    }
};

QTEST_MAIN(TTableReloadTest)
#include "TableReloadTest.moc"
