#include "kvweapon.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QStatusBar>
#include <QTabWidget>

namespace {
constexpr int kGunAimingTab = 3;

std::string NativePath(const QString& Path) {
    return QFile::encodeName(Path).toStdString();
}
} // namespace

void TVoVodariZoForm::LoadButtonClick() {
    if (const auto path = FDialogs->AskOpenPath(this))
        LoadFile(*path);
}

void TVoVodariZoForm::LoadFile(const QString& Path) {
    LineList loaded;
    loaded.LoadFromFile(NativePath(Path)); // a failed read changes nothing
    *FWeaponLines = std::move(loaded);
    FCurrentFileName = Path;
    StatusBar->showMessage("Loading " + Path);

    // Edits still on the pages belong to the previous document.
    FShownWeapon = {};
    FShownGunAim = {};
    RefillEntryBox(WeaponBox, WeaponListing(), 0);
    WeaponBoxChange();
    RefillEntryBox(GunAimBox, GunAimingListing(), -1);
    GunAimBoxChange();

    WeaponBox->setEnabled(true);
    GunAimBox->setEnabled(true);
    WeaponPage->setTabVisible(kGunAimingTab, true);
    // The Gun Aiming page fills itself when it comes to the front; it may be there already.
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
    if (!HasDocument())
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
    if (!path)
        return;
    TabSheet4Show();
    WeaponBoxDropDown();
    GunAimBoxDropDown();
    SaveTo(*path);
}

void TVoVodariZoForm::SaveTo(const QString& Path) {
    FWeaponLines->SaveToFile(NativePath(Path));
    StatusBar->showMessage("Saved .. " + Path);
}

void TVoVodariZoForm::ExitButtonClick() {
    close();
    QCoreApplication::quit();
}
