#pragma once

#include "FileQuestions.h"

#include <QString>

#include <optional>
#include <utility>

// The editor's file dialogs, answered with one path: Load and Save without a dialog.
class TFixedPathDialogs : public TFileDialogs {
public:
    explicit TFixedPathDialogs(QString Path) : FPath(std::move(Path)) {}
    std::optional<QString> AskOpenPath(QWidget*) override { return FPath; }
    std::optional<QString> AskSavePath(QWidget*) override { return FPath; }

private:
    QString FPath;
};
