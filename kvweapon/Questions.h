#pragma once

class QWidget;

enum class TUnsavedAnswer { Save, Discard, Cancel };

// The questions the window asks before it would drop work, kept apart so tests can answer.
class TQuestions {
public:
    virtual ~TQuestions() = default;
    // The document has unsaved changes and is about to be closed or replaced.
    virtual TUnsavedAnswer AskSaveChanges(QWidget* Parent) = 0;
};

// A message box with Save, Discard and Cancel.
class TQtQuestions : public TQuestions {
public:
    TUnsavedAnswer AskSaveChanges(QWidget* Parent) override;
};
