/*
 * Connects the weapon list, the document and the weapon view: the selected name is looked up and
 * shown, and settling commits the pages' edits, then shows the entry anew if the commit returns
 * false.
 */
#include "kvweapon.h"

#include "Captions.h"
#include "ControlText.h"
#include "Cp1252.h"

#include "EntryEdit.h"
#include "FieldEdit.h"
#include "FieldNames.h"
#include "RecordLayout.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include <array>

void TVoVodariZoForm::ShowWeaponEntry() {
    const std::string name = ToCp1252(WeaponBox->currentText());
    FWeaponView->ShowEntry(FPages.ShowWeapon(FDocument->Session(), name), name);
}

int TVoVodariZoForm::CommitWeaponEdits() {
    // With no shown line there is nothing to write against, so this returns before reading the
    // boxes.
    if (FPages.ShownLine(FDocument->Session(), TEntryList::Weapon) < 0)
        return -1;
    TWeaponPage edited = FWeaponView->Edited();
    const int line = WithTextOfValues([&] {
        return FDocument->Change(
            [&](TEditSession& Session) { return FPages.CommitWeapon(Session, edited); });
    });
    // Reached only if the change did not throw, so a failed commit leaves the view's stored bytes
    // alone.
    FWeaponView->Committed(std::move(edited));
    return line;
}

bool TVoVodariZoForm::CommitWeaponPages() {
    return CommitPage(WeaponBox, WeaponListing(), *FWeaponView,
                      [this] { return CommitWeaponEdits(); });
}

void TVoVodariZoForm::SettleWeaponPages() {
    if (!CommitWeaponPages())
        ShowWeaponEntry();
}
