#include "TableQuestions.h"

#include "ConflictDialog.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {
const QString kFileFilter = QStringLiteral("Weapon files (*.dat);;All files (*)");
const QString kPatchFilter = QStringLiteral("Patches (*.patch *.json);;All files (*)");

QString TitleOf(const QWidget* Parent) {
    return Parent ? Parent->windowTitle() : QString();
}

std::optional<QString> Chosen(const QString& Path) {
    return Path.isEmpty() ? std::nullopt : std::optional(Path);
}
} // namespace

TUnsavedAnswer TQtTableQuestions::AskSaveChanges(QWidget* Parent) {
    return AskSaveChangesBox(Parent, TitleOf(Parent));
}

TDiskChangeAnswer TQtTableQuestions::AskDiskChanged(QWidget* Parent) {
    return AskDiskChangedBox(Parent, TitleOf(Parent));
}

void TQtTableQuestions::TellWarning(QWidget* Parent, const QString& Text) {
    TellWarningBox(Parent, TitleOf(Parent), Text);
}

std::optional<QString> TQtTableQuestions::AskOpenPath(QWidget* Parent) {
    return Chosen(
        QFileDialog::getOpenFileName(Parent, QStringLiteral("Open"), QString(), kFileFilter));
}

std::optional<QString> TQtTableQuestions::AskSavePath(QWidget* Parent) {
    return Chosen(
        QFileDialog::getSaveFileName(Parent, QStringLiteral("Save As"), QString(), kFileFilter));
}

QString TQtTableQuestions::AskComparePath(QWidget* Parent) {
    return QFileDialog::getOpenFileName(Parent, QStringLiteral("Compare With"), QString(),
                                        kFileFilter);
}

QString TQtTableQuestions::AskPatchPath(QWidget* Parent) {
    return QFileDialog::getOpenFileName(Parent, QStringLiteral("Apply Patch"), QString(),
                                        kPatchFilter);
}

void TQtTableQuestions::TellError(QWidget* Parent, const QString& Message) {
    QMessageBox::critical(Parent, TitleOf(Parent), Message);
}

std::optional<std::vector<std::string>>
TQtTableQuestions::SettleConflicts(QWidget* Parent, const std::vector<TPatchConflict>& Conflicts) {
    TConflictDialog dialog(Conflicts, Parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Values();
}
