#include "kvweapon.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>

bool TVoVodariZoForm::HasUnsavedChanges() const {
    if (!FDocument)
        return false;
    return !FDocument->IsClean() || HasPendingEdits(WeaponBox, *FWeaponView) ||
           HasPendingEdits(TabSheet4->GunAimBox, *TabSheet4);
}

void TVoVodariZoForm::UpdateModified() {
    setWindowModified(HasUnsavedChanges());
}

void TVoVodariZoForm::WatchEdits() {
    const auto update = [this] { UpdateModified(); };
    connect(TabSheet1, &TGeneralPage::Changed, this, update);
    connect(TabSheet2, &TAnimationPage::Changed, this, update);
    connect(TabSheet3, &TFlagsPage::Changed, this, update);
    connect(TabSheet4, &TGunAimingPage::Changed, this, update);
}

void TVoVodariZoForm::UndoStep() {
    // What the pages hold becomes a step of its own first, so the undo cannot drop it.
    SettleWeaponPages();
    SettleGunAimPage();
    FDocument->Undo();
}

void TVoVodariZoForm::RedoStep() {
    // An edit on the pages is a new change, and a new change ends what could be redone.
    SettleWeaponPages();
    SettleGunAimPage();
    FDocument->Redo();
}

void TVoVodariZoForm::ShowChangedLine(int Line) {
    const TPageBinding::TShownAnew anew = FPages.ShowChanged(FDocument->Session(), Line);
    // The list whose entry the line is; a line neither reaches (a comment, the end of the
    // list) refills the weapon list where it was.
    const bool gunAiming = EntryPosition(FDocument->Lines(), WeaponListing(), Line) < 0 &&
                           EntryPosition(FDocument->Lines(), GunAimingListing(), Line) >= 0;
    if (gunAiming)
        ShowChangedLine(TabSheet4->GunAimBox, GunAimingListing(), Line);
    else
        ShowChangedLine(WeaponBox, WeaponListing(), Line);
    // A step of several lines (a reload) may have changed the other page's line too: it
    // shows what its name reaches now, or nothing.
    if (gunAiming ? !anew.Weapon : !anew.GunAim)
        return;
    TEntryComboBox* other = gunAiming ? WeaponBox : TabSheet4->GunAimBox;
    const TEntryListing& listing = gunAiming ? WeaponListing() : GunAimingListing();
    const int shown = FPages.ShownLine(FDocument->Session(),
                                       gunAiming ? TEntryList::Weapon : TEntryList::GunAiming);
    RefillEntryBox(other, listing,
                   shown < 0 ? -1 : EntryPosition(FDocument->Lines(), listing, shown));
    if (gunAiming)
        WeaponBoxChange();
    else
        GunAimBoxChange();
}

void TVoVodariZoForm::ShowChangedLine(TEntryComboBox* Box, const TEntryListing& Listing, int Line) {
    // Bring the change into view: the page that shows it goes to the front.
    const bool gunAiming = Box == TabSheet4->GunAimBox;
    QWidget* front = WeaponPage->currentWidget();
    if (gunAiming && front != TabSheet4)
        WeaponPage->setCurrentWidget(TabSheet4);
    else if (!gunAiming && (front == TabSheet4 || front == TabSheet5))
        WeaponPage->setCurrentWidget(TabSheet1);

    // A line no listed name reaches leaves the selection where it was.
    const int position = EntryPosition(FDocument->Lines(), Listing, Line);
    RefillEntryBox(Box, Listing, position < 0 ? Box->currentIndex() : position);
    if (gunAiming)
        ShowGunAimEntry();
    else
        ShowWeaponEntry();
}
