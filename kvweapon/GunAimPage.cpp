/*
 * Moves gun aiming entries between the page and the document: showing reads an entry through
 * FPages into TabSheet4, and committing sends the page's edited values back through
 * FDocument->Change.
 */
#include "kvweapon.h"

#include "ControlText.h"
#include "Cp1252.h"

#include "EntryEdit.h"
#include "FieldEdit.h"

#include <QLineEdit>

#include <array>

int TVoVodariZoForm::CommitGunAimEdits() {
    // Without a shown line there is nothing to write to, and -1 tells the caller so.
    if (FPages.ShownLine(FDocument->Session(), TEntryList::GunAiming) < 0)
        return -1;
    TGunAimPage edited = TabSheet4->Edited();
    const int line = WithTextOfValues([&] {
        return FDocument->Change(
            [&](TEditSession& Session) { return FPages.CommitGunAim(Session, edited); });
    });
    // Runs only after the change has returned, so an exception leaves the page comparing against
    // its earlier stored values.
    TabSheet4->Committed(std::move(edited));
    return line;
}

void TVoVodariZoForm::RestartGunAimList() {
    // Edits made before the user looked at another page are kept, not thrown away.
    CommitGunAimPage();
    RefillEntryBox(TabSheet4->GunAimBox, GunAimingListing(), 0);
    ShowGunAimEntry();
}

void TVoVodariZoForm::ShowGunAimEntry() {
    const std::string name = ToCp1252(TabSheet4->GunAimBox->currentText());
    TabSheet4->ShowEntry(FPages.ShowGunAim(FDocument->Session(), name), name);
}

bool TVoVodariZoForm::CommitGunAimPage() {
    return CommitPage(TabSheet4->GunAimBox, GunAimingListing(), *TabSheet4,
                      [this] { return CommitGunAimEdits(); });
}

void TVoVodariZoForm::SettleGunAimPage() {
    // When nothing was committed, the fields are filled again from the session.
    if (!CommitGunAimPage())
        ShowGunAimEntry();
}
