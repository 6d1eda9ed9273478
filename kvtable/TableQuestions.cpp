/*
 * Answers the table window's questions with Qt message boxes and file dialogs, which block until
 * the user responds. The message boxes take their title from the parent window, while the file
 * dialogs carry titles of their own.
 */
#include "TableQuestions.h"

#include "ConflictDialog.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {
// Two semicolons separate the choices in a Qt filter, and the first one is preselected.
const QString kFileFilter = QStringLiteral("Weapon files (*.dat);;All files (*)");
const QString kPatchFilter = QStringLiteral("Patches (*.patch *.json);;All files (*)");

// Without a parent there is no window to name, so the title is empty.
QString TitleOf(const QWidget* Parent) {
    return Parent ? Parent->windowTitle() : QString();
}
} // namespace

TTableAnswer TQtTableQuestions::AskSaveChanges(QWidget* Parent) {
    return AskSaveChangesBox(Parent, TitleOf(Parent));
}

TDiskAnswer TQtTableQuestions::AskDiskChanged(QWidget* Parent) {
    return AskDiskChangedBox(Parent, TitleOf(Parent), QString::fromLatin1(kTableDiskChangedText));
}

QString TQtTableQuestions::AskOpenPath(QWidget* Parent, const QString& Title) {
    // Qt returns a null string on cancel, which callers see as an empty path.
    return QFileDialog::getOpenFileName(Parent, Title, QString(), kFileFilter);
}

QString TQtTableQuestions::AskSavePath(QWidget* Parent) {
    return QFileDialog::getSaveFileName(Parent, QStringLiteral("Save As"), QString(), kFileFilter);
}

QString TQtTableQuestions::AskPatchPath(QWidget* Parent) {
    return QFileDialog::getOpenFileName(Parent, QStringLiteral("Apply Patch"), QString(),
                                        kPatchFilter);
}

void TQtTableQuestions::TellWarning(QWidget* Parent, const QString& Message) {
    QMessageBox::warning(Parent, TitleOf(Parent), Message);
}

void TQtTableQuestions::TellError(QWidget* Parent, const QString& Message) {
    QMessageBox::critical(Parent, TitleOf(Parent), Message);
}

std::optional<std::vector<std::string>>
TQtTableQuestions::SettleConflicts(QWidget* Parent, const std::vector<TPatchConflict>& Conflicts) {
    TConflictDialog dialog(Conflicts, Parent);
    // Closing the dialog counts as cancelling too. The nullopt keeps that apart from an accepted
    // dialog with no values to give.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Values();
}
