#include "TableQuestions.h"

#include "ConflictDialog.h"

#include <QMessageBox>

#include <utility>

namespace {
// Save As asks before it writes over another file.
const TDialogRules kTableDialogRules{
    .WeaponFilter = QStringLiteral("Weapon files (*.dat);;All files (*)"),
    .PatchFilter = QStringLiteral("Patches (*.patch *.json);;All files (*)"),
    .ConfirmsOverwrite = true};

QString TitleOf(const QWidget* Parent) {
    return Parent ? Parent->windowTitle() : QString();
}
} // namespace

TQtTableQuestions::TQtTableQuestions(std::function<QString()> OpenFile)
    : FDialogs(kTableDialogRules, std::move(OpenFile)) {}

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
    return FDialogs.AskOpenPath(Parent);
}

std::optional<QString> TQtTableQuestions::AskSavePath(QWidget* Parent) {
    return FDialogs.AskSavePath(Parent);
}

QString TQtTableQuestions::AskComparePath(QWidget* Parent) {
    return FDialogs.AskComparePath(Parent).value_or(QString());
}

QString TQtTableQuestions::AskPatchPath(QWidget* Parent) {
    return FDialogs.AskPatchPath(Parent).value_or(QString());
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
