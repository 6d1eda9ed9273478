/*
 * Asks each question in a modal box or dialog and turns the button pressed into an answer the
 * caller can act on. Nothing is saved, reloaded or dropped here. Closing a question without
 * choosing counts as Cancel, so a caller goes ahead only on an explicit answer.
 */
#include "QuestionBoxes.h"

#include "ConflictDialog.h"

#include <QMessageBox>
#include <QPushButton>

TUnsavedAnswer AskSaveChangesBox(QWidget* Parent, const QString& Title) {
    QMessageBox box(QMessageBox::Warning, Title,
                    QStringLiteral("The weapon file has unsaved changes."),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, Parent);
    box.setInformativeText(QStringLiteral("Do you want to save them?"));
    box.setDefaultButton(QMessageBox::Save);
    // Escape and the window's close button then report Cancel, which the default branch below
    // returns.
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return TUnsavedAnswer::Save;
    case QMessageBox::Discard:
        return TUnsavedAnswer::Discard;
    default:
        return TUnsavedAnswer::Cancel;
    }
}

TDiskChangeAnswer AskDiskChangedBox(QWidget* Parent, const QString& Title) {
    // The box starts with no standard buttons, as Overwrite and Reload need their own labels and
    // are added below.
    QMessageBox box(QMessageBox::Warning, Title, QString::fromLatin1(kDiskChangedText),
                    QMessageBox::NoButton, Parent);
    box.setInformativeText(QString::fromLatin1(kReloadKeepsChangesText));
    QPushButton* overwrite = box.addButton(QStringLiteral("&Overwrite"), QMessageBox::AcceptRole);
    QPushButton* reload = box.addButton(QStringLiteral("&Reload"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    // The safe answer is the default: nothing is written and nothing dropped.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    // The result of exec() does not identify buttons added with custom text, so the answer is read
    // by comparing clickedButton() with the pointers kept above.
    box.exec();
    if (box.clickedButton() == overwrite)
        return TDiskChangeAnswer::Overwrite;
    if (box.clickedButton() == reload)
        return TDiskChangeAnswer::Reload;
    return TDiskChangeAnswer::Cancel;
}

void TellWarningBox(QWidget* Parent, const QString& Title, const QString& Text) {
    QMessageBox::warning(Parent, Title, Text);
}

std::optional<std::vector<std::string>>
SettleReloadConflictsBox(QWidget* Parent, const std::vector<TPatchConflict>& Conflicts) {
    TConflictDialog dialog(Conflicts, Parent, ReloadConflictWords());
    // A cancel must stay distinct from an accepted dialog without field conflicts, which has no
    // values to give: nullopt for the one, an empty list for the other.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Values();
}
