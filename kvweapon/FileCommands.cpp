#include "kvweapon.h"

#include "CorePaths.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>

void TVoVodariZoForm::LoadButtonClick() {
    if (const auto path = FDialogs->AskOpenPath(this))
        LoadFile(*path);
}

void TVoVodariZoForm::LoadFile(const QString& Path) {
    LineList loaded;
    loaded.LoadFromFile(ToCorePath(Path)); // a failed read changes nothing
    *FWeaponLines = std::move(loaded);
    FCurrentFileName = Path;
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
    FWeaponLines->SaveToFile(ToCorePath(Path));
    StatusBar->showMessage("Saved .. " + Path);
}

void TVoVodariZoForm::ExitButtonClick() {
    close();
    QCoreApplication::quit();
}
