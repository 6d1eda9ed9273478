/*
 * Builds a new QFileDialog for each question, runs it modally and turns the choice into absolute
 * paths. The questions for one file set the modes and hand the dialog to Run, which adds the
 * folder, filter and proposed name and executes it; AskOpenPaths takes those steps itself because
 * it returns several files. FOpenFile is asked anew each time, so the starting folder follows the
 * file the window has open at that moment. No file is opened or written here: a cancel comes back
 * as nullopt or an empty list.
 */
#include "FileDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include <utility>

namespace {
const QString kProposedName = QStringLiteral("weapon.dat");

constexpr Qt::CaseSensitivity kPathCase =
#ifdef Q_OS_WIN
    Qt::CaseInsensitive;
#else
    Qt::CaseSensitive;
#endif

bool IsFolder(const QString& Path) {
    return !Path.isEmpty() && QFileInfo(Path).isDir();
}

// Folder, or a folder inside it, holds the running program.
bool HoldsProgram(const QString& Folder) {
    // Canonical paths have links and ".." resolved, so two spellings of one folder compare equal.
    // A path that does not exist gives an empty string, which counts as not holding the program.
    const QString program = QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath();
    QString folder = QFileInfo(Folder).canonicalFilePath();
    if (program.isEmpty() || folder.isEmpty())
        return false;
    if (program.compare(folder, kPathCase) == 0)
        return true;
    // The slash keeps the match to whole folder names: "/opt/kv/" begins "/opt/kv/bin" but not
    // "/opt/kv2/bin". A root such as "/" already ends in one.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return program.startsWith(folder, kPathCase);
}
} // namespace

QString DialogFolder(const QString& OpenFile) {
    if (!OpenFile.isEmpty()) {
        // The file itself need not exist any more. When its folder is gone too, the choice goes on
        // as if no file were open.
        const QString folder = QFileInfo(OpenFile).absolutePath();
        if (IsFolder(folder))
            return folder;
    }
    const QString current = QDir::currentPath();
    if (!HoldsProgram(current))
        return current;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return IsFolder(documents) ? documents : QDir::homePath();
}

TQtFileDialogs::TQtFileDialogs(TDialogRules Rules, std::function<QString()> OpenFile)
    : FRules(std::move(Rules)), FOpenFile(std::move(OpenFile)) {}

std::optional<QString> TQtFileDialogs::Run(QFileDialog& Dialog, const QString& Filter,
                                           const QString& Name) {
    // Calling an empty std::function throws, so one that was never set counts as no open file.
    Dialog.setDirectory(DialogFolder(FOpenFile ? FOpenFile() : QString()));
    Dialog.setNameFilter(Filter);
    if (!Name.isEmpty())
        Dialog.selectFile(Name);
    if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QFileInfo(Dialog.selectedFiles().constFirst()).absoluteFilePath();
}

std::optional<QString> TQtFileDialogs::AskOpenPath(QWidget* Parent) {
    QFileDialog dialog(Parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return Run(dialog, FRules.WeaponFilter, kProposedName);
}

std::optional<QString> TQtFileDialogs::AskSavePath(QWidget* Parent) {
    QFileDialog dialog(Parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!FRules.ConfirmsOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // Run sets the folder, so the bare name is enough: with "/guns/rifle.dat" open, the dialog
    // starts in "/guns" and proposes "rifle.dat".
    const QString open = FOpenFile ? FOpenFile() : QString();
    return Run(dialog, FRules.WeaponFilter,
               open.isEmpty() ? kProposedName : QFileInfo(open).fileName());
}

std::optional<QString> TQtFileDialogs::AskComparePath(QWidget* Parent) {
    QFileDialog dialog(Parent, QStringLiteral("Compare With"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return Run(dialog, FRules.WeaponFilter, {});
}

std::optional<QString> TQtFileDialogs::AskPatchPath(QWidget* Parent) {
    QFileDialog dialog(Parent, QStringLiteral("Apply Patch"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return Run(dialog, FRules.PatchFilter, {});
}

QStringList TQtFileDialogs::AskOpenPaths(QWidget* Parent, const QString& Title) {
    QFileDialog dialog(Parent, Title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setDirectory(DialogFolder(FOpenFile ? FOpenFile() : QString()));
    dialog.setNameFilter(FRules.WeaponFilter);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    QStringList paths;
    for (const QString& path : dialog.selectedFiles())
        paths.append(QFileInfo(path).absoluteFilePath());
    return paths;
}
