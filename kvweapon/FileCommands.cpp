#include "kvweapon.h"

#include "CorePaths.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>
#include <QUndoStack>
#include <QUrl>

bool TVoVodariZoForm::SettleUnsavedChanges() {
    if (!HasUnsavedChanges())
        return true;
    switch (FQuestions->AskSaveChanges(this)) {
    case TUnsavedAnswer::Save:
        // A save that cannot write throws, which ends the caller too; one with no file to
        // write leaves the changes unsaved.
        SaveButtonClick();
        return !HasUnsavedChanges();
    case TUnsavedAnswer::Discard:
        return true;
    case TUnsavedAnswer::Cancel:
        break;
    }
    return false;
}

void TVoVodariZoForm::LoadButtonClick() {
    if (!SettleUnsavedChanges())
        return;
    if (const auto path = FDialogs->AskOpenPath(this))
        LoadFile(*path);
}

void TVoVodariZoForm::OpenFile(const QString& Path) {
    RunHandler([this, &Path] {
        if (SettleUnsavedChanges())
            LoadFile(QFileInfo(Path).absoluteFilePath());
    });
}

namespace {
// The one local file a drag carries, empty when it carries anything else.
QString DraggedFile(const QMimeData* Data) {
    if (!Data->hasUrls() || Data->urls().size() != 1 || !Data->urls().constFirst().isLocalFile())
        return {};
    return Data->urls().constFirst().toLocalFile();
}
} // namespace

void TVoVodariZoForm::dragEnterEvent(QDragEnterEvent* Event) {
    if (!DraggedFile(Event->mimeData()).isEmpty())
        Event->acceptProposedAction();
}

void TVoVodariZoForm::dropEvent(QDropEvent* Event) {
    const QString path = DraggedFile(Event->mimeData());
    if (path.isEmpty())
        return;
    Event->acceptProposedAction();
    OpenFile(path);
}

void TVoVodariZoForm::LoadFile(const QString& Path) {
    const TFileStamp stamp = FSession->Load(ToCorePath(Path)); // a failed read changes nothing
    FUndoStack->clear();                                       // another document, another history
    FPages.Clear();
    FCurrentFileName = Path;
    WatchLoadedFile(stamp);
    StatusBar->showMessage("Loading " + Path);

    // Show without committing: edits still on the pages belong to the previous document.
    RefillEntryBox(WeaponBox, WeaponListing(), 0);
    WeaponBoxChange();
    {
        // The gun-aiming list is filled when its page comes to the front.
        const QSignalBlocker blocker(GunAimBox);
        GunAimBox->clear();
    }
    GunAimBoxChange();

    WeaponBox->setEnabled(true);
    GunAimBox->setEnabled(true);
    WeaponPage->setTabVisible(WeaponPage->indexOf(TabSheet4), true);
    // The page may be in front already.
    if (WeaponPage->currentWidget() == TabSheet4)
        TabSheet4Show();
}

bool TVoVodariZoForm::HasDocument() {
    if (!FCurrentFileName.isEmpty())
        return true;
    StatusBar->showMessage("Nothing to save");
    return false;
}

void TVoVodariZoForm::SaveButtonClick() {
    if (!HasDocument() || !SettleDiskChange(FCurrentFileName))
        return;
    WeaponBoxDropDown();
    TabSheet4Show();
    GunAimBoxDropDown();
    SaveTo(FCurrentFileName);
}

void TVoVodariZoForm::SaveAsButtonClick() {
    if (!HasDocument())
        return;
    const auto path = FDialogs->AskSavePath(this);
    if (!path || !SettleDiskChange(*path))
        return;
    TabSheet4Show();
    WeaponBoxDropDown();
    GunAimBoxDropDown();
    SaveTo(*path);
}

void TVoVodariZoForm::SaveTo(const QString& Path) {
    const TFileStamp written = FSession->SaveTo(ToCorePath(Path));
    if (IsLoadedFile(Path))
        WatchLoadedFile(written);
    FUndoStack->setClean();
    StatusBar->showMessage("Saved .. " + Path);
}

void TVoVodariZoForm::ExitButtonClick() {
    // Closing asks about unsaved changes; a cancelled close keeps the program running.
    if (close())
        QCoreApplication::quit();
}
