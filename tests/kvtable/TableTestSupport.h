#pragma once

#include "TableQuestions.h"
#include "TableWindow.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Answers the window's questions as a test sets them, and keeps what it was told.
class TFakeQuestions : public TTableQuestions {
public:
    TUnsavedAnswer Answer = TUnsavedAnswer::Cancel;
    TDiskChangeAnswer DiskAnswer = TDiskChangeAnswer::Cancel;
    int AskedDisk = 0;
    QString OpenPath;
    QString SavePath;
    int Asked = 0;
    QStringList Errors;

    TUnsavedAnswer AskSaveChanges(QWidget*) override {
        ++Asked;
        return Answer;
    }
    TDiskChangeAnswer AskDiskChanged(QWidget*) override {
        ++AskedDisk;
        return DiskAnswer;
    }
    std::optional<QString> AskOpenPath(QWidget*) override { return Chosen(OpenPath); }
    std::optional<QString> AskSavePath(QWidget*) override { return Chosen(SavePath); }
    QString AskComparePath(QWidget*) override { return OpenPath; }
    QString AskPatchPath(QWidget*) override { return OpenPath; }
    void TellError(QWidget*, const QString& Message) override { Errors << Message; }
    QStringList Warnings;
    void TellWarning(QWidget*, const QString& Message) override { Warnings << Message; }
    // The values SettleConflicts answers with; nullopt cancels. The conflicts asked about
    // are kept.
    std::optional<std::vector<std::string>> Settled;
    std::vector<TPatchConflict> Conflicts;
    std::optional<std::vector<std::string>>
    SettleConflicts(QWidget*, const std::vector<TPatchConflict>& Asked) override {
        Conflicts = Asked;
        return Settled;
    }
    // The mods Merge Mods merges, how their conflicts are settled (counted), and the
    // values the dialog answers with.
    QStringList ModPaths;
    int AskedMods = 0;
    TModSettling ModSettling = TModSettling::Cancel;
    int ModSettlingAsked = 0;
    std::optional<std::vector<std::string>> ModValues;
    std::vector<TPatchConflict> ModConflicts;
    QStringList AskModPaths(QWidget*) override {
        ++AskedMods;
        return ModPaths;
    }
    TModSettling AskModSettling(QWidget*, int) override {
        ++ModSettlingAsked;
        return ModSettling;
    }
    std::optional<std::vector<std::string>>
    SettleModConflicts(QWidget*, const std::vector<TPatchConflict>& Asked) override {
        ModConflicts = Asked;
        return ModValues;
    }
    // The same for a reload's conflicts.
    std::optional<std::vector<std::string>> ReloadSettled;
    std::vector<std::vector<TPatchConflict>> ReloadConflicts;
    std::optional<std::vector<std::string>>
    SettleReloadConflicts(QWidget*, const std::vector<TPatchConflict>& Asked) override {
        ReloadConflicts.push_back(Asked);
        return ReloadSettled;
    }

private:
    static std::optional<QString> Chosen(const QString& Path) {
        return Path.isEmpty() ? std::nullopt : std::optional(Path);
    }
};

inline QString TestFile(const QString& Name) {
    return QStringLiteral(KV_TEST_DATA_DIR "/kvtable/") + Name;
}

inline QByteArray FileBytes(const QString& Path) {
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("(cannot read ") + Path.toUtf8() + ")";
    return file.readAll();
}

// A copy of Source in Dir named Name, to edit and save.
inline QString CopyFileTo(const QTemporaryDir& Dir, const QString& Source, const QString& Name) {
    const QString path = Dir.filePath(Name);
    QFile::remove(path);
    if (!QFile::copy(Source, path))
        return {};
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return path;
}

// A copy of a fixture in Dir, to edit and save.
inline QString CopyOf(const QTemporaryDir& Dir, const QString& Name) {
    return CopyFileTo(Dir, TestFile(Name), Name);
}

// The column headed Caption; -1 when none is.
inline int ColumnOf(const QAbstractItemModel& Model, const QString& Caption) {
    for (int column = 0; column < Model.columnCount(); ++column)
        if (Model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() == Caption)
            return column;
    return -1;
}

// Column 0 of every row, top to bottom.
inline QStringList Names(const QAbstractItemModel& Model) {
    QStringList names;
    for (int row = 0; row < Model.rowCount(); ++row)
        names << Model.index(row, 0).data().toString();
    return names;
}

// A table window shown and active, asking its questions of a TFakeQuestions, with a scratch
// folder for the file it edits. The window goes before the folder.
struct TTableUnderTest {
    QTemporaryDir Dir;
    TFakeQuestions* Questions = nullptr;
    std::unique_ptr<TTableWindow> Window;
    // The copy OpenCopy opened.
    QString Path;

    TTableUnderTest() {
        auto questions = std::make_unique<TFakeQuestions>();
        Questions = questions.get();
        Window = std::make_unique<TTableWindow>(std::move(questions));
        Window->show();
        // Shortcuts reach only the active window.
        Window->activateWindow();
    }
    // Whether the window became active in time.
    bool Active() { return QTest::qWaitForWindowActive(Window.get()); }
    // Opens a copy of Source in the folder, named Name.
    bool OpenCopy(const QString& Source, const QString& Name) {
        Path = CopyFileTo(Dir, Source, Name);
        return Window->OpenFile(Path);
    }
};
