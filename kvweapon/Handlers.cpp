// The window's event handlers: what the user does reaches the form here, and each handler
// hands it to the entry editor or the file command it stands for. None calls another: what
// a command changes in the document reaches both entry editors through its signals.
#include "kvweapon.h"

#include "EntryEditor.h"
#include "FileCommands.h"
#include "GunAimingView.h"
#include "WeaponDocument.h"
#include "WeaponView.h"

#include <QCoreApplication>

void TVoVodariZoForm::FormShow() {
    FDocument = std::make_unique<TWeaponDocument>();
    // The entry editors first: the window's own reactions see what they show.
    FWeapons->Follow(FDocument.get());
    FGunAiming->Follow(FDocument.get());
    FFiles->SetDocument(FDocument.get());
    connect(FDocument.get(), &TWeaponDocument::CleanChanged, this, [this] { UpdateModified(); });
    connect(FDocument.get(), &TWeaponDocument::Loaded, this, [this] { ShowLoadedFile(); });
    connect(FDocument.get(), &TWeaponDocument::Reloaded, this, [this] { ShowLoadedFile(); });
    connect(FDocument.get(), &TWeaponDocument::PathChanged, this,
            [this](const QString& Path) { ShowFileName(Path); });
}

void TVoVodariZoForm::FormClose() {
    FFiles->SetDocument(nullptr);
    FWeapons->Follow(nullptr);
    FGunAiming->Follow(nullptr);
    FDocument->disconnect(this);
    FDocument.reset();
}

void TVoVodariZoForm::WeaponBoxChange() {
    // What the pages hold is kept before they show the pick.
    FWeapons->Pick();
}

void TVoVodariZoForm::WeaponBoxDropDown() {
    FWeapons->Settle();
}

void TVoVodariZoForm::TabSheet4Show() {
    FGunAiming->Restart();
}

void TVoVodariZoForm::GunAimBoxChange() {
    FGunAiming->Pick();
}

void TVoVodariZoForm::GunAimBoxDropDown() {
    FGunAiming->Settle();
}

void TVoVodariZoForm::LoadButtonClick() {
    FFiles->Open();
}

void TVoVodariZoForm::SaveButtonClick() {
    ShowSaved(FFiles->Save());
}

void TVoVodariZoForm::SaveAsButtonClick() {
    ShowSaved(FFiles->SaveAs());
}

void TVoVodariZoForm::ExitButtonClick() {
    // Closing asks about unsaved changes; a cancelled close keeps the program running.
    if (close())
        QCoreApplication::quit();
}

void TVoVodariZoForm::ReloadClick() {
    FFiles->Reload();
}

void TVoVodariZoForm::UndoClick() {
    FFiles->Undo();
}

void TVoVodariZoForm::RedoClick() {
    FFiles->Redo();
}
