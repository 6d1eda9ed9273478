#include "FormDriver.h"

#include <QUndoStack>

#include <filesystem>
#include <system_error>

Q_DECLARE_METATYPE(TDiskChangeAnswer)

namespace {
const QString kChanged = QStringLiteral("The file has changed on disk since it was loaded.");
} // namespace

// Another program changes the loaded file while the window has it open.
class DiskChangeTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TFormDriver> Driver;
    TVoVodariZoForm* Form{};
    QString Loaded;
    QByteArray Other;

    // history.dat loaded, PIKE renamed LANCE and committed, its target range typed over
    // and left on the page: saved, the file becomes history-renamed.expected.
    void LoadAndEdit() {
        Loaded = Driver->CopyFixture("history.dat");
        Driver->Load(Loaded);
        SetEdit(Form->General()->Edit1, "LANCE");
        TFormDriver::OpenList(WeaponBox(*Form));
        SetEdit(Form->General()->Edit2, "11.0");
        QVERIFY(Form->HasUnsavedChanges());
    }
    // The other program writes weapons.dat's bytes over the loaded file.
    void ChangeOnDisk() {
        Other = TFormDriver::Bytes(DataPath("weapons.dat"));
        QFile file(Loaded);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(Other), Other.size());
    }

private slots:
    void init() {
        Driver = std::make_unique<TFormDriver>();
        Form = Driver->Form.get();
    }
    void cleanup() { Driver.reset(); }

    void saveAsksFirst_data() {
        QTest::addColumn<TDiskChangeAnswer>("answer");
        QTest::addColumn<bool>("viaSaveAs"); // the loaded file picked in the Save As dialog
        for (const bool saveAs : {false, true}) {
            const char* how = saveAs ? "save as" : "save";
            QTest::addRow("%s, overwrite", how) << TDiskChangeAnswer::Overwrite << saveAs;
            QTest::addRow("%s, reload", how) << TDiskChangeAnswer::Reload << saveAs;
            QTest::addRow("%s, cancel", how) << TDiskChangeAnswer::Cancel << saveAs;
        }
    }
    void saveAsksFirst() {
        QFETCH(TDiskChangeAnswer, answer);
        QFETCH(bool, viaSaveAs);
        LoadAndEdit();
        ChangeOnDisk();
        Driver->Questions->DiskAnswers.push_back(answer);

        if (viaSaveAs)
            Driver->SaveAs(Loaded);
        else
            Driver->Save();

        QCOMPARE(Driver->Questions->DiskAsked, 1);
        QCOMPARE(Driver->Questions->Asked, 0);
        QVERIFY(Driver->Errors.empty());
        QCOMPARE(Form->CurrentFileName(), Loaded);
        switch (answer) {
        case TDiskChangeAnswer::Overwrite:
            QCOMPARE(TFormDriver::Bytes(Loaded),
                     TFormDriver::Bytes(DataPath("history-renamed.expected")));
            QCOMPARE(Driver->Status(), "Saved .. " + QDir::toNativeSeparators(Loaded));
            QVERIFY(!Form->HasUnsavedChanges());
            break;
        case TDiskChangeAnswer::Reload:
            // Both files' changes conflict (the reload tests merge them): with the conflicts
            // dialog cancelled, nothing is written and nothing dropped, and the next save
            // asks again.
            QCOMPARE(Driver->Questions->ReloadConflicts.size(), 1u);
            QCOMPARE(TFormDriver::Bytes(Loaded), Other);
            QCOMPARE(Form->General()->Edit1->text(), "LANCE");
            QCOMPARE(Form->General()->Edit2->text(), "11.0");
            QVERIFY(Form->HasUnsavedChanges());
            Driver->Save();
            QCOMPARE(Driver->Questions->DiskAsked, 2);
            QCOMPARE(TFormDriver::Bytes(Loaded), Other);
            break;
        case TDiskChangeAnswer::Cancel:
            // Nothing written, nothing dropped: the committed rename and the edit on the page.
            QCOMPARE(TFormDriver::Bytes(Loaded), Other);
            QCOMPARE(Form->General()->Edit1->text(), "LANCE");
            QCOMPARE(Form->General()->Edit2->text(), "11.0");
            QVERIFY(Form->HasUnsavedChanges());
            QCOMPARE(Form->UndoStack()->count(), 1);
            QVERIFY(!Driver->Status().startsWith("Saved"));
            break;
        }
    }

    // Another program saves after the check, while the pages are put in the lines: the
    // save does not write over it, it asks.
    void aChangeWhileThePagesCommitIsCaught_data() {
        QTest::addColumn<TDiskChangeAnswer>("answer");
        QTest::addColumn<bool>("viaSaveAs");
        for (const bool saveAs : {false, true}) {
            const char* how = saveAs ? "save as" : "save";
            QTest::addRow("%s, overwrite", how) << TDiskChangeAnswer::Overwrite << saveAs;
            QTest::addRow("%s, cancel", how) << TDiskChangeAnswer::Cancel << saveAs;
        }
    }
    void aChangeWhileThePagesCommitIsCaught() {
        QFETCH(TDiskChangeAnswer, answer);
        QFETCH(bool, viaSaveAs);
        Loaded = Driver->CopyFixture("history.dat");
        Driver->Load(Loaded);
        SetEdit(Form->General()->Edit1, "LANCE"); // left on the page: the save commits it
        bool changed = false;
        const auto hook = connect(Form->UndoStack(), &QUndoStack::indexChanged, this, [&] {
            if (!changed)
                ChangeOnDisk();
            changed = true;
        });
        Driver->Questions->DiskAnswers.push_back(answer);
        if (viaSaveAs)
            Driver->SaveAs(Loaded);
        else
            Driver->Save();
        disconnect(hook);
        QVERIFY(changed);
        QCOMPARE(Driver->Questions->DiskAsked, 1);
        if (answer == TDiskChangeAnswer::Overwrite) {
            QVERIFY(TFormDriver::Bytes(Loaded).contains("LANCE"));
            QVERIFY(!Form->HasUnsavedChanges());
        } else {
            QCOMPARE(TFormDriver::Bytes(Loaded), Other);
            QVERIFY(Form->HasUnsavedChanges());
            QVERIFY(!Driver->Status().startsWith("Saved"));
        }
    }

    // Once the user has overwritten it, the file is ours again: the next save asks nothing.
    void overwrittenFileIsOursAgain() {
        LoadAndEdit();
        ChangeOnDisk();
        Driver->Questions->DiskAnswers.push_back(TDiskChangeAnswer::Overwrite);
        Driver->Save();
        SetEdit(Form->General()->Edit2, "12.0");
        Driver->Save();
        QCOMPARE(Driver->Questions->DiskAsked, 1);
        QVERIFY(TFormDriver::Bytes(Loaded).contains(" 12.0 "));
    }

    // Saves that write over nothing of another program's ask nothing: the file untouched
    // since the load, written again with the same bytes, or a save to another file.
    void noQuestionWithoutAChange() {
        LoadAndEdit();
        Driver->Save();
        QCOMPARE(Driver->Questions->DiskAsked, 0);
        const QByteArray saved = TFormDriver::Bytes(Loaded);
        QFile::remove(Loaded);
        QFile file(Loaded);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(saved);
        file.close();
        SetEdit(Form->General()->Edit2, "12.0");
        Driver->Save();
        QCOMPARE(Driver->Questions->DiskAsked, 0);

        ChangeOnDisk();
        Driver->SaveAs(Driver->Scratch.filePath("copy.dat"));
        QCOMPARE(Driver->Questions->DiskAsked, 0);
        QCOMPARE(TFormDriver::Bytes(Loaded), Other);
    }

    // While the window sits idle, the change shows in the status bar.
    void idleWindowShowsTheChange() {
        Loaded = Driver->CopyFixture("history.dat");
        Driver->Load(Loaded);
        QCOMPARE(Driver->Status(), "Loading " + QDir::toNativeSeparators(Loaded) + " .. done");
        ChangeOnDisk();
        QTRY_COMPARE(Driver->Status(), kChanged);
    }

    // A program that saves by putting a new file in place is noticed too, and again later.
    void replacedFileIsNoticed() {
        Loaded = Driver->CopyFixture("history.dat");
        Driver->Load(Loaded);
        // Written now, as a saving program writes it: a copy would keep the fixture's time,
        // by which alone Windows tells a replaced file from the one it replaced.
        const QString replacement = Driver->Scratch.filePath("replacement.dat");
        QFile written(replacement);
        QVERIFY(written.open(QIODevice::WriteOnly));
        written.write(TFormDriver::Bytes(DataPath("weapons.dat")));
        written.close();
        // std::filesystem replaces the file on Windows too, as such programs do.
        std::error_code failed;
        std::filesystem::rename(replacement.toStdU16String(), Loaded.toStdU16String(), failed);
        QVERIFY2(!failed, failed.message().c_str());
        QTRY_COMPARE(Driver->Status(), kChanged);
        StatusBar(*Form)->clearMessage();
        QFile file(Loaded);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Append));
        file.write("# more\r\n");
        file.close();
        QTRY_COMPARE(Driver->Status(), kChanged);
    }

    // The window's own save is no change by another program.
    void ownSaveIsNotReported() {
        LoadAndEdit();
        Driver->Save();
        QTest::qWait(200);
        QCOMPARE(Driver->Status(), "Saved .. " + QDir::toNativeSeparators(Loaded));
    }
};

QTEST_MAIN(DiskChangeTest)
#include "DiskChangeTest.moc"
