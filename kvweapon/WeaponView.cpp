/*
 * Fills the weapon pages from a page of stored bytes and builds such a page back from what the
 * boxes hold. Showing an entry sets every box, then empties and disables those the fire type's
 * layout lacks, and last records the texts as the baseline. Reading back compares each box with
 * that baseline, so an untouched value keeps its exact bytes. Boxes, stored slots and hidden texts
 * share one index, and a box's enabled state marks whether its field is carried.
 */
#include "WeaponView.h"

#include "AnimationPage.h"
#include "Captions.h"
#include "ControlText.h"
#include "FlagsPage.h"
#include "GeneralPage.h"

#include "FieldEdit.h"
#include "FieldNames.h"
#include "RecordLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include <utility>

namespace {
using F = TRecordField;

// The value boxes of the weapon pages, paired in order with WeaponSlots(); a box too many
// or too few does not compile.
std::array<QWidget*, kWeaponSlotCount> WeaponSlotControls(const TGeneralPage& General,
                                                          const TAnimationPage& Animation) {
    // The compiler checks only the count, so the order must be kept by hand: index 0 is Edit1, 1
    // is ComboBox1, 14 is Edit12. Two boxes swapped here would show and write each other's fields.
    return std::to_array<QWidget*>({
        General.Edit1,    General.ComboBox1, General.Edit2,    General.Edit3,     General.Edit4,
        General.Edit5,    General.ComboBox2, General.Edit6,    General.Edit7,     General.Edit8,
        General.Edit9,    General.Edit10,    General.Edit11,   General.ComboBox3, Animation.Edit12,
        Animation.Edit13, Animation.Edit14,  Animation.Edit15, Animation.Edit16,  Animation.Edit17,
        Animation.Edit18, Animation.Edit19,  Animation.Edit20, Animation.Edit21,  Animation.Edit22,
        Animation.Edit23, Animation.Edit24,  Animation.Edit25,
    });
}

// The field a slot's box shows (its meaning in the layouts other than melee: the skill is
// the same slot in all that carry it).
TFieldRef SlotRef(std::size_t Slot) {
    return {WeaponSlots()[Slot].Other, 0};
}

// The text a slot's box shows for its stored bytes, and the bytes its changed text stands
// for: the core's rules for a value shown and typed.
std::string ShownBytes(std::size_t Slot, const std::string& Stored) {
    return ShownValue(SlotRef(Slot), Stored);
}
std::string StoredBytes(std::size_t Slot, const std::string& Text) {
    return TypedValue(SlotRef(Slot), Text);
}

} // namespace

TWeaponView::TWeaponView(TGeneralPage& General, TAnimationPage& Animation, TFlagsPage& Flags,
                         QTabWidget& Tabs)
    : FGeneral(General), FAnimation(Animation), FFlags(Flags), FTabs(Tabs) {
    // The connection has no receiver object that would end it with the view, so its handle is kept
    // for the destructor. Otherwise the combo box could call into a destroyed view.
    FFireTypeWatch = QObject::connect(FGeneral.ComboBox1, &QComboBox::currentTextChanged,
                                      [this] { FireTypeEdited(); });
}

TWeaponView::~TWeaponView() {
    QObject::disconnect(FFireTypeWatch);
}

// Takes the boxes as they stand, so a disabled one counts as empty or unchecked here, while
// Texts() gives its hidden text instead.
TPageSnapshot TWeaponView::Capture() const {
    TPageSnapshot snapshot;
    for (const QWidget* control : WeaponSlotControls(FGeneral, FAnimation))
        snapshot.Texts << ControlText(control);
    for (const QCheckBox* box : FFlags.FlagBoxes())
        snapshot.Checks << box->isChecked();
    return snapshot;
}

void TWeaponView::ShowEntry(const TWeaponPage& Page, const std::string& Name) {
    // Setting ComboBox1 below emits its text change. The flag keeps FireTypeEdited() from hiding
    // or restoring boxes while they hold a mix of the old entry and the new one.
    FShowing = true;
    const auto controls = WeaponSlotControls(FGeneral, FAnimation);
    for (std::size_t slot = 0; slot < controls.size(); ++slot) {
        controls[slot]->setEnabled(true);
        SetControlBytes(controls[slot], ShownBytes(slot, Page.Slots[slot]));
    }
    const auto boxes = FFlags.FlagBoxes();
    for (std::size_t flag = 0; flag < boxes.size(); ++flag) {
        boxes[flag]->setEnabled(true);
        boxes[flag]->setChecked(Page.Flags[flag]);
    }
    FShowing = false;
    // Every box now holds this entry's value, so what is emptied is remembered from this entry and
    // not from the one before.
    ShowCarriedControls(true);

    // Captions and the Animation tab follow the stored fire type. Typing another one changes which
    // boxes are enabled, but the captions wait for the next show.
    ShowCaptions(WeaponLayoutFor(Page[F::FireType]).Kind == TLayoutKind::Melee);
    // Both baselines are taken after the boxes are emptied: Texts() needs the hidden texts in
    // place, and the snapshot must match what is on screen.
    FValues = {Page, Texts()};
    FShown = {true, Name, Capture()};
}

