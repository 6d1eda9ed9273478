// The window's event handlers: what the user does reaches the form here, and each handler
// calls the operation it stands for.
#include "kvweapon.h"

#include <QCoreApplication>

void TVoVodariZoForm::WeaponBoxChange() {
    ShowWeaponEntry();
}

void TVoVodariZoForm::WeaponBoxDropDown() {
    SettleWeaponPages();
}

void TVoVodariZoForm::WeaponBoxPicked() {
    CommitWeaponPages();
    ShowWeaponEntry();
}

void TVoVodariZoForm::TabSheet4Show() {
    RestartGunAimList();
}

void TVoVodariZoForm::GunAimBoxChange() {
    ShowGunAimEntry();
}

void TVoVodariZoForm::GunAimBoxDropDown() {
    SettleGunAimPage();
}

void TVoVodariZoForm::GunAimBoxPicked() {
    CommitGunAimPage();
    ShowGunAimEntry();
}

void TVoVodariZoForm::LoadButtonClick() {
    LoadChosenFile();
}

void TVoVodariZoForm::SaveButtonClick() {
    SaveLoadedFile();
}

void TVoVodariZoForm::SaveAsButtonClick() {
    SaveCopyAs();
}

void TVoVodariZoForm::ExitButtonClick() {
    // Closing asks about unsaved changes; a cancelled close keeps the program running.
    if (close())
        QCoreApplication::quit();
}

void TVoVodariZoForm::UndoClick() {
    UndoStep();
}

void TVoVodariZoForm::RedoClick() {
    RedoStep();
}
