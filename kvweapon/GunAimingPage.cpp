/*
 * Shows one gun aiming entry in nine line edits and reads back what was typed over it. ShowEntry
 * writes the stored bytes to the fields and remembers both those bytes and the resulting texts in
 * FValues. Edited compares each field with the remembered text to choose between stored and typed
 * bytes, and Committed makes the written values the new basis for that comparison. All of them go
 * through GunAimControls, so a slot number means the same field everywhere.
 */
#include "GunAimingPage.h"

#include "PageControls.h"

#include "ControlText.h"

#include "FieldEdit.h"
#include "RecordLayout.h"

#include <array>
#include <utility>

namespace {
using namespace PageControls;

// In focus order, column by column; a label names the field after it.
const TControlRow<TGunAimingPage> kControls[] = {
    {KV_CONTROL(TGunAimingPage, GunAimBox), 8, 16, kEditW, kEditH, nullptr},
    {KV_CONTROL(TGunAimingPage, Label24), 8, 40, kFitText, kLabelH, "Aim X:"},
    {KV_CONTROL(TGunAimingPage, Edit26), 8, 56, kEditW, kEditH, nullptr},
    {KV_CONTROL(TGunAimingPage, Label25), 8, 80, kFitText, kLabelH, "Aim Y:"},
    {KV_CONTROL(TGunAimingPage, Edit27), 8, 96, kEditW, kEditH, nullptr},
    {KV_CONTROL(TGunAimingPage, Label33), 8, 120, kFitText, kLabelH, "Reload A:"},
    {KV_CONTROL(TGunAimingPage, Edit30), 8, 136, kEditW, kEditH, nullptr},
    {KV_CONTROL(TGunAimingPage, Label34), 8, 160, kFitText, kLabelH, "Reload B:"},
    {KV_CONTROL(TGunAimingPage, Edit31), 8, 176, kEditW, kEditH, nullptr},
    {KV_CONTROL(TGunAimingPage, Label37), 136, 0, kFitText, kLabelH, "Name:"},
    {KV_CONTROL(TGunAimingPage, Edit34), 136, 16, kEditW, kEditH, nullptr},
    {KV_CONTROL(TGunAimingPage, Label31), 136, 40, kFitText, kLabelH, "Duck X:"},
    {KV_CONTROL(TGunAimingPage, Edit28), 136, 56, kEditW, kEditH, nullptr},
    {KV_CONTROL(TGunAimingPage, Label32), 136, 80, kFitText, kLabelH, "Duck Y:"},
    {KV_CONTROL(TGunAimingPage, Edit29), 136, 96, kEditW, kEditH, nullptr},
    {KV_CONTROL(TGunAimingPage, Label36), 136, 120, kFitText, kLabelH, "Crouch Reload A:"},
    {KV_CONTROL(TGunAimingPage, Edit32), 136, 136, kEditW, kEditH, nullptr},
    {KV_CONTROL(TGunAimingPage, Label35), 136, 160, kFitText, kLabelH, "Crouch Reload B:"},
    {KV_CONTROL(TGunAimingPage, Edit33), 136, 176, kEditW, kEditH, nullptr},
};
} // namespace

namespace {
// The edits of the page in the order of the record's fields 2 to 10.
std::array<QLineEdit*, kGunAimSlotCount> GunAimControls(const TGunAimingPage& Page) {
    // This order differs from the focus order: Edit34 is slot 0 although it heads the second
    // column. The slot also indexes TGunAimPage and the layout's Fields, so moving an edit here
    // would write its text to another field.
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

TGunAimingPage::TGunAimingPage(QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("TabSheet4"));
    GroupBox4 = CreatePageGroup(this, "GroupBox4", "Gun Aiming:", 265, 201);
    BuildControls<TGunAimingPage>(*this, GroupBox4, kControls);
    // Connected after BuildControls, because only line edits that already exist are found.
    ReportEdits(this, [this] { emit Changed(); });
}

QList<QWidget*> TGunAimingPage::Fields() const {
    return FieldsOf<TGunAimingPage>(*this, kControls);
}

void TGunAimingPage::ShowEntry(const TGunAimPage& Page, const std::string& Name) {
    const auto edits = GunAimControls(*this);
    for (std::size_t slot = 0; slot < edits.size(); ++slot)
        SetControlBytes(edits[slot], Page[slot]);
    // The texts are read back from the controls instead of being derived from Page, so a later
    // comparison is with what the fields really held.
    FValues = {Page, Texts(edits)};
    // Capture has to follow the loop above, or the snapshot would describe the previous entry.
    FShown = {true, Name, Capture()};
}

// The page has no check boxes, so the list of checks stays empty.
TPageSnapshot TGunAimingPage::Capture() const {
    return {Texts(GunAimControls(*this)), {}};
}

TGunAimPage TGunAimingPage::Edited() const {
    const auto edits = GunAimControls(*this);
    TGunAimPage edited;
    // If only Edit27 was retyped, slot 2 takes its typed bytes and the other eight slots keep
    // their stored ones. The layout's field name goes along with the typed text.
    for (std::size_t slot = 0; slot < edits.size(); ++slot)
        edited[slot] =
            FValues.Unchanged(static_cast<int>(slot), edits[slot]->text())
                ? FValues.Stored[slot]
                : TypedControlBytes(edits[slot],
                                    FieldName(LayoutOf(TLayoutKind::GunAiming).Fields[slot]));
    return edited;
}

void TGunAimingPage::Committed(TGunAimPage Edited) {
    // Only FValues is replaced; the field texts and FShown stay as they are.
    FValues = {std::move(Edited), Texts(GunAimControls(*this))};
}
