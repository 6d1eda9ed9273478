// Opening what is no weapon file, and saving what was not changed.
#include "TableTestSupport.h"
#include "TableWindow.h"

#include <QCursor>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {
// WeaponFixture looks in the kvweapon folder, while TestFile looks in kvtable, so a row's helper
// must match the folder its fixture is in.
QString WeaponFixture(const QString& Name) {
    return QStringLiteral(KV_TEST_DATA_DIR "/kvweapon/") + Name;
}
} // namespace

// Qt Test runs init and cleanup around each data row, not just each function, so every row gets
// its own window, scratch folder and empty record of questions.
class TTableOpenSaveTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TTableUnderTest> FTable;

    TTableWindow& Window() { return *FTable->Window; }
    QAbstractItemModel& Shown() { return *Window().View(TEntryList::Weapon)->model(); }

    // A copy in the scratch folder of a fixture ("" for an empty file).
    QString Copy(const QString& Fixture) {
        // Opening for writing creates the file, and leaving the scope closes it with no bytes in
        // it. If it cannot be created, the result is an empty path.
        if (Fixture.isEmpty()) {
            const QString path = FTable->Dir.filePath(QStringLiteral("empty.dat"));
            QFile file(path);
            return file.open(QIODevice::WriteOnly) ? path : QString();
        }
        // CopyFileTo makes the copy writable by its owner, so a read-only fixture cannot keep a
        // stray save from showing in the bytes.
        return CopyFileTo(FTable->Dir, Fixture, QFileInfo(Fixture).fileName());
    }

