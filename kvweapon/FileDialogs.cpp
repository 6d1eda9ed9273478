#include "FileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {
const QString kProposedName = QStringLiteral("weapon.dat");
const QString kFilter = QStringLiteral("*.dat (*.dat)");

std::optional<QString> Run(QFileDialog& Dialog) {
    Dialog.setNameFilter(kFilter);
    Dialog.selectFile(kProposedName);
    if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QFileInfo(Dialog.selectedFiles().constFirst()).absoluteFilePath();
}
} // namespace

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
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    return Run(dialog);
}
