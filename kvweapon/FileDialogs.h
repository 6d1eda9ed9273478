#pragma once

#include <QString>

#include <optional>

class QFileDialog;
class QWidget;

// The "ask" step of the file commands, kept apart so tests can answer it.
class TFileDialogs {
public:
    virtual ~TFileDialogs() = default;
    // The chosen file's full path, or nullopt when the user cancels.
    virtual std::optional<QString> AskOpenPath(QWidget* Parent) = 0;
    virtual std::optional<QString> AskSavePath(QWidget* Parent) = 0;
};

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
