/*
 * Moves a weapon entry between its stored bytes and the controls of three pages, and shuts the
 * controls its fire type has no field for. Show fills the controls and must run before the others
 * count on them, since it builds two of the pages. From then on a change of the fire type text
 * reruns ShowCarriedControls. A control's enabled state is the record of whether its field is
 * carried: Boxes and Differs read it and pass over disabled controls.
 */
#include "WeaponView.h"

#include "AnimationPage.h"
#include "Captions.h"
#include "ControlText.h"
#include "Cp1252.h"
#include "FlagsPage.h"
#include "GeneralPage.h"

#include "FieldNames.h"
#include "RecordLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace {
// The value boxes of the weapon pages, paired in order with WeaponSlots(); a box too many
// or too few does not compile.
std::array<QWidget*, kWeaponSlotCount> WeaponSlotControls(const TGeneralPage& General,
                                                          const TAnimationPage& Animation) {
    // The pointers are copied at the time of the call, so the Animation page must be built first.
    // Position is the slot number: slot 1 is ComboBox1, the fire type.
    return std::to_array<QWidget*>({
        General.Edit1,    General.ComboBox1, General.Edit2,    General.Edit3,     General.Edit4,
        General.Edit5,    General.ComboBox2, General.Edit6,    General.Edit7,     General.Edit8,
        General.Edit9,    General.Edit10,    General.Edit11,   General.ComboBox3, Animation.Edit12,
        Animation.Edit13, Animation.Edit14,  Animation.Edit15, Animation.Edit16,  Animation.Edit17,
        Animation.Edit18, Animation.Edit19,  Animation.Edit20, Animation.Edit21,  Animation.Edit22,
        Animation.Edit23, Animation.Edit24,  Animation.Edit25,
    });
}
} // namespace

TWeaponView::TWeaponView(TGeneralPage& General, TAnimationPage& Animation, TFlagsPage& Flags,
                         QTabWidget& Tabs)
    : FGeneral(General), FAnimation(Animation), FFlags(Flags), FTabs(Tabs) {
    // The connection has no receiver object to end it, and the lambda holds this, so the handle is
    // kept for the destructor.
    FFireTypeWatch = QObject::connect(FGeneral.ComboBox1, &QComboBox::currentTextChanged,
                                      [this] { FireTypeEdited(); });
}

TWeaponView::~TWeaponView() {
    // The combo box belongs to the page and may outlive the view; a later edit would otherwise
    // call into a destroyed object.
    QObject::disconnect(FFireTypeWatch);
}

void TWeaponView::Show(const TWeaponBinding::TShown& Shown) {
    FAnimation.Build();
    FFlags.Build();
    FShowing = true;
    const auto controls = WeaponSlotControls(FGeneral, FAnimation);
    for (std::size_t slot = 0; slot < controls.size(); ++slot) {
        controls[slot]->setEnabled(true);
        SetControlBytes(controls[slot], Shown.Boxes.Slots[slot]);
    }
    const auto boxes = FFlags.FlagBoxes();
    for (std::size_t flag = 0; flag < boxes.size(); ++flag) {
        boxes[flag]->setEnabled(true);
        boxes[flag]->setChecked(Shown.Boxes.Flags[flag]);
    }
    FShowing = false;
    FShownOnce = true;
    // Runs once every control holds this entry's values, so what gets set aside is this entry's
    // and nothing kept from an earlier one can come back.
    ShowCarriedControls(true);
    ShowCaptions(WeaponLayoutFor(Shown.Page[TRecordField::FireType]).Kind == TLayoutKind::Melee);
}

