#pragma once

#include "EntryDiff.h"
#include "FileQuestions.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

class QWidget;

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
};

// Message boxes and file dialogs, titled as the window is.
class TQtTableQuestions : public TTableQuestions {
public:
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
};
