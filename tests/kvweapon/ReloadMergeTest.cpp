// Reload merges the file another program changed with the unsaved edits, driven by keys:
// both sides are kept, the reload is one undo step, and undone it leaves no silent
// overwrite behind.
#include "FormDriver.h"
#include "OtherProgram.h"

#include <QUndoStack>

Q_DECLARE_METATYPE(TDiskChangeAnswer)

class ReloadMergeTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TFormDriver> Driver;
    TVoVodariZoForm* Form{};
    QString Loaded;

    static QByteArray Expected(const char* Name) {
        return TFormDriver::Bytes(SharedFixture(QString::fromLatin1(Name)));
    }
    void PickEntry(const QString& Name) {
        const int index = WeaponBox(*Form)->findText(Name);
        QVERIFY(index >= 0);
        TFormDriver::Pick(WeaponBox(*Form), index);
    }
    // A copy of two-sides.dat loaded as weapon.dat, and KNUCKLES' target range typed over.
    void LoadAndTypeTheRange() {
        Loaded = Driver->Scratch.filePath("weapon.dat");
        QVERIFY(QFile::copy(SharedFixture("two-sides.dat"), Loaded));
        QFile::setPermissions(Loaded, QFile::ReadOwner | QFile::WriteOwner);
        Driver->Load(Loaded);
        PickEntry("KNUCKLES");
        Form->General()->Edit2->setFocus();
        SetEdit(Form->General()->Edit2, "2.5");
    }
    // KNUCKLES' target range typed over; kvw sets NAILGUN's damage to 99 meanwhile; Ctrl+S,
    // answered Reload.
    void EditThenReloadTheOtherChange() {
        LoadAndTypeTheRange();
        QVERIFY(RunKvw({"set", Loaded, "NAILGUN", "damage=99"}));
        QCOMPARE(TFormDriver::Bytes(Loaded), Expected("two-sides-theirs.expected"));
        Driver->Questions->DiskAnswers.push_back(TDiskChangeAnswer::Reload);
        Driver->Press(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Driver->Questions->DiskAsked, 1);
        QVERIFY(Driver->Errors.empty());
    }

private slots:
    void init() {
        Driver = std::make_unique<TFormDriver>();
        Form = Driver->Form.get();
        QVERIFY(Driver->Activate());
    }
    void cleanup() { Driver.reset(); }

    // Both changes after the reload, nothing written yet; saved, both are on disk.
    void reloadKeepsBothSides() {
        EditThenReloadTheOtherChange();
        QCOMPARE(TFormDriver::Bytes(Loaded), Expected("two-sides-theirs.expected"));
        QCOMPARE(Form->General()->Edit2->text(), "2.5");
        QVERIFY(Form->HasUnsavedChanges());
        Driver->Press(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Driver->Questions->DiskAsked, 1);
        QCOMPARE(TFormDriver::Bytes(Loaded), Expected("two-sides-merged.expected"));
        QVERIFY(!Form->HasUnsavedChanges());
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
        Driver->Press(Qt::Key_Z, Qt::ControlModifier);
        // The undo shows the first entry it changed back, NAILGUN.
        QCOMPARE(Form->General()->Edit1->text(), "NAILGUN");
        PickEntry("KNUCKLES");
        QCOMPARE(Form->General()->Edit2->text(), "2.5");
        QVERIFY(Form->HasUnsavedChanges());
        QTRY_COMPARE(Driver->Status(), "The file has changed on disk since it was loaded.");
        Driver->Questions->DiskAnswers.push_back(answer);
        Driver->Press(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Driver->Questions->DiskAsked, 2);
        QCOMPARE(TFormDriver::Bytes(Loaded), TFormDriver::Bytes(SharedFixture(onDisk)));
        QCOMPARE(Form->HasUnsavedChanges(), answer == TDiskChangeAnswer::Cancel);
    }
    void redoingTheReloadSavesTheMerge() {
        EditThenReloadTheOtherChange();
        Driver->Press(Qt::Key_Z, Qt::ControlModifier);
        Driver->Press(Qt::Key_Y, Qt::ControlModifier);
        Driver->Press(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Driver->Questions->DiskAsked, 1);
        QCOMPARE(TFormDriver::Bytes(Loaded), Expected("two-sides-merged.expected"));
    }

    // Ctrl+R reloads as the question's Reload does; a field both sides changed is settled
    // in the three-value dialog, and its cancel leaves everything as it was.
    void aConflictIsSettledInTheDialog_data() {
        QTest::addColumn<bool>("cancel");
        QTest::addRow("settled") << false;
        QTest::addRow("cancelled") << true;
    }
    void aConflictIsSettledInTheDialog() {
        QFETCH(bool, cancel);
        LoadAndTypeTheRange();
        QVERIFY(RunKvw({"set", Loaded, "KNUCKLES", "target_range=4.0"}));
        const QByteArray theirs = TFormDriver::Bytes(Loaded);
        if (!cancel)
            Driver->Questions->ReloadValues = std::vector<std::string>{"7.5"};
        Driver->Press(Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(Driver->Questions->ReloadConflicts.size(), 1u);
        const std::vector<TPatchConflict>& asked = Driver->Questions->ReloadConflicts[0];
        QCOMPARE(asked.size(), 1u);
        QVERIFY(asked[0].Field);
        QCOMPARE(asked[0].Field->Entry.Name, "KNUCKLES");
        QCOMPARE(asked[0].Field->Mine, "2.5");
        QCOMPARE(asked[0].Field->Base, "1.0");
        QCOMPARE(asked[0].Field->Theirs, "4.0");
        QCOMPARE(Form->General()->Edit2->text(), cancel ? "2.5" : "7.5");
        QVERIFY(Form->HasUnsavedChanges());
        QCOMPARE(Form->UndoStack()->count(), cancel ? 1 : 2);
        QCOMPARE(TFormDriver::Bytes(Loaded), theirs);
        QVERIFY(theirs.contains("\r\n$ KNUCKLES MELEE 4.0 1.5 "));
    }

    // A file gone from disk cannot be reloaded: the error is told, and the edit stays on
    // its page, unsaved.
    void aFileGoneIsToldAndNothingChanges() {
        LoadAndTypeTheRange();
        QVERIFY(QFile::remove(Loaded));
        Driver->Press(Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(Driver->Errors.size(), 1u);
        QVERIFY2(Driver->Errors[0].Message.contains("weapon.dat"),
                 qPrintable(Driver->Errors[0].Message));
        QCOMPARE(Form->General()->Edit2->text(), "2.5");
        QVERIFY(Form->HasUnsavedChanges());
    }
};

QTEST_MAIN(ReloadMergeTest)
#include "ReloadMergeTest.moc"
