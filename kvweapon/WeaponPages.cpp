#include "kvweapon.h"

#include "Captions.h"
#include "ControlText.h"
#include "Cp1252.h"

#include "FlagCodes.h"
#include "LineFields.h"
#include "RecordLayout.h"
#include "SkillCodes.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include <optional>
#include <vector>

namespace {
using F = TRecordField;

// Which value of a weapon record a control of the weapon pages holds: one meaning
// in the melee layout (none where melee has no such field) and one in the others.
struct TWeaponBinding {
    QWidget* Control;
    std::optional<TRecordField> Melee;
    TRecordField Other;
};

bool IsMelee(std::string_view FireType) {
    return WeaponLayoutFor(FireType).Kind == TLayoutKind::Melee;
}

// The field a control is shown from. Melee entries read the fields they lack at the
// numbers the projectile layout gives them.
int ShownField(const TWeaponBinding& Binding, bool Melee) {
    if (Melee && Binding.Melee)
        return LayoutOf(TLayoutKind::Melee).FieldNumber(*Binding.Melee);
    return LayoutOf(TLayoutKind::Projectile).FieldNumber(Binding.Other);
}

int FlagsField(bool Melee) {
    return LayoutOf(Melee ? TLayoutKind::Melee : TLayoutKind::Projectile).FieldNumber(F::Flags);
}

std::vector<TWeaponBinding> WeaponBindings(const TVoVodariZoForm& Form) {
    return {
        {Form.Edit1, F::Name, F::Name},
        {Form.ComboBox1, F::FireType, F::FireType},
        {Form.Edit2, F::TargetRange, F::TargetRange},
        {Form.Edit3, F::WeaponRange, F::WeaponRange},
        {Form.Edit4, F::ModelId, F::ModelId},
        {Form.Edit5, F::ModelId2, F::ModelId2},
        {Form.ComboBox2, F::WeaponSlot, F::WeaponSlot},
        {Form.Edit6, F::BaseCombo, F::AnimationGroup},
        {Form.Edit7, F::NumCombos, F::AmmoClip},
        {Form.Edit8, F::StealthAnimation, F::Damage},
        {Form.Edit9, std::nullopt, F::FireOffsetX},
        {Form.Edit10, std::nullopt, F::FireOffsetY},
        {Form.Edit11, std::nullopt, F::FireOffsetZ},
        {Form.ComboBox3, std::nullopt, F::SkillLevel},
        {Form.Edit12, std::nullopt, F::SkillLevelToGet},
        {Form.Edit13, std::nullopt, F::Accuracy},
        {Form.Edit14, std::nullopt, F::MoveSpeed},
        {Form.Edit15, std::nullopt, F::LoopStart},
        {Form.Edit16, std::nullopt, F::LoopEnd},
        {Form.Edit17, std::nullopt, F::LoopFire},
        {Form.Edit18, std::nullopt, F::Loop2Start},
        {Form.Edit19, std::nullopt, F::Loop2End},
        {Form.Edit20, std::nullopt, F::Loop2Fire},
        {Form.Edit21, std::nullopt, F::BreakoutTime},
        {Form.Edit22, std::nullopt, F::Speed},
        {Form.Edit23, std::nullopt, F::Radius},
        {Form.Edit24, std::nullopt, F::LifeSpan},
        {Form.Edit25, std::nullopt, F::Spread},
    };
}

// The box that shows weight Weight of flag group Group, null where the group has none.
QCheckBox* FlagBox(const std::array<QCheckBox*, kFlagCount>& Boxes, int Group, int Weight) {
    const auto index = FlagIndex(Group, Weight);
    return index ? Boxes[static_cast<std::size_t>(*index)] : nullptr;
}

bool IsChecked(const QCheckBox* Box) {
    return Box && Box->isChecked();
}
} // namespace

TPageSnapshot TVoVodariZoForm::CaptureWeaponPages() const {
    TPageSnapshot snapshot;
    for (const auto& binding : WeaponBindings(*this))
        snapshot.Texts << ControlText(binding.Control);
    for (const QCheckBox* box : FlagBoxes())
        snapshot.Checks << box->isChecked();
    return snapshot;
}

