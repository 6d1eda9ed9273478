/*
 * Sets up an open or a save dialog and hands either to Run(), which proposes the name, waits for
 * the user and remembers the folder. Both share that folder, so a save started after an open
 * begins where the opened file was.
 */
#include "FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {
const QString kProposedName = QStringLiteral("weapon.dat");
const QString kFilter = QStringLiteral("*.dat");
} // namespace

std::optional<QString> TQtFileDialogs::Run(QFileDialog& Dialog) {
    Dialog.setDirectory(FFolder.isEmpty() ? QDir::currentPath() : FFolder);
    Dialog.setNameFilter(kFilter);
    Dialog.selectFile(kProposedName);
    if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QFileInfo chosen(Dialog.selectedFiles().constFirst());
    // Not reached on cancel, so a dismissed dialog leaves the starting folder as it was.
    FFolder = chosen.absolutePath();
    return chosen.absoluteFilePath();
}

std::optional<QString> TQtFileDialogs::AskOpenPath(QWidget* Parent) {
    QFileDialog dialog(Parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return Run(dialog);
}

std::optional<QString> TQtFileDialogs::AskSavePath(QWidget* Parent) {
    QFileDialog dialog(Parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // An existing file's path comes back without Qt's overwrite question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    return Run(dialog);
}
