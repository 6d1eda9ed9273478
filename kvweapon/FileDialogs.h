#pragma once

#include "FileQuestions.h"

#include <QString>

#include <optional>

class QFileDialog;
class QWidget;

// OpenDialog1 and SaveDialog1: Qt's file dialogs proposing "weapon.dat" with the filter "*.dat",
// opening in the working folder and then in the folder of the last file chosen.
class TQtFileDialogs : public TFileDialogs {
public:
    std::optional<QString> AskOpenPath(QWidget* Parent) override;
    std::optional<QString> AskSavePath(QWidget* Parent) override;

private:
    std::optional<QString> Run(QFileDialog& Dialog);

    QString FFolder;
};
