/*
 * Follows edits from the moment they are typed until they are saved, discarded or kept, watching
 * the asterisk in the caption and the question asked before work would be lost. LoadAndEdit leaves
 * one committed change and one still on the page, so a save has to pick up both. Trigger then
 * closes the window or loads another file. Answers are queued in the driver before the action that
 * needs them, and its counters tell afterwards how often a question or dialog came up.
 */
#include "FormDriver.h"

#include <QCheckBox>
#include <QTabWidget>
#include <QUndoStack>

namespace {
const QString kClean = QStringLiteral("Korvane Weapon Editor");
const QString kModified = QStringLiteral("Korvane Weapon Editor*");
} // namespace

class UnsavedChangesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TFormDriver> Driver;
    // Points into the form that Driver owns, so it is good only from init to the next cleanup.
    TVoVodariZoForm* Form{};
    QString Loaded;

    // history.dat loaded, PIKE renamed LANCE and committed, its target range typed over
    // and left on the page: saved, the file becomes history-renamed.expected.
    void LoadAndEdit() {
        // This load uses the open dialog once, so tests that start here count from OpenAsked 1,
        // not 0.
        Loaded = Driver->CopyFixture("history.dat");
        Driver->Load(Loaded);
        SetEdit(Form->General()->Edit1, "LANCE");
        TFormDriver::OpenList(WeaponBox(*Form));
        // Left uncommitted on purpose: no list is opened after it, so only a save that also takes
        // what is on the page gives history-renamed.expected.
        SetEdit(Form->General()->Edit2, "11.0");
        QVERIFY(Form->HasUnsavedChanges());
    }
    // What the user asked for happens: close, or load Other by the button or by a drop.
    void Trigger(const QString& How, const QString& Other) {
        // The result of close() is not checked here, because a cancelled question rightly refuses
        // it. The callers look at the window instead.
        if (How == "exit")
            QTest::mouseClick(ExitButton(*Form), Qt::LeftButton);
        else if (How == "close")
            Form->close();
        else if (How == "load")
            Driver->Load(Other);
        else
            QVERIFY(Driver->Drop({QUrl::fromLocalFile(Other)}));
    }

