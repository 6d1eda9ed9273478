#include "GunAimingPage.h"

#include "PageControls.h"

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

TGunAimingPage::TGunAimingPage(QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("TabSheet4"));
    GroupBox4 = CreatePageGroup(this, "GroupBox4", "Gun Aiming:", 265, 201);
    BuildControls<TGunAimingPage>(*this, GroupBox4, kControls);
    ReportEdits(this, [this] { emit Changed(); });
}

QList<QWidget*> TGunAimingPage::Fields() const {
    return FieldsOf<TGunAimingPage>(*this, kControls);
}
