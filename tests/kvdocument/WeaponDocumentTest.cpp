#include "WeaponDocument.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <deque>
#include <memory>

Q_DECLARE_METATYPE(TDiskChangeAnswer)

namespace {
const QByteArray kOurs = "# ours\r\n$ AXE MELEE 1 2 3\r\nENDWEAPONDATA\r\n";
const QByteArray kTheirs =
    "# theirs\r\n$ AXE MELEE 1 2 3\r\n$ BOW MELEE 4 5 6\r\nENDWEAPONDATA\r\n";
// kOurs with line 1 edited as the tests edit it.
const QByteArray kEdited = "# ours\r\n$ AXE MELEE 9 2 3\r\nENDWEAPONDATA\r\n";
const std::string kEditedLine = "$ AXE MELEE 9 2 3";
// kTheirs with that edit: both sides' changes.
const QByteArray kMerged =
    "# theirs\r\n$ AXE MELEE 9 2 3\r\n$ BOW MELEE 4 5 6\r\nENDWEAPONDATA\r\n";

QByteArray Bytes(const QString& Path) {
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

void Write(const QString& Path, const QByteArray& Bytes) {
    QFile file(Path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(Bytes), Bytes.size());
}
} // namespace

class WeaponDocumentTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> Dir;
    std::unique_ptr<TWeaponDocument> Document;
    QString Path;
    std::deque<TDiskChangeAnswer> Answers;
    int Asked = 0;

    void Edit() {
        QVERIFY(Document->Change([](TEditSession& S) { return S.Replace(1, kEditedLine); }));
    }

private slots:
    void init() {
        Dir = std::make_unique<QTemporaryDir>();
        Path = Dir->filePath(QStringLiteral("weapon.dat"));
        Write(Path, kOurs);
        Document = std::make_unique<TWeaponDocument>();
        Answers.clear();
        Asked = 0;
        Document->SetDiskQuestion([this] {
            ++Asked;
            if (Answers.empty())
                return TDiskChangeAnswer::Cancel;
            const TDiskChangeAnswer answer = Answers.front();
            Answers.pop_front();
            return answer;
        });
        Document->Load(Path);
    }
    void cleanup() {
        Document.reset();
        Dir.reset();
    }

