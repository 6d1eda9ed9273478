#pragma once

#include "QuestionBoxes.h"

class QString;
class QWidget;

// The questions the window asks before it would drop work, kept apart so tests can answer.
class TQuestions {
public:
    virtual ~TQuestions() = default;
    // The document has unsaved changes and is about to be closed or replaced.
    virtual TUnsavedAnswer AskSaveChanges(QWidget* Parent) = 0;
    // The loaded file has changed on disk since it was read, and a save would write over it.
    virtual TDiskChangeAnswer AskDiskChanged(QWidget* Parent) = 0;
    // Something the user should know that stops nothing.
    virtual void TellWarning(QWidget* Parent, const QString& Text) = 0;
};

// The words the window uses for a file another program has changed.
inline constexpr char kDiskChangedText[] = "The file has changed on disk since it was loaded.";

// Message boxes: Save, Discard and Cancel; Overwrite, Reload and Cancel.
class TQtQuestions : public TQuestions {
public:
    TUnsavedAnswer AskSaveChanges(QWidget* Parent) override;
    TDiskChangeAnswer AskDiskChanged(QWidget* Parent) override;
    void TellWarning(QWidget* Parent, const QString& Text) override;
};