// With Remember set, each box has just been filled, so hidden values are stored and none restored.
// Without it, only boxes whose carried state changes are touched. For example, a box showing "12"
// that the new layout lacks stores "12" and goes empty; when a later fire type carries it again,
// "12" returns.
void TWeaponView::ShowCarriedControls(bool Remember) {
    const TRecordLayout& layout = WeaponLayoutFor(ControlBytes(FGeneral.ComboBox1));
    const auto controls = WeaponSlotControls(FGeneral, FAnimation);
    for (std::size_t slot = 0; slot < controls.size(); ++slot) {
        QWidget* control = controls[slot];
        const bool carried = WeaponSlotCarried(static_cast<int>(slot), layout);
        // A box that is already disabled must be skipped here, or its empty text would overwrite
        // the remembered one. Asking relative to the tab widget leaves out whether the tab widget
        // itself is disabled.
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
            // The check is saved before it is cleared; the other order would remember false for
            // every hidden flag.
            FHiddenChecks[flag] = box->isChecked();
            box->setChecked(false);
            box->setEnabled(false);
        }
    }
}

void TWeaponView::FireTypeEdited() {
    // The show sets the fire type before the boxes it governs hold the entry's values.
    if (!FShowing && FShown.Valid)
        ShowCarriedControls(false);
}

// Reading hidden texts for disabled boxes keeps the baseline independent of the layout: a box that
// is emptied and later restored still equals its baseline text, so its stored bytes survive.
QStringList TWeaponView::Texts() const {
    const auto controls = WeaponSlotControls(FGeneral, FAnimation);
    QStringList texts;
    for (std::size_t slot = 0; slot < controls.size(); ++slot)
        texts << (controls[slot]->isEnabledTo(&FTabs) ? ControlText(controls[slot])
                                                      : FHiddenTexts[slot]);
    return texts;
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
    FTabs.setTabVisible(FTabs.indexOf(&FAnimation), !Melee);
}

// Builds a full page without changing the view, so a throw on a typed character leaves the boxes
// and the baseline as they were.
TWeaponPage TWeaponView::Edited() const {
    const auto controls = WeaponSlotControls(FGeneral, FAnimation);
    const TRecordLayout& layout = WeaponLayoutFor(ControlBytes(FGeneral.ComboBox1));
    TWeaponPage edited;
    for (std::size_t slot = 0; slot < controls.size(); ++slot) {
        const int box = static_cast<int>(slot);
        // A disabled box's field is not in the line that will be written.
        if (!controls[slot]->isEnabledTo(&FTabs) ||
            FValues.Unchanged(box, ControlText(controls[slot]))) {
            edited.Slots[slot] = FValues.Stored.Slots[slot];
            continue;
        }
        const TWeaponSlot& meaning = WeaponSlots()[slot];
        // Melee is dereferenced unchecked, so each slot enabled under the melee layout must have a
        // melee field. This field only supplies the name passed along with the box; the conversion
        // to stored bytes goes by Other.
        const TRecordField field =
            layout.Kind == TLayoutKind::Melee ? *meaning.Melee : meaning.Other;
        const std::string bytes = TypedControlBytes(controls[slot], FieldName(field));
        edited.Slots[slot] = StoredBytes(slot, bytes);
    }
    const auto boxes = FFlags.FlagBoxes();
    // A disabled flag box is unchecked on screen, so its stored value is taken; reading the box
    // would turn a hidden set flag into a cleared one.
    for (std::size_t flag = 0; flag < boxes.size(); ++flag)
        edited.Flags[flag] = boxes[flag]->isEnabledTo(&FTabs) ? boxes[flag]->isChecked()
                                                              : FValues.Stored.Flags[flag];
    return edited;
}

// Renews the baseline without refilling the boxes. The next Edited() then compares with the
// committed texts and keeps the committed bytes for boxes not touched since.
void TWeaponView::Committed(TWeaponPage Edited) {
    // The pages now show what the line holds.
    FValues = {std::move(Edited), Texts()};
}
