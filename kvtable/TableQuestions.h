#pragma once

#include "EntryDiff.h"
#include "FileDialogs.h"
#include "FileQuestions.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

// How the conflicts of mods merged onto the open file are settled.
enum class TModSettling { Later, Earlier, Choose, Cancel };

// What the table window asks and tells, kept apart from what it does so tests can answer:
// the file commands' questions and dialogs, and the table's own.
class TTableQuestions : public TFileQuestions, public TFileDialogs {
public:
    // The other version of the file to compare with; "" when the user cancels.
    virtual QString AskComparePath(QWidget* Parent) = 0;
    // A patch to apply, as kvw diff writes it (*.patch, *.json); "" when the user cancels.
    virtual QString AskPatchPath(QWidget* Parent) = 0;
    virtual void TellError(QWidget* Parent, const QString& Message) = 0;
    // A patch's conflicts, to settle before it is carried over: the value each field
    // conflict is to hold (file bytes), in the order given; nullopt when the user cancels.
    virtual std::optional<std::vector<std::string>>
    SettleConflicts(QWidget* Parent, const std::vector<TPatchConflict>& Conflicts) = 0;
    // The mods to merge onto the open file, in load order; empty when the user cancels.
    virtual QStringList AskModPaths(QWidget* Parent) = 0;
    // The mods conflict in Count places: how to settle them.
    virtual TModSettling AskModSettling(QWidget* Parent, int Count) = 0;
    // Their field conflicts, to settle one by one (Mine the later mod's value, Theirs the
    // earlier's): the values, in the order given; nullopt when the user cancels.
    virtual std::optional<std::vector<std::string>>
    SettleModConflicts(QWidget* Parent, const std::vector<TPatchConflict>& Conflicts) = 0;
};

// Message boxes titled as the window is, and the file dialogs both windows use.
class TQtTableQuestions : public TTableQuestions {
public:
    // OpenFile gives the path of the file the window has open, "" for none; without it the
    // dialogs open as with no file.
    explicit TQtTableQuestions(std::function<QString()> OpenFile = {});
    TUnsavedAnswer AskSaveChanges(QWidget* Parent) override;
    TDiskChangeAnswer AskDiskChanged(QWidget* Parent) override;
    void TellWarning(QWidget* Parent, const QString& Text) override;
    std::optional<std::vector<std::string>>
    SettleReloadConflicts(QWidget* Parent, const std::vector<TPatchConflict>& Conflicts) override {
        return SettleReloadConflictsBox(Parent, Conflicts);
    }
    std::optional<QString> AskOpenPath(QWidget* Parent) override;
    std::optional<QString> AskSavePath(QWidget* Parent) override;
    QString AskComparePath(QWidget* Parent) override;
    QString AskPatchPath(QWidget* Parent) override;
    void TellError(QWidget* Parent, const QString& Message) override;
    std::optional<std::vector<std::string>>
    SettleConflicts(QWidget* Parent, const std::vector<TPatchConflict>& Conflicts) override;
    QStringList AskModPaths(QWidget* Parent) override;
    TModSettling AskModSettling(QWidget* Parent, int Count) override;
    std::optional<std::vector<std::string>>
    SettleModConflicts(QWidget* Parent, const std::vector<TPatchConflict>& Conflicts) override;

private:
    TQtFileDialogs FDialogs;
};
