#include "kvweapon.h"

#include "WeaponList.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>
#include <QUrl>

bool TVoVodariZoForm::SettleUnsavedChanges() {
    if (!HasUnsavedChanges())
        return true;
    switch (FQuestions->AskSaveChanges(this)) {
    case TUnsavedAnswer::Save:
        // A save that cannot write throws, which ends the caller too; one with no file to
        // write leaves the changes unsaved.
        SaveLoadedFile();
        return !HasUnsavedChanges();
    case TUnsavedAnswer::Discard:
        return true;
    case TUnsavedAnswer::Cancel:
        break;
    }
    return false;
}

void TVoVodariZoForm::LoadChosenFile() {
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
    FDocument->Load(Path); // a failed read changes nothing; another document, another history
    ShowLoadedFile();
    // Loaded all the same: the lines are kept and written back as they were.
    if (!HasWeaponList(FDocument->Lines()))
        FQuestions->TellWarning(this, QString::fromLatin1(kNoWeaponListText));
}

void TVoVodariZoForm::ShowLoadedFile() {
    FPages.Clear();
    StatusBar->showMessage("Loading " + FDocument->Path());

    // Show without committing: edits still on the pages belong to the previous document.
    RefillEntryBox(WeaponBox, WeaponListing(), 0);
    ShowWeaponEntry();
    {
        // The gun-aiming list is filled when its page comes to the front.
        const QSignalBlocker blocker(TabSheet4->GunAimBox);
        TabSheet4->GunAimBox->clear();
    }
    ShowGunAimEntry();

    WeaponBox->setEnabled(true);
    TabSheet4->GunAimBox->setEnabled(true);
    WeaponPage->setTabVisible(WeaponPage->indexOf(TabSheet4), true);
    // The page may be in front already.
    if (WeaponPage->currentWidget() == TabSheet4)
        RestartGunAimList();
}

bool TVoVodariZoForm::HasDocument() {
    if (FDocument->HasFile())
        return true;
    StatusBar->showMessage("Nothing to save");
    return false;
}

void TVoVodariZoForm::SaveLoadedFile() {
    if (!HasDocument())
        return;
    const bool saved = FDocument->Save([this] {
        SettleWeaponPages();
        RestartGunAimList();
        SettleGunAimPage();
    });
    if (saved)
        StatusBar->showMessage("Saved .. " + FDocument->Path());
}

void TVoVodariZoForm::SaveCopyAs() {
    if (!HasDocument())
        return;
    const auto path = FDialogs->AskSavePath(this);
    if (!path)
        return;
    // A copy: Save goes on writing the loaded file.
    const bool saved = FDocument->SaveCopy(*path, [this] {
        RestartGunAimList();
        SettleWeaponPages();
        SettleGunAimPage();
    });
    if (saved)
        StatusBar->showMessage("Saved .. " + *path);
}
