#pragma once

#include "QuestionBoxes.h"

#include "EntryDiff.h"

#include <QString>

#include <optional>
#include <string>
#include <utility>
#include <vector>

class QWidget;

// What the file commands ask the user before they would drop or overwrite work, and what
// they tell, kept apart from what they do so that tests can answer.
class TFileQuestions {
public:
    virtual ~TFileQuestions() = default;
    // The document has unsaved changes and is about to be closed or replaced.
    virtual TUnsavedAnswer AskSaveChanges(QWidget* Parent) = 0;
    // The file has changed on disk since it was read, and a save would write over it.
    virtual TDiskChangeAnswer AskDiskChanged(QWidget* Parent) = 0;
    // Something the user should know that stops nothing.
    virtual void TellWarning(QWidget* Parent, const QString& Text) = 0;
    // A reload's conflicts between the unsaved changes (Mine) and the file on disk
    // (Theirs), to settle before it is made: the value each field conflict is to hold (file
    // bytes), in the order given; nullopt when the user cancels the reload.
    virtual std::optional<std::vector<std::string>>
    SettleReloadConflicts(QWidget* Parent, const std::vector<TPatchConflict>& Conflicts) = 0;
};

// The file the user picks to open or to save to, kept apart for the same reason.
class TFileDialogs {
public:
    virtual ~TFileDialogs() = default;
    // The chosen file's full path, or nullopt when the user cancels.
    virtual std::optional<QString> AskOpenPath(QWidget* Parent) = 0;
    virtual std::optional<QString> AskSavePath(QWidget* Parent) = 0;
};

// The questions as message boxes titled Title.
class TQtFileQuestions : public TFileQuestions {
public:
    explicit TQtFileQuestions(QString Title) : FTitle(std::move(Title)) {}
    TUnsavedAnswer AskSaveChanges(QWidget* Parent) override {
        return AskSaveChangesBox(Parent, FTitle);
    }
    TDiskChangeAnswer AskDiskChanged(QWidget* Parent) override {
        return AskDiskChangedBox(Parent, FTitle);
    }
    void TellWarning(QWidget* Parent, const QString& Text) override {
        TellWarningBox(Parent, FTitle, Text);
    }
    std::optional<std::vector<std::string>>
    SettleReloadConflicts(QWidget* Parent, const std::vector<TPatchConflict>& Conflicts) override {
        return SettleReloadConflictsBox(Parent, Conflicts);
    }

private:
    QString FTitle;
};
