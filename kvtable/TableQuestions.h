#pragma once

#include "EntryDiff.h"
#include "QuestionBoxes.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

class QWidget;

// The editor's answers: both windows ask with the same boxes.
using TTableAnswer = TUnsavedAnswer;
using TDiskAnswer = TDiskChangeAnswer;

// The words the window uses for a file another program has changed.
inline constexpr char kTableDiskChangedText[] = "The file has changed on disk since it was opened.";

// What the table window asks and tells, kept apart from what it does so tests can answer.
class TTableQuestions {
public:
    virtual ~TTableQuestions() = default;
    // The document has unsaved changes and is about to be closed or replaced.
    virtual TTableAnswer AskSaveChanges(QWidget* Parent) = 0;
    // The opened file has changed on disk since it was read, and a save would write over it.
    virtual TDiskAnswer AskDiskChanged(QWidget* Parent) = 0;
    // "" when the user cancels.
    virtual QString AskOpenPath(QWidget* Parent, const QString& Title) = 0;
    virtual QString AskSavePath(QWidget* Parent) = 0;
    // A patch to apply, as kvw diff writes it (*.patch, *.json); "" when the user cancels.
    virtual QString AskPatchPath(QWidget* Parent) = 0;
    virtual void TellError(QWidget* Parent, const QString& Message) = 0;
    // Something the user should know that stops nothing.
    virtual void TellWarning(QWidget* Parent, const QString& Message) = 0;
    // A patch's conflicts, to settle before it is carried over: the value each field
    // conflict is to hold (file bytes), in the order given; nullopt when the user cancels.
    virtual std::optional<std::vector<std::string>>
    SettleConflicts(QWidget* Parent, const std::vector<TPatchConflict>& Conflicts) = 0;
};

// Message boxes and file dialogs.
class TQtTableQuestions : public TTableQuestions {
public:
    TTableAnswer AskSaveChanges(QWidget* Parent) override;
    TDiskAnswer AskDiskChanged(QWidget* Parent) override;
    QString AskOpenPath(QWidget* Parent, const QString& Title) override;
    QString AskSavePath(QWidget* Parent) override;
    QString AskPatchPath(QWidget* Parent) override;
    void TellError(QWidget* Parent, const QString& Message) override;
    void TellWarning(QWidget* Parent, const QString& Message) override;
    std::optional<std::vector<std::string>>
    SettleConflicts(QWidget* Parent, const std::vector<TPatchConflict>& Conflicts) override;
};
