#include "kvweapon.h"

#include "ControlText.h"
#include "Cp1252.h"

#include "LineFields.h"
#include "RecordLayout.h"

#include <QLineEdit>

#include <utility>
#include <vector>

namespace {
std::vector<std::pair<QLineEdit*, TRecordField>> GunAimBindings(const TVoVodariZoForm& Form) {
    using F = TRecordField;
    return {
        {Form.Edit34, F::Name},    {Form.Edit26, F::AimX},          {Form.Edit27, F::AimY},
        {Form.Edit28, F::DuckX},   {Form.Edit29, F::DuckY},         {Form.Edit30, F::ReloadA},
        {Form.Edit31, F::ReloadB}, {Form.Edit32, F::CrouchReloadA}, {Form.Edit33, F::CrouchReloadB},
    };
}
} // namespace

TPageSnapshot TVoVodariZoForm::CaptureGunAimPage() const {
    TPageSnapshot snapshot;
    for (const auto& [edit, field] : GunAimBindings(*this))
        snapshot.Texts << edit->text();
    return snapshot;
}

std::string TVoVodariZoForm::ComposeGunAimLine() const {
    TRecordValues values;
    for (const auto& [edit, field] : GunAimBindings(*this))
        values[field] = ControlBytes(edit);
    return ComposeLine(LayoutOf(TLayoutKind::GunAiming), values);
}

void TVoVodariZoForm::TabSheet4Show() {
    // Edits made before the user looked at another page are kept, not thrown away.
    CommitGunAimPage();
    RefillEntryBox(GunAimBox, GunAimingListing(), 0);
    GunAimBoxChange();
}

void TVoVodariZoForm::GunAimBoxChange() {
    const std::string name = ToCp1252(GunAimBox->currentText());
    const int line = ResolveEntry(*FWeaponLines, GunAimingListing(), name);
    const TLineFields fields(line < 0 ? std::string() : FWeaponLines->Get(line));
    const TRecordLayout& layout = LayoutOf(TLayoutKind::GunAiming);
    for (const auto& [edit, field] : GunAimBindings(*this))
        SetControlBytes(edit, fields.FieldView(layout.FieldNumber(field)));
    FShownGunAim = {true, name, CaptureGunAimPage()};
}

bool TVoVodariZoForm::CommitGunAimPage() {
    return CommitPage(GunAimBox, GunAimingListing(), FShownGunAim, CaptureGunAimPage(),
                      [this] { return ComposeGunAimLine(); });
}

void TVoVodariZoForm::GunAimBoxDropDown() {
    if (!CommitGunAimPage())
        GunAimBoxChange();
}

void TVoVodariZoForm::GunAimBoxPicked() {
    CommitGunAimPage();
    GunAimBoxChange();
}
