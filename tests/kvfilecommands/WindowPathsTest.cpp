// Where both windows' own file dialogs open and the name they propose, and the paths the
// windows show: in the status bar and in messages, with the system's own separators.
#include "FormChild.h"
#include "TableWindow.h"
#include "kvweapon.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <optional>

namespace {
const QString kFixture = QStringLiteral(KV_TEST_DATA_DIR "/kvfilecommands/two-weapons-lf.dat");

// Path as the system writes it: Windows separates folders with a backslash.
QString AsSystemWrites(QString Path) {
#ifdef Q_OS_WIN
    Path.replace(QLatin1Char('/'), QLatin1Char('\\'));
#endif
    return Path;
}

bool SameFolder(const QString& One, const QString& Other) {
    const QString one = QFileInfo(One).canonicalFilePath();
    return !one.isEmpty() && one == QFileInfo(Other).canonicalFilePath();
}

// What a file dialog showed when it opened.
struct TSeenDialog {
    QString Folder;
    QString Proposed; // the name in its file name box
};

// Closes each file dialog and message box the windows open, as a user would, keeping where
// the dialog opened and what the box said.
class TDialogWatcher : public QObject {
public:
    std::optional<TSeenDialog> Dialog;
    QStringList Told;

    TDialogWatcher() {
        connect(&FTimer, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                const auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                Dialog = TSeenDialog{dialog->directory().absolutePath(),
                                     name ? name->text() : QStringLiteral("(no name box)")};
                dialog->reject();
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                Told << box->text();
                box->accept();
            }
        });
        FTimer.start(20);
    }

private:
    QTimer FTimer;
};

QAction* MenuAction(const QMainWindow& Window, const QString& Text) {
    for (QAction* action : Window.menuBar()->findChildren<QAction*>())
        if (action->text() == Text)
            return action;
    return nullptr;
}
} // namespace

class WindowPathsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> Scratch;
    QString File;       // a weapon file in a folder of the user's
    QString UserFolder; // another folder of the user's, with no file of ours
    QString ProgramFolder;
    QString Previous; // the working folder the test started in

