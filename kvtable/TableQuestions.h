#pragma once

#include <QString>

class QWidget;

enum class TTableAnswer { Save, Discard, Cancel };

// What the table window asks and tells, kept apart from what it does so tests can answer.
class TTableQuestions {
public:
    virtual ~TTableQuestions() = default;
    // The document has unsaved changes and is about to be closed or replaced.
    virtual TTableAnswer AskSaveChanges(QWidget* Parent) = 0;
    // "" when the user cancels.
    virtual QString AskOpenPath(QWidget* Parent, const QString& Title) = 0;
    virtual QString AskSavePath(QWidget* Parent) = 0;
    virtual void TellError(QWidget* Parent, const QString& Message) = 0;
};

// Message boxes and file dialogs.
class TQtTableQuestions : public TTableQuestions {
public:
    TTableAnswer AskSaveChanges(QWidget* Parent) override;
    QString AskOpenPath(QWidget* Parent, const QString& Title) override;
    QString AskSavePath(QWidget* Parent) override;
    void TellError(QWidget* Parent, const QString& Message) override;
};
