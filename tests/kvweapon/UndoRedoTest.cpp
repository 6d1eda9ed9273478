#include "FormDriver.h"

#include <QCheckBox>
#include <QTabWidget>
#include <QUndoStack>

#include <map>

namespace {
// Brings the tab that holds Control to the front, as the user must before touching it.
void ShowPageOf(TVoVodariZoForm& Form, QWidget* Control) {
    for (QWidget* widget = Control; widget; widget = widget->parentWidget())
        if (const int index = WeaponPage(Form)->indexOf(widget); index >= 0) {
            WeaponPage(Form)->setCurrentWidget(widget);
            return;
        }
}

// One edit, written "W 2 Edit8 99": on the weapon (W) or gun-aiming (G) list's entry 2,
// type 99 into Edit8, then open the list so the edit is committed.
void Perform(TVoVodariZoForm& Form, const QString& Step) {
    const QStringList parts = Step.split(' ');
    const bool gunAiming = parts[0] == "G";
    TEntryComboBox* box = gunAiming ? Form.GunAiming()->GunAimBox : WeaponBox(Form);
    auto* edit = Form.findChild<QLineEdit*>(parts[2]);
    QVERIFY(edit);
    if (gunAiming)
        WeaponPage(Form)->setCurrentWidget(Form.GunAiming());
    TFormDriver::Pick(box, parts[1].toInt());
    ShowPageOf(Form, edit);
    SetEdit(edit, parts[3]);
    TFormDriver::OpenList(box);
}

// The entry in view: "W:" or "G:" for the list whose page is in front, then its text.
QString EntryInView(const TVoVodariZoForm& Form) {
    return WeaponPage(Form)->currentWidget() == Form.GunAiming()
               ? "G:" + Form.GunAiming()->GunAimBox->currentText()
               : "W:" + WeaponBox(Form)->currentText();
}
} // namespace

class UndoRedoTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TFormDriver> Driver;
    TVoVodariZoForm* Form{};

    void SaveAndExpect(const QString& Path, const QString& Expected) {
        Driver->Save();
        QVERIFY(Driver->Errors.empty());
        QCOMPARE(TFormDriver::Bytes(Path), TFormDriver::Bytes(DataPath(Expected)));
    }

