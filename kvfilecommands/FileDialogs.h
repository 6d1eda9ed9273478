#pragma once

#include "FileQuestions.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QFileDialog;
class QWidget;

// The folder a file dialog opens in: the open file's; else the working folder, unless the
// program lies in it (a start from a menu or a shortcut works in the program's own folder,
// where a user cannot save); else the user's Documents, or their home where there is none.
QString DialogFolder(const QString& OpenFile);

// How a window's dialogs differ: the filters they offer, and whether Save As asks before it
// names a file that exists.
struct TDialogRules {
    QString WeaponFilter;
    QString PatchFilter;
    bool ConfirmsOverwrite = false;
};

// Qt's file dialogs, the system's own where it has them, opening where DialogFolder says.
// Open proposes "weapon.dat", Save As the open file's name ("weapon.dat" with no file).
class TQtFileDialogs : public TFileDialogs {
public:
    // OpenFile gives the path of the file the window has open, "" for none.
    TQtFileDialogs(TDialogRules Rules, std::function<QString()> OpenFile);

    std::optional<QString> AskOpenPath(QWidget* Parent) override;
    std::optional<QString> AskSavePath(QWidget* Parent) override;
    // The other version of the file to compare with, and a patch to apply.
    std::optional<QString> AskComparePath(QWidget* Parent);
    std::optional<QString> AskPatchPath(QWidget* Parent);
    // Weapon files to read, several at once, in the order the dialog gives; empty when the
    // user cancels.
    QStringList AskOpenPaths(QWidget* Parent, const QString& Title);

private:
    std::optional<QString> Run(QFileDialog& Dialog, const QString& Filter, const QString& Name);

    TDialogRules FRules;
    std::function<QString()> FOpenFile;
};
