// The file commands both windows use, with each rule the windows set differently, on a real
// document and file; the questions and dialogs are answered from queues as a user would.
#include "FileCommands.h"
#include "FileQuestions.h"
#include "ScriptedAnswers.h"
#include "WeaponDocument.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QWidget>
#include <QtTest>

#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>

Q_DECLARE_METATYPE(TUnsavedAnswer)

namespace {
const QString kLf = QStringLiteral(KV_TEST_DATA_DIR "/kvfilecommands/two-weapons-lf.dat");
const QString kCrLf = QStringLiteral(KV_TEST_DATA_DIR "/kvfilecommands/two-weapons-crlf.expected");
const std::string kAwl = "$ AWL USE 1 2 3 4 5 6 7 8 9 10 11 1 13 14 15 16 17 18 19 20 21 22 1000";
const std::string kAwlEdited =
    "$ AWL USE 9 2 3 4 5 6 7 8 9 10 11 1 13 14 15 16 17 18 19 20 21 22 1000";
// The fixture with AWL edited, as a save writes it.
const QByteArray kEditedCrLf =
    "# Invented: two weapons, LF line ends\r\n"
    "$ AWL USE 9 2 3 4 5 6 7 8 9 10 11 1 13 14 15 16 17 18 19 20 21 22 1000\r\n"
    "$ BODKIN USE 1 2 3 4 5 6 7 8 9 10 11 2 13 14 15 16 17 18 19 20 21 22 0100\r\n"
    "ENDWEAPONDATA\r\n";

QByteArray Bytes(const QString& Path) {
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}
} // namespace

class FileCommandRulesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> Dir;
    std::unique_ptr<QWidget> Window;
    std::unique_ptr<TWeaponDocument> Document;
    std::unique_ptr<TScriptedQuestions> Questions;
    std::unique_ptr<TScriptedDialogs> Dialogs;
    std::unique_ptr<TFileCommands> Files;
    QString Path;
    // Pending edits the window's views hold: committed as AWL's target range.
    bool Pending = false;
    QList<TFileCommand> Committed;
    QStringList Told;

    void Make(const TFileRules& Rules) {
        Files = std::make_unique<TFileCommands>(*Window, Rules);
        Files->SetDocument(Document.get());
        Files->SetQuestions(Questions.get());
        Files->SetDialogs(Dialogs.get());
        Files->SetStatus([this](const QString& Text) { Told << Text; });
        Files->SetPendingEdits([this] { return Pending; },
                               [this](TFileCommand Command) {
                                   Committed << Command;
                                   if (Pending)
                                       Document->Commit(THistoryStep::OneLine(1, kAwl, kAwlEdited));
                                   Pending = false;
                               });
    }
    void Load() {
        QVERIFY(Files->OpenFile(Path));
        QCOMPARE(Document->Path(), Path);
    }
    // Another program writes the file.
    void WriteOver(const QByteArray& Bytes) const {
        QFile file(Path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(Bytes), Bytes.size());
    }