private slots:
    // A new driver for each data row starts the error list and the counts of questions and dialogs
    // afresh, which lets the tests compare them with exact numbers.
    void init() {
        Driver = std::make_unique<TFormDriver>();
        Form = Driver->Form.get();
    }
    void cleanup() { Driver.reset(); }

    void captionMarksUnsavedChanges() {
        QCOMPARE(Driver->Caption(), kClean);
        Driver->Load(Driver->CopyFixture("history.dat"));
        QCOMPARE(Driver->Caption(), kClean);

        SetEdit(Form->General()->Edit2, "11.0");
        QCOMPARE(Driver->Caption(), kModified);
        // The mark compares values rather than noting that a key was pressed: 10.0 to 11.0 and
        // back to 10.0 is no change, and neither is a box ticked twice.
        SetEdit(Form->General()->Edit2, "10.0"); // typed back: nothing to save
        QCOMPARE(Driver->Caption(), kClean);
        Form->Flags()->CheckBox3->click();
        QCOMPARE(Driver->Caption(), kModified);
        Form->Flags()->CheckBox3->click();
        QCOMPARE(Driver->Caption(), kClean);

        SetEdit(Form->General()->Edit2, "11.0");
        TFormDriver::OpenList(WeaponBox(*Form));
        QCOMPARE(Driver->Caption(), kModified);
        // The save falls after the first committed step. From here on the clean state is one step
        // into the history, not its start.
        Driver->Save();
        QCOMPARE(Driver->Caption(), kClean);

        TFormDriver::Pick(WeaponBox(*Form), 1);
        SetEdit(Form->General()->Edit2, "21.0");
        TFormDriver::Pick(WeaponBox(*Form), 0); // commits
        QCOMPARE(Driver->Caption(), kModified);
        Form->UndoClick();
        QCOMPARE(Driver->Caption(), kClean); // back where the save left it
        Form->RedoClick();
        QCOMPARE(Driver->Caption(), kModified);
        // Two undos from step 2 pass the saved step 1 and reach step 0, the file as loaded. That
        // differs from what is on disk, so the mark returns, and one redo to step 1 clears it.
        Form->UndoClick();
        Form->UndoClick(); // past the save
        QCOMPARE(Driver->Caption(), kModified);
        Form->RedoClick();
        QCOMPARE(Driver->Caption(), kClean);

        WeaponPage(*Form)->setCurrentWidget(Form->GunAiming());
        SetEdit(Form->GunAiming()->Edit27, "0.9");
        QCOMPARE(Driver->Caption(), kModified);
        // Bringing another tab to the front neither commits nor drops the typed 0.9. The mark has
        // to stay until the save collects it.
        WeaponPage(*Form)->setCurrentWidget(Form->General()); // still only on its page
        QCOMPARE(Driver->Caption(), kModified);
        Driver->Save();
        QCOMPARE(Driver->Caption(), kClean);
        QCOMPARE(Driver->Questions->Asked, 0);
    }

    // Save As writes a copy and leaves the loaded file without the changes: they are still
    // unsaved, and closing asks about them.
    void aCopySavedElsewhereLeavesTheChangesUnsaved() {
        LoadAndEdit();
        // Shortcuts reach only an active window, so the key presses below depend on this.
        QVERIFY(Driver->Activate());
        const QString copy = Driver->Scratch.filePath("copy.dat");
        Driver->Dialogs->SaveAnswers.push_back(copy);
        Driver->Press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Driver->Dialogs->SaveAsked, 1);
        // The copy holds both the rename and the target range that was still on the page, while
        // the loaded file keeps its old bytes.
        QCOMPARE(TFormDriver::Bytes(copy),
                 TFormDriver::Bytes(DataPath("history-renamed.expected")));
        QCOMPARE(TFormDriver::Bytes(Loaded), TFormDriver::Bytes(DataPath("history.dat")));
        QCOMPARE(Driver->Caption(), kModified);
        QVERIFY(Form->HasUnsavedChanges());

        Driver->Questions->Answers.push_back(TUnsavedAnswer::Cancel);
        QVERIFY(!Form->close());
        QCOMPARE(Driver->Questions->Asked, 1);
        // Saved over the loaded file, they are saved.
        Driver->Press(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(TFormDriver::Bytes(Loaded),
                 TFormDriver::Bytes(DataPath("history-renamed.expected")));
        QCOMPARE(Driver->Caption(), kClean);
        QVERIFY(Form->close());
        // Still 1: the second close found nothing unsaved and did not ask again.
        QCOMPARE(Driver->Questions->Asked, 1);
    }

    void questionAnswered_data() {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<TUnsavedAnswer>("answer");
        // Four ways to leave the document times three answers make twelve rows, each checked by
        // the same code below.
        for (const char* trigger : {"exit", "close", "load", "drop"}) {
            QTest::addRow("%s, save", trigger) << trigger << TUnsavedAnswer::Save;
            QTest::addRow("%s, discard", trigger) << trigger << TUnsavedAnswer::Discard;
            QTest::addRow("%s, cancel", trigger) << trigger << TUnsavedAnswer::Cancel;
        }
    }
    void questionAnswered() {
        QFETCH(QString, trigger);
        QFETCH(TUnsavedAnswer, answer);
        LoadAndEdit();
        const QString other = Driver->CopyFixture("weapons.dat");
        Driver->Questions->Answers.push_back(answer);

        Trigger(trigger, other);

        QCOMPARE(Driver->Questions->Asked, 1);
        QVERIFY(Driver->Errors.empty());
        const bool saved = answer == TUnsavedAnswer::Save;
        // Only Save touches the loaded file. Discard and Cancel both leave it byte for byte as
        // history.dat.
        QCOMPARE(TFormDriver::Bytes(Loaded),
                 TFormDriver::Bytes(DataPath(saved ? "history-renamed.expected" : "history.dat")));
        const bool goOn = answer != TUnsavedAnswer::Cancel;
        const bool closing = trigger == "exit" || trigger == "close";
        QCOMPARE(Form->isVisible(), !(closing && goOn));
        // LoadAndEdit accounts for the first dialog. A second appears only for "load" when the
        // user goes on, so the question comes before the dialog and Cancel never reaches it. A
        // drop brings its own path and needs no dialog.
        QCOMPARE(Driver->Dialogs->OpenAsked, trigger == "load" && goOn ? 2 : 1);
        if (!goOn) {
            // Cancel changes nothing: the edit still waits on the page.
            QCOMPARE(Form->CurrentFileName(), Loaded);
            QCOMPARE(Form->General()->Edit1->text(), "LANCE");
            QCOMPARE(Form->General()->Edit2->text(), "11.0");
            QCOMPARE(Driver->Caption(), kModified);
        } else if (!closing) {
            QCOMPARE(Form->CurrentFileName(), other);
            QCOMPARE(Form->General()->Edit1->text(), "CUDGEL");
            QCOMPARE(Driver->Caption(), kClean);
        }
    }

    // A save that cannot write keeps the window and the document as they were.
    void failedSaveKeepsTheWork_data() {
        QTest::addColumn<QString>("trigger");
        QTest::newRow("exit") << "exit";
        QTest::newRow("close") << "close";
        QTest::newRow("load") << "load";
    }
    void failedSaveKeepsTheWork() {
        QFETCH(QString, trigger);
        LoadAndEdit();
        const QString other = Driver->CopyFixture("weapons.dat");
        // A folder under the file's own name makes the write fail without depending on file
        // permissions, which some accounts are not held to.
        QVERIFY(QFile::remove(Loaded));
        QVERIFY(Driver->Scratch.mkdir("history.dat"));
        Driver->Questions->Answers.push_back(TUnsavedAnswer::Save);

        Trigger(trigger, other);

        QCOMPARE(Driver->Errors.size(), std::size_t{1});
        QCOMPARE(Driver->Errors[0].Message, "Cannot create file \"" +
                                                QDir::toNativeSeparators(Loaded) +
                                                "\". Is a directory.");
        QVERIFY(Form->isVisible());
        // No second dialog: a failed save stops the load just as Cancel does, and the window stays
        // open for "exit" and "close".
        QCOMPARE(Driver->Dialogs->OpenAsked, 1);
        QCOMPARE(Form->CurrentFileName(), Loaded);
        QCOMPARE(Form->General()->Edit1->text(), "LANCE");
        QCOMPARE(Driver->Caption(), kModified);
    }

    // With nothing unsaved nobody is asked: looking around and saving leave nothing behind.
    void nothingUnsavedAsksNothing() {
        const QString other = Driver->CopyFixture("weapons.dat");
        Driver->Load(other);
        QCOMPARE(Driver->Questions->Asked, 0);
        Loaded = Driver->CopyFixture("history.dat");
        Driver->Load(Loaded);
        // Moving through the list commits the shown entry each time. With nothing typed, such a
        // commit must not count as a change.
        for (int i = 0; i < WeaponBox(*Form)->count(); ++i)
            TFormDriver::Pick(WeaponBox(*Form), i);
        WeaponPage(*Form)->setCurrentWidget(Form->GunAiming());
        TFormDriver::Pick(Form->GunAiming()->GunAimBox, 1);
        TFormDriver::OpenList(Form->GunAiming()->GunAimBox);
        // The one real edit is saved before the third load, so that load has nothing to ask about
        // either.
        SetEdit(Form->GunAiming()->Edit26, "9.9");
        Driver->Save();
        Driver->Load(Loaded);
        QCOMPARE(Driver->Dialogs->OpenAsked, 3);
        QCOMPARE(Form->General()->Edit1->text(), "PIKE");

        QTest::mouseClick(ExitButton(*Form), Qt::LeftButton);
        QCOMPARE(Driver->Questions->Asked, 0);
        QVERIFY(!Form->isVisible());
    }

    void dropTakesOneLocalFile_data() {
        QTest::addColumn<QList<QUrl>>("files");
        QTest::addColumn<bool>("loads");
        QTest::newRow("one file") << QList<QUrl>{QUrl::fromLocalFile("weapons.dat")} << true;
        QTest::newRow("two files")
            << QList<QUrl>{QUrl::fromLocalFile("weapons.dat"), QUrl::fromLocalFile("history.dat")}
            << false;
        QTest::newRow("not a local file")
            << QList<QUrl>{QUrl("https://example.invalid/weapons.dat")} << false;
    }
    void dropTakesOneLocalFile() {
        QFETCH(QList<QUrl>, files);
        QFETCH(bool, loads);
        Driver->CopyFixture("weapons.dat");
        Driver->CopyFixture("history.dat");
        // The rows are built before the scratch folder exists and hold bare names. Here they
        // become full paths to files that are there, so the two-file row is refused for its number
        // and not for a missing file. The web address is left alone.
        for (QUrl& file : files)
            if (file.isLocalFile())
                file = QUrl::fromLocalFile(Driver->Scratch.filePath(file.toLocalFile()));

        QCOMPARE(Driver->Drop(files), loads);

        // A refused drop is silent: no error, no file name and no status text.
        QVERIFY(Driver->Errors.empty());
        QCOMPARE(Form->CurrentFileName(),
                 loads ? Driver->Scratch.filePath("weapons.dat") : QString());
        QCOMPARE(Driver->Status(),
                 loads ? "Loading " + Form->CurrentFileName() + " .. done" : QString());
    }
};

QTEST_MAIN(UnsavedChangesTest)
#include "UnsavedChangesTest.moc"