// With Remember, every control is gone through and the uncarried ones have their present value
// stored. Without it, only controls whose state changes are touched: a box showing 30 is stored,
// emptied and disabled when its field goes, and shows 30 again when the field returns.
void TWeaponView::ShowCarriedControls(bool Remember) {
    const TRecordLayout& layout = WeaponLayoutFor(ControlBytes(FGeneral.ComboBox1));
    const auto controls = WeaponSlotControls(FGeneral, FAnimation);
    for (std::size_t slot = 0; slot < controls.size(); ++slot) {
        QWidget* control = controls[slot];
        const bool carried = WeaponSlotCarried(static_cast<int>(slot), layout);
        // Without this skip, a second change between fire types that both lack the field would
        // store the emptied text over the kept one. isEnabledTo leaves the tabs' own state out, so
        // disabling the whole window does not count.
        if (carried == control->isEnabledTo(&FTabs) && !Remember)
            continue;
        if (carried) {
            control->setEnabled(true);
            if (!Remember)
                SetControlText(control, FHiddenTexts[slot]);
        } else {
            FHiddenTexts[slot] = ControlText(control);
            SetControlText(control, QString());
            control->setEnabled(false);
        }
    }
    const auto boxes = FFlags.FlagBoxes();
    for (std::size_t flag = 0; flag < boxes.size(); ++flag) {
        QCheckBox* box = boxes[flag];
        const bool carried = FlagCarried(static_cast<int>(flag), layout);
        if (carried == box->isEnabledTo(&FTabs) && !Remember)
            continue;
        if (carried) {
            box->setEnabled(true);
            if (!Remember)
                box->setChecked(FHiddenChecks[flag]);
        } else {
            FHiddenChecks[flag] = box->isChecked();
            box->setChecked(false);
            box->setEnabled(false);
        }
    }
}

void TWeaponView::FireTypeEdited() {
    // The show sets the fire type before the boxes it governs hold the entry's values.
    if (!FShowing && FShownOnce)
        ShowCarriedControls(false);
}

void TWeaponView::ShowCaptions(bool Melee) {
    const auto setCaption = [](QLabel* Label, const char* Caption) {
        SetCaption(Label, QString::fromLatin1(Caption));
    };
    setCaption(FGeneral.Label9, Melee ? "Base Combo:" : "Animation Group:");
    setCaption(FGeneral.Label10, Melee ? "Num Combos:" : "Ammo Clip:");
    setCaption(FGeneral.Label11, Melee ? "Steath Animation:" : "Damage:");
    for (QWidget* control :
         {static_cast<QWidget*>(FGeneral.Label12), static_cast<QWidget*>(FGeneral.Edit9),
          static_cast<QWidget*>(FGeneral.Edit10), static_cast<QWidget*>(FGeneral.Edit11),
          static_cast<QWidget*>(FGeneral.Label13), static_cast<QWidget*>(FGeneral.ComboBox3)})
        control->setVisible(!Melee);
    // Hiding the tab changes no enabled state, so it does not decide what Boxes reads.
    FTabs.setTabVisible(FTabs.indexOf(&FAnimation), !Melee);
}

TWeaponPage TWeaponView::Boxes() const {
    const auto controls = WeaponSlotControls(FGeneral, FAnimation);
    const bool melee = WeaponLayoutFor(ControlBytes(FGeneral.ComboBox1)).Kind == TLayoutKind::Melee;
    TWeaponPage boxes;
    for (std::size_t slot = 0; slot < controls.size(); ++slot) {
        // The slot keeps its default value; the text set aside in FHiddenTexts is not handed out.
        if (!controls[slot]->isEnabledTo(&FTabs))
            continue;
        const TWeaponSlot& meaning = WeaponSlots()[slot];
        // The name serves the error for an unstorable character. Melee is dereferenced, which
        // relies on slots without a melee field being disabled and skipped above.
        boxes.Slots[slot] =
            TypedControlBytes(controls[slot], FieldName(melee ? *meaning.Melee : meaning.Other));
    }
    const auto flags = FFlags.FlagBoxes();
    for (std::size_t flag = 0; flag < flags.size(); ++flag)
        boxes.Flags[flag] = flags[flag]->isEnabledTo(&FTabs) && flags[flag]->isChecked();
    return boxes;
}

// Compares as text, not bytes, so a typed character the file cannot hold counts as a difference
// here instead of throwing as in Boxes.
bool TWeaponView::Differs(const TWeaponBinding::TShown& Shown) const {
    const auto controls = WeaponSlotControls(FGeneral, FAnimation);
    for (std::size_t slot = 0; slot < controls.size(); ++slot)
        if (controls[slot]->isEnabledTo(&FTabs) &&
            ControlText(controls[slot]) != FromCp1252(Shown.Boxes.Slots[slot]))
            return true;
    const auto flags = FFlags.FlagBoxes();
    for (std::size_t flag = 0; flag < flags.size(); ++flag)
        if (flags[flag]->isEnabledTo(&FTabs) && flags[flag]->isChecked() != Shown.Boxes.Flags[flag])
            return true;
    return false;
}
