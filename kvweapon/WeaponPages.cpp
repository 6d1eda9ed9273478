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
std::array<QWidget*, kWeaponSlotCount> WeaponSlotControls(const TVoVodariZoForm& Form) {
    return std::to_array<QWidget*>({
        Form.Edit1,     Form.ComboBox1, Form.Edit2,  Form.Edit3,  Form.Edit4,  Form.Edit5,
        Form.ComboBox2, Form.Edit6,     Form.Edit7,  Form.Edit8,  Form.Edit9,  Form.Edit10,
        Form.Edit11,    Form.ComboBox3, Form.Edit12, Form.Edit13, Form.Edit14, Form.Edit15,
        Form.Edit16,    Form.Edit17,    Form.Edit18, Form.Edit19, Form.Edit20, Form.Edit21,
        Form.Edit22,    Form.Edit23,    Form.Edit24, Form.Edit25,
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
    for (const QWidget* control : WeaponSlotControls(*this))
        snapshot.Texts << ControlText(control);
    for (const QCheckBox* box : FlagBoxes())
        snapshot.Checks << box->isChecked();
    return snapshot;
}

void TVoVodariZoForm::WeaponBoxChange() {
    const std::string name = ToCp1252(WeaponBox->currentText());
    const TWeaponPage page = FPages.ShowWeapon(FDocument->Session(), name);

    FShowingWeapon = true;
    const auto controls = WeaponSlotControls(*this);
    for (std::size_t slot = 0; slot < controls.size(); ++slot) {
        controls[slot]->setEnabled(true);
        SetControlBytes(controls[slot], ShownBytes(slot, page.Slots[slot]));
    }
    const auto boxes = FlagBoxes();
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
    const TRecordLayout& layout = WeaponLayoutFor(ControlBytes(ComboBox1));
    const auto controls = WeaponSlotControls(*this);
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
    const auto boxes = FlagBoxes();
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
    const auto controls = WeaponSlotControls(*this);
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
    setCaption(Label9, Melee ? "Base Combo:" : "Animation Group:");
    setCaption(Label10, Melee ? "Num Combos:" : "Ammo Clip:");
    setCaption(Label11, Melee ? "Steath Animation:" : "Damage:");
    for (QWidget* control : {static_cast<QWidget*>(Label12), static_cast<QWidget*>(Edit9),
                             static_cast<QWidget*>(Edit10), static_cast<QWidget*>(Edit11),
                             static_cast<QWidget*>(Label13), static_cast<QWidget*>(ComboBox3)})
        control->setVisible(!Melee);
    WeaponPage->setTabVisible(WeaponPage->indexOf(TabSheet2), !Melee);
}

TWeaponPage TVoVodariZoForm::EditedWeaponPage() const {
    const auto controls = WeaponSlotControls(*this);
    const TRecordLayout& layout = WeaponLayoutFor(ControlBytes(ComboBox1));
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
    const auto boxes = FlagBoxes();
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