private slots:
    void initTestCase() {
        ProgramFolder = QCoreApplication::applicationDirPath();
        Previous = QDir::currentPath();
    }
    void init() {
        Scratch = std::make_unique<QTemporaryDir>();
        QVERIFY(Scratch->isValid());
        // As a Windows user may have it: a folder whose name Windows' local code page cannot spell.
        const QDir scratch(Scratch->path());
        QVERIFY(scratch.mkpath(QStringLiteral("Mods Ω")) && scratch.mkpath(QStringLiteral("work")));
        File = scratch.filePath(QStringLiteral("Mods Ω/mods.dat"));
        UserFolder = scratch.filePath(QStringLiteral("work"));
        QVERIFY(QFile::copy(kFixture, File));
        QFile(File).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    void cleanup() {
        QDir::setCurrent(Previous);
        Scratch.reset();
#ifndef Q_OS_WIN
        QDir::home().mkdir(QStringLiteral("Documents"));
#endif
    }

    // Each dialog opens in the open file's folder, else (with nothing open) in the folder the
    // program was started in, unless the program lies in it: then in the user's Documents, or
    // their home where they have no Documents folder. Open proposes "weapon.dat", Save As the
    // file's own name.
    void dialogsOpenWhereTheUserWorks_data() {
        QTest::addColumn<bool>("editor");
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("fileOpen");
        QTest::addColumn<QString>("startedIn"); // "program", "installation" or "user"
        QTest::addColumn<QString>("folder");    // "file", "documents", "home" or "started"
        QTest::addColumn<QString>("proposed");
        const auto row = [](const char* Name, bool Editor, const char* Command, bool FileOpen,
                            const char* StartedIn, const char* Folder, const char* Proposed) {
            QTest::newRow(Name) << Editor << QString(Command) << FileOpen << QString(StartedIn)
                                << QString(Folder) << QString(Proposed);
        };
        const char* const weaponDat = "weapon.dat";
        row("editor Load, a file open", true, "Load", true, "program", "file", weaponDat);
        row("editor Save As", true, "Save As", true, "program", "file", "mods.dat");
        row("editor Load, nothing open, started in the program's folder", true, "Load", false,
            "program", "documents", weaponDat);
        row("editor Load, nothing open, started in the installation", true, "Load", false,
            "installation", "documents", weaponDat);
        row("editor Load, nothing open, started in a folder", true, "Load", false, "user",
            "started", weaponDat);
        row("editor Load, nothing open, started in the program's folder, no Documents", true,
            "Load", false, "program", "home", weaponDat);
        row("table Open, a file open", false, "&Open...", true, "program", "file", weaponDat);
        row("table Save As", false, "Save &As...", true, "program", "file", "mods.dat");
        row("table Compare With", false, "Compare &With...", true, "program", "file", "");
        row("table Apply Patch", false, "Apply &Patch...", true, "program", "file", "");
        row("table Merge Mods", false, "&Merge Mods...", true, "program", "file", "");
        row("table Open, nothing open, started in the program's folder", false, "&Open...", false,
            "program", "documents", weaponDat);
        row("table Open, nothing open, started in the installation", false, "&Open...", false,
            "installation", "documents", weaponDat);
        row("table Open, nothing open, started in a folder", false, "&Open...", false, "user",
            "started", weaponDat);
        row("table Open, nothing open, started in the program's folder, no Documents", false,
            "&Open...", false, "program", "home", weaponDat);
    }
    void dialogsOpenWhereTheUserWorks() {
        QFETCH(bool, editor);
        QFETCH(QString, command);
        QFETCH(bool, fileOpen);
        QFETCH(QString, startedIn);
        QFETCH(QString, folder);
        QFETCH(QString, proposed);
        // A start from the Start menu or a shortcut leaves the program in the folder it was
        // installed in, or in its bin folder below that.
        const QString started = startedIn == "program"        ? ProgramFolder
                                : startedIn == "installation" ? ProgramFolder + "/.."
                                                              : UserFolder;
        QVERIFY(QDir::setCurrent(started));
        if (folder == "home") {
#ifdef Q_OS_WIN
            QSKIP("Windows keeps a Documents folder for every user");
#else
            QVERIFY(QDir::home().rmdir(QStringLiteral("Documents")));
#endif
        }

        TDialogWatcher watcher;
        if (editor) {
            TVoVodariZoForm form;
            QStringList errors;
            form.SetErrorSink([&](const QString&, const QString& Message) { errors << Message; });
            form.show();
            if (fileOpen)
                form.OpenFile(File);
            QTest::mouseClick(command == "Load" ? LoadButton(form) : SaveAsButton(form),
                              Qt::LeftButton);
            QCOMPARE(errors, QStringList());
        } else {
            TTableWindow window;
            window.show();
            if (fileOpen)
                QVERIFY(window.OpenFile(File));
            QAction* action = MenuAction(window, command);
            QVERIFY(action && action->isEnabled());
            action->trigger();
            QCOMPARE(watcher.Told, QStringList());
        }

        QVERIFY2(watcher.Dialog, "no file dialog opened");
        QString expected;
        if (folder == "file") {
            expected = QFileInfo(File).absolutePath();
        } else if (folder == "started") {
            expected = UserFolder;
        } else if (folder == "home") {
            expected = QDir::homePath();
        } else {
#ifdef Q_OS_WIN
            expected = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
#else
            // The test's own home (see main()).
            expected = QDir::home().filePath(QStringLiteral("Documents"));
#endif
            QVERIFY(!SameFolder(expected, ProgramFolder));
        }
        QVERIFY2(SameFolder(watcher.Dialog->Folder, expected),
                 qPrintable(watcher.Dialog->Folder + " is not " + expected));
        QCOMPARE(watcher.Dialog->Proposed, proposed);
    }

    // The editor's status bar names the file it loaded and saved as the system writes paths.
    void editorStatusBarNamesTheFileAsTheSystemDoes() {
        TVoVodariZoForm form;
        QStringList errors;
        form.SetErrorSink([&](const QString&, const QString& Message) { errors << Message; });
        form.show();
        form.OpenFile(File);
        const QString shown = AsSystemWrites(QFileInfo(File).absoluteFilePath());
        QCOMPARE(StatusBar(form)->currentMessage(), "Loading " + shown + " .. done");
        QTest::mouseClick(SaveButton(form), Qt::LeftButton);
        QCOMPARE(StatusBar(form)->currentMessage(), "Saved .. " + shown);
        QCOMPARE(errors, QStringList());
#ifdef Q_OS_WIN
        QVERIFY(!StatusBar(form)->currentMessage().contains(QLatin1Char('/')));
#endif
    }

    // So do the table window's: what it is reading or comparing with, and a patch it cannot
    // open.
    void tableNamesFilesAsTheSystemDoes() {
        TDialogWatcher watcher;
        TTableWindow window;
        window.show();
        QStringList status;
        connect(window.statusBar(), &QStatusBar::messageChanged, this,
                [&](const QString& Text) { status << Text; });
        QVERIFY(window.OpenFile(File));
        const QString other = QDir(UserFolder).filePath(QStringLiteral("theirs.dat"));
        QVERIFY(QFile::copy(kFixture, other));
        QVERIFY(window.CompareWith(other));
        const QString missing = QDir(UserFolder).filePath(QStringLiteral("missing.patch"));
        QVERIFY(!window.ApplyPatch(missing));

        QVERIFY2(status.contains("Reading " + AsSystemWrites(File)), qPrintable(status.join('|')));
        QVERIFY2(status.contains("Comparing with " + AsSystemWrites(other)),
                 qPrintable(status.join('|')));
        QCOMPARE(watcher.Told.size(), 1);
        QVERIFY2(watcher.Told[0].contains("Cannot open file " + AsSystemWrites(missing) + ":"),
                 qPrintable(watcher.Told[0]));
#ifdef Q_OS_WIN
        for (const QString& text : status + watcher.Told)
            QVERIFY2(!text.contains(QLatin1Char('/')), qPrintable(text));
#endif
    }
};

int main(int argc, char** argv) {
    // A home of the test's own, holding its Documents folder: the user's own are not touched.
    // (Windows names its Documents folder itself.)
    QTemporaryDir home;
#ifndef Q_OS_WIN
    qputenv("HOME", QFile::encodeName(home.path()));
    qunsetenv("XDG_CONFIG_HOME");
    QDir(home.path()).mkdir(QStringLiteral("Documents"));
#endif
    QApplication application(argc, argv);
    WindowPathsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WindowPathsTest.moc"