void TVoVodariZoForm::WeaponBoxChange() {
    const std::string name = ToCp1252(WeaponBox->currentText());
    const int line = ResolveEntry(*FWeaponLines, WeaponListing(), name);
    const TLineFields fields(line < 0 ? std::string() : FWeaponLines->Get(line));

    const std::string_view fireType = fields.FieldView(3);
    const bool melee = IsMelee(fireType);
    for (const auto& binding : WeaponBindings(*this)) {
        const std::string_view value = fields.FieldView(ShownField(binding, melee));
        if (binding.Control == ComboBox3) {
            // A code the skill table does not know is shown, and kept, as it stands.
            const std::string skill = SkillCodeToName(value);
            SetControlBytes(ComboBox3, skill.empty() ? value : skill);
        } else {
            SetControlBytes(binding.Control, value);
        }
    }

    const auto boxes = FlagBoxes();
    for (QCheckBox* box : boxes)
        box->setChecked(false);
    const std::string_view flags = fields.FieldView(FlagsField(melee));
    for (int group = 1; group <= kFlagGroupCount && group <= static_cast<int>(flags.size());
         ++group)
        HexDigitToFlags(flags.substr(static_cast<std::size_t>(group - 1), 1),
                        FlagBox(boxes, group, 1), FlagBox(boxes, group, 2),
                        FlagBox(boxes, group, 4), FlagBox(boxes, group, 8));

    ShowWeaponCaptions(melee);
    FShownWeapon = {true, name, CaptureWeaponPages()};
}

void TVoVodariZoForm::ShowWeaponCaptions(bool Melee) {
    const auto setCaption = [](QLabel* Label, const char* Caption) {
        SetCaption(Label, QString::fromLatin1(Caption));
    };
    setCaption(Label9, Melee ? "Base Combo:" : "Animation Group:");
    setCaption(Label10, Melee ? "Num Combos:" : "Ammo Clip:");
    setCaption(Label11, Melee ? "Steath Animation:" : "Damage:");
    for (QWidget* control : {static_cast<QWidget*>(Label12), static_cast<QWidget*>(Edit9),
                             static_cast<QWidget*>(Edit10), static_cast<QWidget*>(Edit11),
                             static_cast<QWidget*>(Label13), static_cast<QWidget*>(ComboBox3)})
        control->setVisible(!Melee);
    WeaponPage->setTabVisible(WeaponPage->indexOf(TabSheet2), !Melee);
}

std::string TVoVodariZoForm::ComposeWeaponLine() const {
    const TRecordLayout& layout = WeaponLayoutFor(ControlBytes(ComboBox1));
    const bool melee = layout.Kind == TLayoutKind::Melee;
    TRecordValues values;
    for (const auto& binding : WeaponBindings(*this)) {
        const std::optional<TRecordField> field = melee ? binding.Melee : binding.Other;
        if (!field)
            continue;
        std::string text = ControlBytes(binding.Control);
        if (*field == F::SkillLevel) {
            const std::string code = SkillNameToCode(text);
            values[*field] = code.empty() ? std::move(text) : code;
        } else {
            values[*field] = std::move(text);
        }
    }
    const auto boxes = FlagBoxes();
    for (int group = 1; group <= layout.FlagDigits; ++group)
        values[F::Flags] += FlagsToHexDigit(
            IsChecked(FlagBox(boxes, group, 1)), IsChecked(FlagBox(boxes, group, 2)),
            IsChecked(FlagBox(boxes, group, 4)), IsChecked(FlagBox(boxes, group, 8)));
    return ComposeLine(layout, values);
}

bool TVoVodariZoForm::CommitWeaponPages() {
    return CommitPage(WeaponBox, WeaponListing(), FShownWeapon, CaptureWeaponPages(),
                      [this] { return ComposeWeaponLine(); });
}

void TVoVodariZoForm::WeaponBoxDropDown() {
    if (!CommitWeaponPages())
        WeaponBoxChange();
}

void TVoVodariZoForm::WeaponBoxPicked() {
    CommitWeaponPages();
    WeaponBoxChange();
}
