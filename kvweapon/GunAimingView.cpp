#include "GunAimingView.h"

#include "ControlText.h"
#include "Cp1252.h"
#include "GunAimingPage.h"

#include "FieldNames.h"
#include "RecordLayout.h"

#include <QLineEdit>

#include <array>

namespace {
// The edits of the page in the order of the record's fields 2 to 10.
std::array<QLineEdit*, kGunAimSlotCount> GunAimControls(const TGunAimingPage& Page) {
    return std::to_array({Page.Edit34, Page.Edit26, Page.Edit27, Page.Edit28, Page.Edit29,
                          Page.Edit30, Page.Edit31, Page.Edit32, Page.Edit33});
}
} // namespace

void TGunAimingView::Show(const TGunAimBinding::TShown& Shown) {
    FPage.Build();
    const auto edits = GunAimControls(FPage);
    for (std::size_t slot = 0; slot < edits.size(); ++slot)
        SetControlBytes(edits[slot], Shown.Boxes[slot]);
}

TGunAimPage TGunAimingView::Boxes() const {
    const auto edits = GunAimControls(FPage);
    TGunAimPage boxes;
    for (std::size_t slot = 0; slot < edits.size(); ++slot)
        boxes[slot] = TypedControlBytes(edits[slot],
                                        FieldName(LayoutOf(TLayoutKind::GunAiming).Fields[slot]));
    return boxes;
}

bool TGunAimingView::Differs(const TGunAimBinding::TShown& Shown) const {
    const auto edits = GunAimControls(FPage);
    for (std::size_t slot = 0; slot < edits.size(); ++slot)
        if (edits[slot]->text() != FromCp1252(Shown.Boxes[slot]))
            return true;
    return false;
}
