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

namespace {
using F = TRecordField;

// The value boxes of the weapon pages, paired in order with WeaponSlots(); a box too many
// or too few does not compile.
std::array<QWidget*, kWeaponSlotCount> WeaponSlotControls(const TGeneralPage& General,
                                                          const TAnimationPage& Animation) {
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

TPageSnapshot TVoVodariZoForm::CaptureWeaponPages() const {
    TPageSnapshot snapshot;
    for (const QWidget* control : WeaponSlotControls(*TabSheet1, *TabSheet2))
        snapshot.Texts << ControlText(control);
    for (const QCheckBox* box : TabSheet3->FlagBoxes())
        snapshot.Checks << box->isChecked();
    return snapshot;
}

void TVoVodariZoForm::WeaponBoxChange() {
    const std::string name = ToCp1252(WeaponBox->currentText());
    const TWeaponPage page = FPages.ShowWeapon(FDocument->Session(), name);

    FShowingWeapon = true;
    const auto controls = WeaponSlotControls(*TabSheet1, *TabSheet2);
    for (std::size_t slot = 0; slot < controls.size(); ++slot) {
        controls[slot]->setEnabled(true);
        SetControlBytes(controls[slot], ShownBytes(slot, page.Slots[slot]));
    }
    const auto boxes = TabSheet3->FlagBoxes();
    for (std::size_t flag = 0; flag < boxes.size(); ++flag) {
        boxes[flag]->setEnabled(true);
        boxes[flag]->setChecked(page.Flags[flag]);
    }
    FShowingWeapon = false;
    ShowCarriedControls(true);

    ShowWeaponCaptions(WeaponLayoutFor(page[F::FireType]).Kind == TLayoutKind::Melee);
    FShownWeaponValues = {page, WeaponTexts()};
    FShownWeapon = {true, name, CaptureWeaponPages()};
}

void TVoVodariZoForm::ShowCarriedControls(bool Remember) {
    const TRecordLayout& layout = WeaponLayoutFor(ControlBytes(TabSheet1->ComboBox1));
    const auto controls = WeaponSlotControls(*TabSheet1, *TabSheet2);
    for (std::size_t slot = 0; slot < controls.size(); ++slot) {
        QWidget* control = controls[slot];
        const bool carried = WeaponSlotCarried(static_cast<int>(slot), layout);
        if (carried == control->isEnabledTo(this) && !Remember)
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
    const auto boxes = TabSheet3->FlagBoxes();
    for (std::size_t flag = 0; flag < boxes.size(); ++flag) {
        QCheckBox* box = boxes[flag];
        const bool carried = FlagCarried(static_cast<int>(flag), layout);
        if (carried == box->isEnabledTo(this) && !Remember)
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

void TVoVodariZoForm::FireTypeEdited() {
    // The show sets the fire type before the boxes it governs hold the entry's values.
    if (!FShowingWeapon && FShownWeapon.Valid)
        ShowCarriedControls(false);
}

QStringList TVoVodariZoForm::WeaponTexts() const {
    const auto controls = WeaponSlotControls(*TabSheet1, *TabSheet2);
    QStringList texts;
    for (std::size_t slot = 0; slot < controls.size(); ++slot)
        texts << (controls[slot]->isEnabledTo(this) ? ControlText(controls[slot])
                                                    : FHiddenTexts[slot]);
    return texts;
}

void TVoVodariZoForm::ShowWeaponCaptions(bool Melee) {
    const auto setCaption = [](QLabel* Label, const char* Caption) {
        SetCaption(Label, QString::fromLatin1(Caption));
    };
    setCaption(TabSheet1->Label9, Melee ? "Base Combo:" : "Animation Group:");
    setCaption(TabSheet1->Label10, Melee ? "Num Combos:" : "Ammo Clip:");
    setCaption(TabSheet1->Label11, Melee ? "Steath Animation:" : "Damage:");
    for (QWidget* control :
         {static_cast<QWidget*>(TabSheet1->Label12), static_cast<QWidget*>(TabSheet1->Edit9),
          static_cast<QWidget*>(TabSheet1->Edit10), static_cast<QWidget*>(TabSheet1->Edit11),
          static_cast<QWidget*>(TabSheet1->Label13), static_cast<QWidget*>(TabSheet1->ComboBox3)})
        control->setVisible(!Melee);
    WeaponPage->setTabVisible(WeaponPage->indexOf(TabSheet2), !Melee);
}

TWeaponPage TVoVodariZoForm::EditedWeaponPage() const {
    const auto controls = WeaponSlotControls(*TabSheet1, *TabSheet2);
    const TRecordLayout& layout = WeaponLayoutFor(ControlBytes(TabSheet1->ComboBox1));
    TWeaponPage edited;
    for (std::size_t slot = 0; slot < controls.size(); ++slot) {
        const int box = static_cast<int>(slot);
        // A disabled box's field is not in the line that will be written.
        if (!controls[slot]->isEnabledTo(this) ||
            FShownWeaponValues.Unchanged(box, ControlText(controls[slot]))) {
            edited.Slots[slot] = FShownWeaponValues.Stored.Slots[slot];
            continue;
        }
        const TWeaponSlot& meaning = WeaponSlots()[slot];
        const TRecordField field =
            layout.Kind == TLayoutKind::Melee ? *meaning.Melee : meaning.Other;
        const std::string bytes = TypedControlBytes(controls[slot], FieldName(field));
        edited.Slots[slot] = StoredBytes(slot, bytes);
    }
    const auto boxes = TabSheet3->FlagBoxes();
    for (std::size_t flag = 0; flag < boxes.size(); ++flag)
        edited.Flags[flag] = boxes[flag]->isEnabledTo(this) ? boxes[flag]->isChecked()
                                                            : FShownWeaponValues.Stored.Flags[flag];
    return edited;
}

int TVoVodariZoForm::CommitWeaponEdits() {
    if (FPages.ShownLine(FDocument->Session(), TEntryList::Weapon) < 0)
        return -1;
    TWeaponPage edited = EditedWeaponPage();
    const int line = WithTextOfValues([&] {
        return FDocument->Change(
            [&](TEditSession& Session) { return FPages.CommitWeapon(Session, edited); });
    });
    // The pages now show what the line holds.
    FShownWeaponValues = {std::move(edited), WeaponTexts()};
    return line;
}

bool TVoVodariZoForm::CommitWeaponPages() {
    return CommitPage(WeaponBox, WeaponListing(), FShownWeapon, CaptureWeaponPages(),
                      [this] { return CommitWeaponEdits(); });
}

void TVoVodariZoForm::WeaponBoxDropDown() {
    if (!CommitWeaponPages())
        WeaponBoxChange();
}

void TVoVodariZoForm::WeaponBoxPicked() {
    CommitWeaponPages();
    WeaponBoxChange();
}
