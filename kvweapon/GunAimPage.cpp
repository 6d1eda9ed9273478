#include "kvweapon.h"

#include "ControlText.h"
#include "Cp1252.h"

#include "EntryEdit.h"
#include "FieldEdit.h"

#include <QLineEdit>

#include <array>

namespace {
// The edits of the page in the order of the record's fields 2 to 10.
std::array<QLineEdit*, kGunAimSlotCount> GunAimControls(const TGunAimingPage& Page) {
    return std::to_array({Page.Edit34, Page.Edit26, Page.Edit27, Page.Edit28, Page.Edit29,
                          Page.Edit30, Page.Edit31, Page.Edit32, Page.Edit33});
}

QStringList Texts(const std::array<QLineEdit*, kGunAimSlotCount>& Edits) {
    QStringList texts;
    for (const QLineEdit* edit : Edits)
        texts << edit->text();
    return texts;
}
} // namespace

TPageSnapshot TVoVodariZoForm::CaptureGunAimPage() const {
    return {Texts(GunAimControls(*TabSheet4)), {}};
}

TGunAimPage TVoVodariZoForm::EditedGunAimPage() const {
    const auto edits = GunAimControls(*TabSheet4);
    TGunAimPage edited;
    for (std::size_t slot = 0; slot < edits.size(); ++slot)
        edited[slot] =
            FShownGunAimValues.Unchanged(static_cast<int>(slot), edits[slot]->text())
                ? FShownGunAimValues.Stored[slot]
                : TypedControlBytes(edits[slot],
                                    FieldName(LayoutOf(TLayoutKind::GunAiming).Fields[slot]));
    return edited;
}

int TVoVodariZoForm::CommitGunAimEdits() {
    if (FPages.ShownLine(FDocument->Session(), TEntryList::GunAiming) < 0)
        return -1;
    TGunAimPage edited = EditedGunAimPage();
    const int line = WithTextOfValues([&] {
        return FDocument->Change(
            [&](TEditSession& Session) { return FPages.CommitGunAim(Session, edited); });
    });
    FShownGunAimValues = {std::move(edited), Texts(GunAimControls(*TabSheet4))};
    return line;
}

void TVoVodariZoForm::TabSheet4Show() {
    // Edits made before the user looked at another page are kept, not thrown away.
    CommitGunAimPage();
    RefillEntryBox(TabSheet4->GunAimBox, GunAimingListing(), 0);
    GunAimBoxChange();
}

void TVoVodariZoForm::GunAimBoxChange() {
    const std::string name = ToCp1252(TabSheet4->GunAimBox->currentText());
    const TGunAimPage page = FPages.ShowGunAim(FDocument->Session(), name);
    const auto edits = GunAimControls(*TabSheet4);
    for (std::size_t slot = 0; slot < edits.size(); ++slot)
        SetControlBytes(edits[slot], page[slot]);
    FShownGunAimValues = {page, Texts(edits)};
    FShownGunAim = {true, name, CaptureGunAimPage()};
}

bool TVoVodariZoForm::CommitGunAimPage() {
    return CommitPage(TabSheet4->GunAimBox, GunAimingListing(), FShownGunAim, CaptureGunAimPage(),
                      [this] { return CommitGunAimEdits(); });
}

void TVoVodariZoForm::GunAimBoxDropDown() {
    if (!CommitGunAimPage())
        GunAimBoxChange();
}

void TVoVodariZoForm::GunAimBoxPicked() {
    CommitGunAimPage();
    GunAimBoxChange();
}