private slots:
    void init() {
        Dir = std::make_unique<QTemporaryDir>();
        Window = std::make_unique<QWidget>();
        Document = std::make_unique<TWeaponDocument>();
        Questions = std::make_unique<TScriptedQuestions>();
        Dialogs = std::make_unique<TScriptedDialogs>();
        Path = Dir->filePath(QStringLiteral("weapon.dat"));
        QVERIFY(QFile::copy(kLf, Path));
        QFile::setPermissions(Path, QFile::ReadOwner | QFile::WriteOwner);
        Pending = false;
        Committed.clear();
        Told.clear();
    }
    void cleanup() {
        Files.reset();
        Document.reset();
    }

    // The editor writes an untouched file in its own form; the table leaves it alone.
    void saveOfAnUnchangedFile_data() {
        QTest::addColumn<bool>("savesUnchanged");
        QTest::newRow("writes") << true;
        QTest::newRow("writes nothing") << false;
    }
    void saveOfAnUnchangedFile() {
        QFETCH(bool, savesUnchanged);
        Make({.SavesUnchanged = savesUnchanged});
        Load();
        const TSaved saved = Files->Save();
        QCOMPARE(saved.Outcome, savesUnchanged ? TSaveOutcome::Written : TSaveOutcome::Unchanged);
        QVERIFY(saved.Done());
        QCOMPARE(Bytes(Path), Bytes(savesUnchanged ? kCrLf : kLf));
        QCOMPARE(Committed.size(), savesUnchanged ? 1 : 0);
        Committed.clear();
        // Pending edits are changes either way: they are committed and written.
        Pending = true;
        QVERIFY(Files->Save().Done());
        QCOMPARE(Committed, QList<TFileCommand>({TFileCommand::Save}));
        QCOMPARE(Bytes(Path), kEditedCrLf);
    }

    // The editor's Save As writes a copy and goes on naming the loaded file; the table's
    // names the new one.
    void saveAs_data() {
        QTest::addColumn<bool>("writesCopy");
        QTest::newRow("a copy") << true;
        QTest::newRow("the new name") << false;
    }
    void saveAs() {
        QFETCH(bool, writesCopy);
        Make({.SaveAsWritesCopy = writesCopy});
        Load();
        Pending = true;
        const QString other = Dir->filePath(QStringLiteral("other.dat"));
        Dialogs->SaveAnswers.push_back(other);
        const TSaved saved = Files->SaveAs();
        QCOMPARE(saved.Outcome, TSaveOutcome::Written);
        QCOMPARE(saved.Path, other);
        QCOMPARE(Committed, QList<TFileCommand>({TFileCommand::SaveAs}));
        QCOMPARE(Bytes(other), kEditedCrLf);
        QCOMPARE(Bytes(Path), Bytes(kLf));
        QCOMPARE(Document->Path(), writesCopy ? Path : other);
        // Cancelled in the dialog, nothing is committed or written.
        Dialogs->SaveAnswers.push_back(std::nullopt);
        QCOMPARE(Files->SaveAs().Outcome, TSaveOutcome::NotSaved);
        QCOMPARE(Committed.size(), 1);
    }

    // With unsaved work the editor asks before its open dialog, the table after it; either
    // way Cancel loads nothing.
    void openAsksAboutUnsavedWork_data() {
        QTest::addColumn<bool>("asksFirst");
        QTest::newRow("before the dialog") << true;
        QTest::newRow("after the dialog") << false;
    }
    void openAsksAboutUnsavedWork() {
        QFETCH(bool, asksFirst);
        Make({.AsksBeforeChoosing = asksFirst});
        Load();
        Pending = true;
        const QString other = Dir->filePath(QStringLiteral("other.dat"));
        QVERIFY(QFile::copy(kCrLf, other));
        Dialogs->OpenAnswers.push_back(other);
        Questions->Answers.push_back(TUnsavedAnswer::Cancel);
        QVERIFY(!Files->Open());
        QCOMPARE(Questions->Asked, 1);
        QCOMPARE(Dialogs->OpenAsked, asksFirst ? 0 : 1);
        QCOMPARE(Document->Path(), Path);

        // Discarded, the other file is loaded, asked once.
        Dialogs->OpenAnswers = {other};
        Questions->Answers.push_back(TUnsavedAnswer::Discard);
        QVERIFY(Files->Open());
        QCOMPARE(Questions->Asked, 2);
        QCOMPARE(Document->Path(), other);
        QVERIFY(Committed.isEmpty());
    }

    // Unsaved work is settled as the user answers: saved, dropped, or kept.
    void mayDropWork_data() {
        QTest::addColumn<TUnsavedAnswer>("answer");
        QTest::addColumn<bool>("pendingOnly"); // nothing committed, edits in the views only
        for (const bool pendingOnly : {false, true}) {
            const char* what = pendingOnly ? "edits in the views" : "a committed change";
            QTest::addRow("%s, save", what) << TUnsavedAnswer::Save << pendingOnly;
            QTest::addRow("%s, discard", what) << TUnsavedAnswer::Discard << pendingOnly;
            QTest::addRow("%s, cancel", what) << TUnsavedAnswer::Cancel << pendingOnly;
        }
    }
    void mayDropWork() {
        QFETCH(TUnsavedAnswer, answer);
        QFETCH(bool, pendingOnly);
        Make({});
        Load();
        QVERIFY(Files->MayDropWork());
        QCOMPARE(Questions->Asked, 0);
        if (pendingOnly)
            Pending = true;
        else
            QVERIFY(Document->Commit(THistoryStep::OneLine(1, kAwl, kAwlEdited)));
        QVERIFY(Files->HasUnsavedWork());
        Questions->Answers.push_back(answer);
        QCOMPARE(Files->MayDropWork(), answer != TUnsavedAnswer::Cancel);
        QCOMPARE(Questions->Asked, 1);
        QCOMPARE(Bytes(Path), answer == TUnsavedAnswer::Save ? kEditedCrLf : Bytes(kLf));
        QCOMPARE(Files->HasUnsavedWork(), answer != TUnsavedAnswer::Save);
    }

    // A save over a file another program changed asks first, and commits the views' edits
    // only once the save is to go ahead: cancelled, they stay where they are.
    void aChangeOnDiskIsAskedAboutFirst() {
        Make({});
        Load();
        Pending = true;
        const QByteArray theirs = Bytes(kCrLf) + "# theirs\r\n";
        WriteOver(theirs);
        Questions->DiskAnswers.push_back(TDiskChangeAnswer::Cancel);
        QCOMPARE(Files->Save().Outcome, TSaveOutcome::NotSaved);
        QCOMPARE(Questions->DiskAsked, 1);
        QVERIFY(Committed.isEmpty());
        QCOMPARE(Bytes(Path), theirs);
        Questions->DiskAnswers.push_back(TDiskChangeAnswer::Overwrite);
        QCOMPARE(Files->Save().Outcome, TSaveOutcome::Written);
        QCOMPARE(Committed, QList<TFileCommand>({TFileCommand::Save}));
        QCOMPARE(Bytes(Path), kEditedCrLf);
    }

    // Both windows tell a change on disk as soon as it is seen, in the same words.
    void aChangeOnDiskIsTold() {
        Make({});
        Load();
        QSignalSpy seen(Document.get(), &TWeaponDocument::DiskChanged);
        WriteOver("ENDWEAPONDATA\r\n");
        QVERIFY(seen.wait(5000));
        QCOMPARE(Told,
                 QStringList{QStringLiteral("The file has changed on disk since it was loaded.")});
    }

    // Undo and redo commit the views' edits first, as a step of their own.
    void undoAndRedoCommitFirst() {
        Make({});
        Load();
        Pending = true;
        Files->Undo();
        QCOMPARE(Committed, QList<TFileCommand>({TFileCommand::Undo}));
        QCOMPARE(Document->Lines().Get(1), kAwl);
        QVERIFY(Document->CanRedo());
        Files->Redo();
        QCOMPARE(Committed, QList<TFileCommand>({TFileCommand::Undo, TFileCommand::Redo}));
        QCOMPARE(Document->Lines().Get(1), kAwlEdited);
    }

    // A file without a weapon list opens all the same, with a warning; one that cannot be
    // read throws the core's error, whose text names it, and changes nothing.
    void openingWarnsAndFails() {
        Make({});
        Load();
        const QString bare = Dir->filePath(QStringLiteral("bare.dat"));
        QFile file(bare);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("# no list\n");
        file.close();
        QVERIFY(Files->OpenFile(bare));
        QCOMPARE(Questions->Warnings.size(), 1);
        const QString missing = Dir->filePath(QStringLiteral("missing.dat"));
        try {
            Files->OpenFile(missing);
            QFAIL("no error");
        } catch (const std::exception& error) {
            QVERIFY2(ErrorText(error).startsWith("Cannot open file \""),
                     qPrintable(ErrorText(error)));
        }
        QCOMPARE(Document->Path(), bare);
    }
};

QTEST_MAIN(FileCommandRulesTest)
#include "FileCommandRulesTest.moc"
