#include "kvweapon.h"

#include "Captions.h"
#include "ControlText.h"
#include "Cp1252.h"

#include "EntryEdit.h"
#include "RecordLayout.h"
#include "SkillCodes.h"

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

bool IsSkillSlot(std::size_t Slot) {
    return Slot == static_cast<std::size_t>(WeaponSlotOf(F::SkillLevel));
}

// The text a slot's box shows for its stored bytes. A skill code the table does not know
// is shown, and kept, as it stands.
std::string ShownBytes(std::size_t Slot, const std::string& Stored) {
    if (!IsSkillSlot(Slot))
        return Stored;
    const std::string name = SkillCodeToName(Stored);
    return name.empty() ? Stored : name;
}

// The stored bytes a box's changed text stands for.
std::string StoredBytes(std::size_t Slot, std::string Text) {
    if (!IsSkillSlot(Slot))
        return Text;
    const std::string code = SkillNameToCode(Text);
    return code.empty() ? Text : code;
}

QStringList Texts(const std::array<QWidget*, kWeaponSlotCount>& Controls) {
    QStringList texts;
    for (const QWidget* control : Controls)
        texts << ControlText(control);
    return texts;
}
} // namespace

TPageSnapshot TVoVodariZoForm::CaptureWeaponPages() const {
    TPageSnapshot snapshot{Texts(WeaponSlotControls(*this)), {}};
    for (const QCheckBox* box : FlagBoxes())
        snapshot.Checks << box->isChecked();
    return snapshot;
}

void TVoVodariZoForm::WeaponBoxChange() {
    const std::string name = ToCp1252(WeaponBox->currentText());
    const int line = ResolveEntry(*FWeaponLines, WeaponListing(), name);
    const TWeaponPage page = ReadWeaponPage(line < 0 ? std::string() : FWeaponLines->Get(line));

    const auto controls = WeaponSlotControls(*this);
    for (std::size_t slot = 0; slot < controls.size(); ++slot)
        SetControlBytes(controls[slot], ShownBytes(slot, page.Slots[slot]));
    const auto boxes = FlagBoxes();
    for (std::size_t flag = 0; flag < boxes.size(); ++flag)
        boxes[flag]->setChecked(page.Flags[flag]);

    ShowWeaponCaptions(WeaponLayoutFor(page[F::FireType]).Kind == TLayoutKind::Melee);
    FShownWeaponValues = {page, Texts(controls)};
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

TWeaponPage TVoVodariZoForm::EditedWeaponPage() const {
    const auto controls = WeaponSlotControls(*this);
    TWeaponPage edited;
    for (std::size_t slot = 0; slot < controls.size(); ++slot) {
        const int box = static_cast<int>(slot);
        edited.Slots[slot] = FShownWeaponValues.Unchanged(box, ControlText(controls[slot]))
                                 ? FShownWeaponValues.Stored.Slots[slot]
                                 : StoredBytes(slot, ControlBytes(controls[slot]));
    }
    const auto boxes = FlagBoxes();
    for (std::size_t flag = 0; flag < boxes.size(); ++flag)
        edited.Flags[flag] = boxes[flag]->isChecked();
    return edited;
}

std::string TVoVodariZoForm::ComposeWeaponLine(const std::string& OldLine) {
    TWeaponPage edited = EditedWeaponPage();
    std::string newLine = CommitWeaponPage(OldLine, FShownWeaponValues.Stored, edited);
    // The pages now show what the line holds.
    FShownWeaponValues = {std::move(edited), Texts(WeaponSlotControls(*this))};
    return newLine;
}

bool TVoVodariZoForm::CommitWeaponPages() {
    return CommitPage(WeaponBox, WeaponListing(), FShownWeapon, CaptureWeaponPages(),
                      [this](const std::string& OldLine) { return ComposeWeaponLine(OldLine); });
}

void TVoVodariZoForm::WeaponBoxDropDown() {
    if (!CommitWeaponPages())
        WeaponBoxChange();
}

void TVoVodariZoForm::WeaponBoxPicked() {
    CommitWeaponPages();
    WeaponBoxChange();
}
