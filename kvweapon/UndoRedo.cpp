#include "kvweapon.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QUndoStack>

bool TVoVodariZoForm::HasUnsavedChanges() const {
    if (!FSession)
        return false;
    return !FSession->IsClean() || HasPendingEdits(WeaponBox, FShownWeapon, CaptureWeaponPages()) ||
           HasPendingEdits(GunAimBox, FShownGunAim, CaptureGunAimPage());
}

void TVoVodariZoForm::UpdateModified() {
    setWindowModified(HasUnsavedChanges());
}

void TVoVodariZoForm::WatchEdits() {
    const auto update = [this] { UpdateModified(); };
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        connect(edit, &QLineEdit::textChanged, this, update);
    for (QCheckBox* box : findChildren<QCheckBox*>())
        connect(box, &QCheckBox::toggled, this, update);
    connect(FUndoStack, &QUndoStack::cleanChanged, this, update);
}

void TVoVodariZoForm::UndoClick() {
    // What the pages hold becomes a step of its own first, so the undo cannot drop it.
    WeaponBoxDropDown();
    GunAimBoxDropDown();
    FUndoStack->undo();
}

void TVoVodariZoForm::RedoClick() {
    // An edit on the pages is a new change, and a new change ends what could be redone.
    WeaponBoxDropDown();
    GunAimBoxDropDown();
    FUndoStack->redo();
}

void TVoVodariZoForm::ShowChangedLine(TEntryComboBox* Box, const TEntryListing& Listing, int Line) {
    FPages.ShowChanged(*FSession, Line);
    // Bring the change into view: the page that shows it goes to the front.
    const bool gunAiming = Box == GunAimBox;
    QWidget* front = WeaponPage->currentWidget();
    if (gunAiming && front != TabSheet4)
        WeaponPage->setCurrentWidget(TabSheet4);
    else if (!gunAiming && (front == TabSheet4 || front == TabSheet5))
        WeaponPage->setCurrentWidget(TabSheet1);

    // A line no listed name reaches leaves the selection where it was.
    const int position = EntryPosition(FSession->Lines(), Listing, Line);
    RefillEntryBox(Box, Listing, position < 0 ? Box->currentIndex() : position);
    if (gunAiming)
        GunAimBoxChange();
    else
        WeaponBoxChange();
}