    // The history is the undo stack: each step one command, its clean index the session's.
    void theUndoStackIsTheHistory() {
        QSignalSpy changed(Document.get(), &TWeaponDocument::LinesChanged);
        QSignalSpy moved(Document.get(), &TWeaponDocument::HistoryMoved);
        QSignalSpy clean(Document.get(), &TWeaponDocument::CleanChanged);
        Edit();
        QCOMPARE(Document->UndoStack()->count(), 1);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.takeFirst().at(0).value<std::vector<int>>(), std::vector<int>{1});
        QCOMPARE(clean.takeFirst().at(0).toBool(), false);
        QVERIFY(!Document->IsClean());
        Document->UndoStack()->undo();
        QCOMPARE(Document->Lines().Get(1), std::string("$ AXE MELEE 1 2 3"));
        QVERIFY(Document->IsClean());
        QCOMPARE(moved.takeFirst().at(0).toInt(), 1);
        Document->Redo();
        QCOMPARE(Document->Lines().Get(1), kEditedLine);
        QVERIFY(Document->Save());
        QVERIFY(Document->UndoStack()->isClean());
        QCOMPARE(Bytes(Path), kEdited);
        // A step after an undo past the clean point leaves no clean point, in both.
        Document->Undo();
        QVERIFY(Document->Change([](TEditSession& S) { return S.Replace(0, "# other"); }));
        QVERIFY(!Document->IsClean());
        QVERIFY(!Document->UndoStack()->isClean());
        QCOMPARE(Document->UndoStack()->count(), 1);
    }

    // Every save over the named file that another program changed asks first.
    void aSaveOverAChangedFileAsks_data() {
        QTest::addColumn<int>("how"); // 0 Save, 1 SaveAs, 2 SaveCopy onto the named file
        QTest::addColumn<TDiskChangeAnswer>("answer");
        for (int how : {0, 1, 2}) {
            QTest::addRow("%d overwrite", how) << how << TDiskChangeAnswer::Overwrite;
            QTest::addRow("%d cancel", how) << how << TDiskChangeAnswer::Cancel;
        }
    }
    void aSaveOverAChangedFileAsks() {
        QFETCH(int, how);
        QFETCH(TDiskChangeAnswer, answer);
        Edit();
        Write(Path, kTheirs);
        Answers.push_back(answer);
        int commits = 0;
        const auto commit = [&] { ++commits; };
        const bool saved = how == 0   ? Document->Save(commit)
                           : how == 1 ? Document->SaveAs(Path, commit)
                                      : Document->SaveCopy(Path, commit);
        QCOMPARE(Asked, 1);
        const bool overwrite = answer == TDiskChangeAnswer::Overwrite;
        QCOMPARE(saved, overwrite);
        QCOMPARE(commits, overwrite ? 1 : 0);
        QCOMPARE(Bytes(Path), overwrite ? kEdited : kTheirs);
        QCOMPARE(Document->IsClean(), overwrite);
        // Once overwritten the file is ours again.
        if (overwrite) {
            QVERIFY(Document->Save());
            QCOMPARE(Asked, 1);
        }
    }

    // Another program saves after the check, while the view commits its edits or just
    // before the write: the core refuses, and the question comes again.
    void aChangeJustBeforeTheWriteIsCaught_data() {
        QTest::addColumn<bool>("inCommit"); // else just before the write
        QTest::addColumn<TDiskChangeAnswer>("answer");
        QTest::newRow("commit, cancel") << true << TDiskChangeAnswer::Cancel;
        QTest::newRow("commit, overwrite") << true << TDiskChangeAnswer::Overwrite;
        QTest::newRow("write, cancel") << false << TDiskChangeAnswer::Cancel;
        QTest::newRow("write, overwrite") << false << TDiskChangeAnswer::Overwrite;
    }
    void aChangeJustBeforeTheWriteIsCaught() {
        QFETCH(bool, inCommit);
        QFETCH(TDiskChangeAnswer, answer);
        Edit();
        bool once = false;
        const auto otherProgram = [&] {
            if (!once)
                Write(Path, kTheirs);
            once = true;
        };
        QMetaObject::Connection hook;
        if (!inCommit)
            hook = connect(Document.get(), &TWeaponDocument::AboutToWrite, otherProgram);
        Answers.push_back(answer);
        const bool saved = Document->Save([&] {
            if (inCommit)
                otherProgram();
        });
        disconnect(hook);
        QCOMPARE(Asked, 1);
        QCOMPARE(saved, answer == TDiskChangeAnswer::Overwrite);
        QCOMPARE(Bytes(Path), saved ? kEdited : kTheirs);
        QCOMPARE(Document->IsClean(), saved);
    }

    // Reload merges the file on disk with the edits as one step: the other program's
    // changes (a comment, an entry added) and the edit are both kept, unsaved. Undone, the
    // edits lack the file's changes: a save asks again, and the file keeps them when the
    // user cancels. Redone, the save writes the merge without a question.
    void reloadMergesAndItsUndoAsksAgain() {
        Edit();
        Write(Path, kTheirs);
        QSignalSpy reloaded(Document.get(), &TWeaponDocument::Reloaded);
        QSignalSpy restructured(Document.get(), &TWeaponDocument::Restructured);
        Answers.push_back(TDiskChangeAnswer::Reload);
        int commits = 0;
        QVERIFY(!Document->Save([&] { ++commits; }));
        QCOMPARE(commits, 1);
        QCOMPARE(reloaded.size(), 1);
        QCOMPARE(restructured.size(), 1);
        QCOMPARE(QByteArray::fromStdString(Document->Lines().Text()), kMerged);
        QVERIFY(!Document->IsClean());
        QCOMPARE(Document->UndoStack()->count(), 2);
        QVERIFY(!Document->ChangedOnDisk());

        QSignalSpy disk(Document.get(), &TWeaponDocument::DiskChanged);
        Document->Undo();
        QCOMPARE(QByteArray::fromStdString(Document->Lines().Text()), kEdited);
        QVERIFY(!Document->IsClean());
        QVERIFY(Document->ChangedOnDisk());
        QCOMPARE(disk.size(), 1);
        QVERIFY(!Document->Save()); // asked, cancelled
        QCOMPARE(Asked, 2);
        QCOMPARE(Bytes(Path), kTheirs);

        Document->Redo();
        QCOMPARE(QByteArray::fromStdString(Document->Lines().Text()), kMerged);
        QVERIFY(!Document->ChangedOnDisk());
        QVERIFY(Document->Save());
        QCOMPARE(Asked, 2);
        QCOMPARE(Bytes(Path), kMerged);
        QVERIFY(Document->IsClean());
    }

    // Undone, and a new edit made in the reload's place, the history can no longer reach
    // the reload: the file's changes are still missing, and a save still asks; an Overwrite
    // makes the file ours again.
    void anEditAfterAnUndoneReloadStillAsks() {
        Edit();
        Write(Path, kTheirs);
        QVERIFY(Document->Reload());
        Document->Undo();
        QVERIFY(Document->Change([](TEditSession& S) { return S.Replace(0, "# mine"); }));
        QVERIFY(!Document->CanRedo());
        QVERIFY(Document->ChangedOnDisk());
        Answers.push_back(TDiskChangeAnswer::Overwrite);
        QVERIFY(Document->Save());
        QCOMPARE(Asked, 1);
        QCOMPARE(Bytes(Path), "# mine\r\n$ AXE MELEE 9 2 3\r\nENDWEAPONDATA\r\n");
        QVERIFY(!Document->ChangedOnDisk());
        QVERIFY(Document->IsClean());
    }

    // Without edits, a reload shows the file as it is on disk, clean; the step before it
    // is not what the file holds.
    void aReloadWithoutEditsIsClean() {
        Write(Path, kTheirs);
        QVERIFY(Document->Reload());
        QCOMPARE(QByteArray::fromStdString(Document->Lines().Text()), kTheirs);
        QVERIFY(Document->IsClean());
        Document->Undo();
        QVERIFY(!Document->IsClean());
        QVERIFY(Document->ChangedOnDisk());
    }

    // A field both sides changed is settled by the settler: the value it chose, or, with
    // no settler or one that cancels, no reload at all.
    void aConflictIsSettledOrTheReloadCancelled_data() {
        QTest::addColumn<int>("settler"); // 0 none, 1 cancels, 2 takes the disk's value
        QTest::addRow("no settler") << 0;
        QTest::addRow("cancelled") << 1;
        QTest::addRow("theirs taken") << 2;
    }
    void aConflictIsSettledOrTheReloadCancelled() {
        QFETCH(int, settler);
        Edit();
        Write(Path, "# ours\r\n$ AXE MELEE 7 2 3\r\nENDWEAPONDATA\r\n");
        std::size_t conflicts = 0;
        if (settler > 0)
            Document->SetMergeSettler([&](TMergeResult& Merge) {
                conflicts = Merge.ConflictCount();
                if (settler == 1)
                    return false;
                for (std::size_t chunk = 0; chunk < Merge.Chunks().size(); ++chunk)
                    if (Merge.Chunks()[chunk].IsConflict())
                        Merge.SettleField(chunk, 0, "7");
                return true;
            });
        const int steps = Document->UndoStack()->count();
        QCOMPARE(Document->Reload(), settler == 2);
        QCOMPARE(conflicts, settler > 0 ? 1u : 0u);
        if (settler == 2) {
            QCOMPARE(QByteArray::fromStdString(Document->Lines().Text()),
                     "# ours\r\n$ AXE MELEE 7 2 3\r\nENDWEAPONDATA\r\n");
            QVERIFY(Document->IsClean());
            QVERIFY(!Document->ChangedOnDisk());
        } else {
            QCOMPARE(QByteArray::fromStdString(Document->Lines().Text()), kEdited);
            QCOMPARE(Document->UndoStack()->count(), steps);
            QVERIFY(Document->ChangedOnDisk());
        }
    }

    // A reload that finds the file as it is here makes no step.
    void reloadOfAnUnchangedFileMakesNoStep() {
        Document->Reload();
        QCOMPARE(Document->UndoStack()->count(), 0);
        QVERIFY(Document->IsClean());
    }

    // Save As names the new file; a copy leaves the document naming its own, which lacks the
    // changes: they stay unsaved.
    void saveAsNamesTheFileACopyDoesNot() {
        Edit();
        QSignalSpy path(Document.get(), &TWeaponDocument::PathChanged);
        QSignalSpy clean(Document.get(), &TWeaponDocument::CleanChanged);
        const QString copy = Dir->filePath(QStringLiteral("copy.dat"));
        QVERIFY(Document->SaveCopy(copy));
        QCOMPARE(Document->Path(), Path);
        QCOMPARE(Bytes(copy), kEdited);
        QCOMPARE(Bytes(Path), kOurs);
        QVERIFY(!Document->IsClean());
        QCOMPARE(clean.size(), 0);
        const QString other = Dir->filePath(QStringLiteral("other.dat"));
        QVERIFY(Document->SaveAs(other));
        QCOMPARE(Document->Path(), other);
        QCOMPARE(path.size(), 1);
        QVERIFY(Document->IsClean());
        // The other program changes the old file: no question, it is not ours any more.
        Write(Path, kTheirs);
        QVERIFY(Document->Change([](TEditSession& S) { return S.Replace(0, "# again"); }));
        QVERIFY(Document->Save());
        QCOMPARE(Asked, 0);
        QCOMPARE(Bytes(Path), kTheirs);
    }

    // The watch tells of another program's change, not of the document's own save.
    void theWatchTellsOfOtherPrograms() {
        QSignalSpy disk(Document.get(), &TWeaponDocument::DiskChanged);
        Edit();
        QVERIFY(Document->Save());
        QTest::qWait(200);
        QCOMPARE(disk.size(), 0);
        Write(Path, kTheirs);
        QTRY_VERIFY(disk.size() > 0);
    }

    // A failed read changes nothing.
    void aFailedLoadKeepsTheDocument() {
        Edit();
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 Document->Load(Dir->filePath(QStringLiteral("missing.dat"))));
        QCOMPARE(Document->Path(), Path);
        QCOMPARE(Document->Lines().Get(1), kEditedLine);
        QCOMPARE(Document->UndoStack()->count(), 1);
    }
};

QTEST_GUILESS_MAIN(WeaponDocumentTest)
#include "WeaponDocumentTest.moc"
