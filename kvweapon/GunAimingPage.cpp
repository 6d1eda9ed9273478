#include "GunAimingPage.h"

#include "PageControls.h"

#include <QLabel>

namespace {
using namespace PageControls;

const TControlRow<TGunAimingPage> kList[] = {
    {KV_CONTROL(TGunAimingPage, GunAimBox), 8, 16, kEditW, kEditH, nullptr},
};
// After the list, in focus order, column by column; a label names the field after it.
const TControlRow<TGunAimingPage> kControls[] = {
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

TGunAimingPage::TGunAimingPage(QWidget* Parent) : TLazyPage(Parent) {
    setObjectName(QStringLiteral("TabSheet4"));
    // The list's own entry editor holds it from the start.
    GroupBox4 = CreatePageGroup(this, "GroupBox4", "Gun Aiming:", 265, 201);
    BuildControls<TGunAimingPage>(*this, GroupBox4, kList);
    // A list is named by its own name where the platform reads names of lists; on Linux it
    // is read by its value and named by the labels that point at it, so one points at it
    // here, unseen: the page shows no caption for it.
    const QString entry = QStringLiteral("Gun Aiming entry");
    GunAimBox->setAccessibleName(entry);
    auto* label = new QLabel(entry, GroupBox4);
    label->setObjectName(QStringLiteral("GunAimBoxName"));
    label->setBuddy(GunAimBox);
    label->hide();
}

void TGunAimingPage::MakeControls() {
    BuildControls<TGunAimingPage>(*this, GroupBox4, kControls);
    ReportEdits(this, [this] { emit Changed(); });
}

QList<QWidget*> TGunAimingPage::Fields() const {
    QList<QWidget*> fields = FieldsOf<TGunAimingPage>(*this, kList);
    if (IsBuilt())
        fields << FieldsOf<TGunAimingPage>(*this, kControls);
    return fields;
}