private slots:
    void init() {
        FTable = std::make_unique<TTableUnderTest>();
        // A failure here skips the test function, so a window that never became active is not
        // mistaken for a key that did nothing.
        QVERIFY(FTable->Active());
    }
    // Without this, init would build the next window while the last one still existed, as the old
    // one goes only when the pointer is assigned.
    void cleanup() { FTable.reset(); }

    void aFileWithoutAListIsWarnedAbout_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("warned");
        QTest::newRow("a program") << WeaponFixture("no-list.bin") << true;
        QTest::newRow("an empty file") << "" << true;
        QTest::newRow("entries without the end marker")
            << WeaponFixture("no-end-marker.dat") << true;
        QTest::newRow("a weapon file") << TestFile("table.dat") << false;
    }
    void aFileWithoutAListIsWarnedAbout() {
        QFETCH(QString, fixture);
        QFETCH(bool, warned);
        const QString path = Copy(fixture);
        // A file without a list still opens: OpenFile returns true, and the user gets a warning
        // instead of an error.
        QVERIFY(Window().OpenFile(path));
        QVERIFY(FTable->Questions->Errors.isEmpty());
        QCOMPARE(FTable->Questions->Warnings.size(), warned ? 1 : 0);
        if (warned)
            QVERIFY2(FTable->Questions->Warnings.front().contains(QStringLiteral("no weapon list")),
                     qPrintable(FTable->Questions->Warnings.front()));
        QVERIFY(Window().windowTitle().startsWith(QFileInfo(path).fileName()));
        QCOMPARE(Shown().rowCount() > 0, !warned);
        // The window goes on: the filter takes keys, a weapon file opens after it.
        QTest::keyClicks(Window().FilterBox(), QStringLiteral("i"));
        QVERIFY(Window().OpenFile(TestFile(QStringLiteral("table.dat"))));
        // The fake never clears Warnings, so an unchanged count shows that the second open added
        // none.
        QCOMPARE(FTable->Questions->Warnings.size(), warned ? 1 : 0);
        // Each of the three names holds an i, small or capital, so matching the typed letter
        // without regard to case keeps them all.
        QCOMPARE(Names(Shown()), (QStringList{"pistol", "RIFLE", "SPIKER"}));
    }

    // Reading or comparing a long file takes a while: the window says so while it works,
    // and is itself again after.
    void theWindowShowsItIsBusyWhileItReads_data() {
        QTest::addColumn<bool>("compare");
        QTest::addColumn<QString>("doing");
        QTest::newRow("open") << false << "Reading ";
        QTest::newRow("compare") << true << "Comparing with ";
    }
    void theWindowShowsItIsBusyWhileItReads() {
        QFETCH(bool, compare);
        QFETCH(QString, doing);
        const QString path = TestFile(QStringLiteral("table-theirs.dat"));
        // This first open comes before the connection below, so its reset is not recorded in seen.
        if (compare)
            QVERIFY(Window().OpenFile(TestFile(QStringLiteral("table.dat"))));
        QStringList seen;
        // The signal arrives in the middle of the call under test, the one moment when the busy
        // state can be seen. The load must reset this same model; if it put another in its place,
        // nothing would be recorded.
        connect(&Shown(), &QAbstractItemModel::modelAboutToBeReset, this, [&] {
            const QCursor* cursor = QApplication::overrideCursor();
            seen << (cursor && cursor->shape() == Qt::WaitCursor ? QStringLiteral("waiting")
                                                                 : QStringLiteral("idle"))
                 << Window().statusBar()->currentMessage();
        });
        QVERIFY(compare ? Window().CompareWith(path) : Window().OpenFile(path));
        // Each reset adds two strings, so this also demands exactly one reset: a second would make
        // four.
        QCOMPARE(seen, (QStringList{"waiting", doing + QDir::toNativeSeparators(path)}));
        // Override cursors form a stack, so null means that every one set was also restored.
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(Window().statusBar()->currentMessage(), QString());
    }

    // Each would change if written: line breaks become CR LF, a program's bytes end at its
    // first NUL.
    void ctrlSWithNothingChangedWritesNothing_data() {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("a program") << WeaponFixture("no-list.bin");
        QTest::newRow("a weapon file with LF line breaks") << TestFile("table.dat");
    }
    void ctrlSWithNothingChangedWritesNothing() {
        QFETCH(QString, fixture);
        const QString path = Copy(fixture);
        QVERIFY(Window().OpenFile(path));
        QTest::keyClick(&Window(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(FileBytes(path), FileBytes(fixture));
        // A save that failed would leave the bytes equal too, so the absence of errors has to be
        // checked separately.
        QVERIFY(FTable->Questions->Errors.isEmpty());
        // Changed and changed back is nothing changed too.
        LineList changed = Window().Document().Lines();
        changed.Insert(0, "# added");
        Window().Document().ReplaceAll(changed);
        // This proves that the edit registered; otherwise the undo would have nothing to take back
        // and the second Ctrl+S would only repeat the first.
        QVERIFY(Window().isWindowModified());
        Window().Document().Undo();
        QTest::keyClick(&Window(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(FileBytes(path), FileBytes(fixture));
        // Save As writes a copy whatever it holds.
        FTable->Questions->SavePath = FTable->Dir.filePath(QStringLiteral("copy.dat"));
        QVERIFY(Window().SaveAs());
        // The scratch folder is new for this row, so the file can exist only if SaveAs wrote it.
        QVERIFY(QFile::exists(FTable->Questions->SavePath));
    }

    // The window's own question about a file another program changed says what the editor's
    // says.
    void theDiskQuestionSaysWhatTheEditorSays() {
        QVERIFY(Window().OpenFile(Copy(TestFile("table.dat"))));
        QString text, details;
        // AskDiskChanged blocks until its box is closed, so the answer is queued first, and the
        // box's own event loop runs it.
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            text = box->text();
            details = box->informativeText();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        // This calls the real questions class, not the fake, and Escape must come back as Cancel.
        QCOMPARE(TQtTableQuestions().AskDiskChanged(&Window()), TDiskChangeAnswer::Cancel);
        QCOMPARE(text, QStringLiteral("The file has changed on disk since it was loaded."));
        // The wording is compared with literals, not with the editor's own text, so a change to
        // the message has to be made here too.
        QCOMPARE(details, QStringLiteral("Overwrite writes your version over it. Reload merges the "
                                         "file on disk with your unsaved "
                                         "changes, keeping both (a field changed in both is yours "
                                         "to choose); Undo takes the "
                                         "reload back. Cancel writes nothing."));
    }
};

// The Q_OBJECT class is defined in a .cpp file, so moc's output is included after it, where the
// class is complete.
QTEST_MAIN(TTableOpenSaveTest)
#include "TableOpenSaveTest.moc"