private slots:
    void init() {
        Driver = std::make_unique<TFormDriver>();
        Form = Driver->Form.get();
        QVERIFY(Driver->Activate());
    }
    void cleanup() { Driver.reset(); }

    // Each step is undone in turn, showing the entry it changed; redone, every step is back.
    void undoAndRedoEveryStep_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("inViewAfterEachUndo");
        QTest::addColumn<QString>("inViewAfterRedo");
        QTest::addColumn<QString>("afterRedo"); // the saved file
        QTest::newRow("rename") << QStringList{"W 0 Edit1 LANCE", "W 0 Edit2 11.0"}
                                << QStringList{"W:LANCE", "W:PIKE"} << "W:LANCE"
                                << "history-renamed.expected";
        // The last step renames the middle of the run; undone, its suffix comes back.
        QTest::newRow("run of one name")
            << QStringList{"W 2 Edit8 99", "W 3 Edit8 98", "W 2 Edit1 SPEAR"}
            << QStringList{"W:DART[1]", "W:DART[2]", "W:DART[1]"} << "W:SPEAR"
            << "history-run.expected";
        QTest::newRow("gun aiming")
            << QStringList{"W 0 Edit2 11.0", "G 0 Edit26 4.5", "G 1 Edit34 LANCE"}
            << QStringList{"G:DART", "G:PIKE", "W:PIKE"} << "G:LANCE"
            << "history-gun-aiming.expected";
    }
    void undoAndRedoEveryStep() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, inViewAfterEachUndo);
        QFETCH(QString, inViewAfterRedo);
        QFETCH(QString, afterRedo);
        const QString path = Driver->CopyFixture("history.dat");
        Driver->Load(path);
        for (const QString& step : steps)
            Perform(*Form, step);
        QCOMPARE(Form->UndoStack()->count(), steps.size());

        for (const QString& inView : inViewAfterEachUndo) {
            Driver->Press(Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(EntryInView(*Form), inView);
        }
        QVERIFY(!Form->isWindowModified());
        SaveAndExpect(path, "history.dat");

        for (qsizetype i = 0; i < steps.size(); ++i)
            Driver->Press(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(EntryInView(*Form), inViewAfterRedo);
        SaveAndExpect(path, afterRedo);
    }

    // What the pages show after an undo is the line's old value, and it stays the line's
    // value: nothing else is written when the user goes on.
    void undoShowsTheOldValue() {
        const QString path = Driver->CopyFixture("history.dat");
        Driver->Load(path);
        TFormDriver::Pick(WeaponBox(*Form), 3);
        SetEdit(Form->General()->Edit2, "30.0");
        TFormDriver::OpenList(WeaponBox(*Form));
        TFormDriver::Pick(WeaponBox(*Form), 0);

        Driver->Press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(WeaponBox(*Form)->currentIndex(), 3);
        QCOMPARE(Form->General()->Edit2->text(), "22.0");
        Driver->Press(Qt::Key_Z, Qt::ShiftModifier | Qt::ControlModifier);
        QCOMPARE(Form->General()->Edit2->text(), "30.0");
        Driver->Press(Qt::Key_Z, Qt::ControlModifier);
        TFormDriver::Pick(WeaponBox(*Form), 1);
        SaveAndExpect(path, "history.dat");
    }

    // The old line comes back as it was read, not as the editor would write it.
    void undoRestoresTheExactBytes() {
        const QString path = Driver->CopyFixture("weapons.dat");
        Driver->Load(path);
        SetEdit(Form->General()->Edit3, "2.25");
        TFormDriver::OpenList(WeaponBox(*Form));
        Driver->Press(Qt::Key_Z, Qt::ControlModifier);
        SaveAndExpect(path, "weapons-untouched.expected");
    }

    // Typing on the pages and then pressing undo first keeps the typing as a step, so the
    // undo takes back exactly that typing and redo restores it.
    void pendingEditIsAStepOfItsOwn() {
        const QString path = Driver->CopyFixture("history.dat");
        Driver->Load(path);
        SetEdit(Form->General()->Edit2, "11.0");
        TFormDriver::OpenList(WeaponBox(*Form));
        Form->General()->Edit1->setFocus();
        SetEdit(Form->General()->Edit1, "LANCE");

        Driver->Press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Form->General()->Edit1->text(), "PIKE");
        QCOMPARE(Form->General()->Edit2->text(), "11.0");
        QCOMPARE(Form->UndoStack()->count(), 2);
        Driver->Press(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(Form->General()->Edit1->text(), "LANCE");
        SaveAndExpect(path, "history-renamed.expected");
    }

    // ALPHA renamed to the name of an earlier entry, undone and redone: the renamed line is
    // then reached by no name. The page must show what its entry's name reaches now, and a
    // tick then changes that line's flag digit and nothing else.
    void redoOfARenameShowsWhatTheNameReaches() {
        const QByteArray head = "$ BRAVO INSTANT_HIT 11 2 3 4 5 G 7 8 9 10 11 1 13 14 15 16 17 "
                                "18 19 20 21 22 ";
        const QByteArray charlie = "$ CHARLIE INSTANT_HIT 12 2 3 4 5 G 7 8 9 10 11 1 13 14 15 16 "
                                   "17 18 19 20 21 22 0000\r\n";
        const QByteArray renamedHead = "$ BRAVO INSTANT_HIT 13 2 3 4 5 G 7 8 9 10 11 1 13 14 15 "
                                       "16 17 18 19 20 21 22 ";
        const QByteArray alphaHead = "$ ALPHA INSTANT_HIT 14 2 3 4 5 G 7 8 9 10 11 1 13 14 15 16 "
                                     "17 18 19 20 21 22 ";
        const auto file = [&](const char* Bravo, const char* Alpha) {
            return head + Bravo + "\r\n" + charlie + renamedHead + "0000\r\n" + alphaHead + Alpha +
                   "\r\nENDWEAPONDATA\r\n";
        };
        const QString path = Driver->Scratch.filePath("rename.dat");
        {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(QByteArray("$ BRAVO INSTANT_HIT 11 2 3 4 5 G 7 8 9 10 11 1 13 14 15 16 17 "
                                 "18 19 20 21 22 0000\r\n") +
                      charlie +
                      "$ ALPHA INSTANT_HIT 13 2 3 4 5 G 7 8 9 10 11 1 13 14 15 16 17 18 19 20 "
                      "21 22 0000\r\n" +
                      alphaHead + "2000\r\nENDWEAPONDATA\r\n");
        }
        Driver->Load(path);
        TFormDriver::Pick(WeaponBox(*Form), 2);
        QCOMPARE(WeaponBox(*Form)->currentText(), "ALPHA");
        SetEdit(Form->General()->Edit1, "BRAVO");
        TFormDriver::OpenList(WeaponBox(*Form));
        Driver->Press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Form->General()->Edit1->text(), "ALPHA");
        QCOMPARE(Form->General()->Edit2->text(), "13");
        Driver->Press(Qt::Key_Y, Qt::ControlModifier);

        // Each name the list can show after the redo, with the target range and Aim With
        // Arm of the line it reaches and the file once flag 1 is ticked there.
        struct TReached {
            QString TargetRange;
            bool AimWithArm;
            QByteArray Ticked;
        };
        const std::map<QString, TReached> reached{
            {"BRAVO", {"11", false, file("1000", "2000")}},
            {"ALPHA", {"14", true, file("0000", "3000")}},
        };
        const QString name = WeaponBox(*Form)->currentText();
        const auto it = reached.find(name);
        QVERIFY2(it != reached.end(), qPrintable("the page shows " + name));
        QCOMPARE(Form->General()->Edit1->text(), name);
        QCOMPARE(Form->General()->Edit2->text(), it->second.TargetRange);
        QCOMPARE(Form->Flags()->CheckBox2->isChecked(), it->second.AimWithArm);
        WeaponPage(*Form)->setCurrentWidget(Form->Flags());
        Form->Flags()->CheckBox1->setChecked(true);
        TFormDriver::OpenList(WeaponBox(*Form));
        Driver->Save();
        QVERIFY(Driver->Errors.empty());
        QCOMPARE(TFormDriver::Bytes(path), it->second.Ticked);
    }

    // A reload changes a gun-aiming line above the weapon's and the weapon's line; undone,
    // the gun-aiming page comes to the front and the weapon pages must show their line as it
    // is again, or a value typed there next writes the reloaded values back with it.
    void undoOfAReloadShowsBothPagesAnew() {
        const QByteArray gunAim = "% PIKE 0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8\r\n";
        const QByteArray tail = " 12.0 401 -1 2 3 6 20 0.1 0.2 0.3 1 10 1.0 1.0 1 2 3 4 5 6 7 "
                                "11010 0.5 1.0 900 0.1\r\nENDWEAPONDATA\r\n";
        const QString path = Driver->Scratch.filePath("reload.dat");
        const auto write = [&](const QByteArray& Bytes) {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(Bytes);
        };
        write(gunAim + "$ PIKE PROJECTILE 10.0" + tail);
        Driver->Load(path);
        QCOMPARE(Form->General()->Edit2->text(), "10.0");
        write("% PIKE 9.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8\r\n$ PIKE PROJECTILE 99.0" + tail);
        Driver->Questions->DiskAnswers.push_back(TDiskChangeAnswer::Reload);
        Driver->Save();
        QCOMPARE(Form->General()->Edit2->text(), "99.0");

        Form->UndoClick();
        WeaponPage(*Form)->setCurrentWidget(Form->General());
        QCOMPARE(Form->General()->Edit2->text(), "10.0");
        SetEdit(Form->General()->Edit3, "5.0");
        TFormDriver::OpenList(WeaponBox(*Form));
        Driver->Questions->DiskAnswers.push_back(TDiskChangeAnswer::Overwrite);
        Driver->Save();
        QVERIFY(Driver->Errors.empty());
        QCOMPARE(TFormDriver::Bytes(path),
                 gunAim + "$ PIKE PROJECTILE 10.0 5.0 401 -1 2 3 6 20 0.1 0.2 0.3 1 10 1.0 1.0 1 "
                          "2 3 4 5 6 7 11010 0.5 1.0 900 0.1\r\nENDWEAPONDATA\r\n");
    }

    void loadStartsANewHistory() {
        const QString path = Driver->CopyFixture("history.dat");
        Driver->Load(path);
        SetEdit(Form->General()->Edit2, "11.0");
        TFormDriver::OpenList(WeaponBox(*Form));
        Driver->Questions->Answers.push_back(TUnsavedAnswer::Discard);
        Driver->Load(path);
        QCOMPARE(Form->UndoStack()->count(), 0);

        Driver->Press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Form->General()->Edit2->text(), "10.0");
        QVERIFY(!Form->isWindowModified());
    }
};

QTEST_MAIN(UndoRedoTest)
#include "UndoRedoTest.moc"
