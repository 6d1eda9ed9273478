/*
 * Puts the table window's questions to the user as message boxes and dialogs and hands the answers
 * back as plain values. Paths come from the file dialogs in FDialogs, and field conflicts from a
 * conflict dialog run modally. A cancel comes back as an empty optional, an empty string or list,
 * or an answer of its own, so callers have to test for it before they act.
 */
#include "TableQuestions.h"

#include "ConflictDialog.h"

#include <QCollator>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace {
// Save As asks before it writes over another file.
const TDialogRules kTableDialogRules{
    .WeaponFilter = QStringLiteral("Weapon files (*.dat);;All files (*)"),
    .PatchFilter = QStringLiteral("Patches (*.patch *.json);;All files (*)"),
    .ConfirmsOverwrite = true};

// Read at the moment of asking, so a box carries the title the window has then; without a parent
// the title is empty.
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

// The nullopt of a cancelled dialog becomes the empty string that callers test for.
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
    // The values are read only once the dialog is accepted; nullopt keeps a cancel apart from a
    // list that happens to be empty.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Values();
}

QStringList TQtTableQuestions::AskModPaths(QWidget* Parent) {
    QStringList paths =
        FDialogs.AskOpenPaths(Parent, QStringLiteral("Merge Mods (in the order of their names)"));
    // The dialog's order is the platform's: the load order is the names', numbers counted
    // as numbers, as mod folders are loaded.
    QCollator collator;
    // Puts mod2 before mod10, which a comparison character by character would turn round.
    collator.setNumericMode(true);
    // Only the file names are compared; the folders have no say in the order.
    std::sort(paths.begin(), paths.end(), [&](const QString& A, const QString& B) {
        return collator.compare(QFileInfo(A).fileName(), QFileInfo(B).fileName()) < 0;
    });
    return paths;
}

TModSettling TQtTableQuestions::AskModSettling(QWidget* Parent, int Count) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Merge Mods"),
                    Count == 1 ? QStringLiteral("The mods conflict in 1 place.")
                               : QStringLiteral("The mods conflict in %1 places.").arg(Count),
                    QMessageBox::NoButton, Parent);
    box.setInformativeText(QStringLiteral(
        "Prefer Later keeps what the mod loaded last has, as the game does; Prefer Earlier "
        "what the first has; Choose shows each field to settle. Nothing is written until you "
        "save."));
    QPushButton* later = box.addButton(QStringLiteral("Prefer &Later"), QMessageBox::AcceptRole);
    QPushButton* earlier =
        box.addButton(QStringLiteral("Prefer &Earlier"), QMessageBox::AcceptRole);
    QPushButton* choose = box.addButton(QStringLiteral("&Choose..."), QMessageBox::ActionRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(later);
    // Escape and closing the box count as Cancel, so both reach the last return.
    box.setEscapeButton(cancel);
    box.exec();
    // Later and Earlier share one role, so the answer is told by the button clicked, not by its
    // role.
    if (box.clickedButton() == later)
        return TModSettling::Later;
    if (box.clickedButton() == earlier)
        return TModSettling::Earlier;
    if (box.clickedButton() == choose)
        return TModSettling::Choose;
    return TModSettling::Cancel;
}

std::optional<std::vector<std::string>>
TQtTableQuestions::SettleModConflicts(QWidget* Parent,
                                      const std::vector<TPatchConflict>& Conflicts) {
    // The same dialog as for a patch, with the wording for mods.
    TConflictDialog dialog(Conflicts, Parent, ModConflictWords());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Values();
}
