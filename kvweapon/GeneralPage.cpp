/*
 * Builds the general page in full in its constructor, unlike the pages made when first needed. The
 * table kControls places and captions the labels, edits and boxes inside the group box, and Fields
 * reads the same table to list the controls. Once they exist, the constructor fills the fire type
 * and skill boxes, leaves all three boxes without a selection and passes edits on through Changed.
 * ComboBox2 gets no items here.
 */
#include "GeneralPage.h"

#include "AccessibleNames.h"
#include "PageControls.h"

#include "SkillCodes.h"

#include <string>

namespace {
using namespace PageControls;

// In focus order, down each column from left to right; a label names the field after it.
const TControlRow<TGeneralPage> kControls[] = {
    {KV_CONTROL(TGeneralPage, Label2), 8, 16, kFitText, kLabelH, "Weapon Name:"},
    {KV_CONTROL(TGeneralPage, Edit1), 8, 32, kEditW, kEditH, nullptr},
    {KV_CONTROL(TGeneralPage, Label3), 8, 56, kFitText, kLabelH, "Fire Type:"},
    {KV_CONTROL(TGeneralPage, ComboBox1), 8, 72, kEditW, kEditH, nullptr},
    {KV_CONTROL(TGeneralPage, Label4), 8, 96, kFitText, kLabelH, "Target Range:"},
    {KV_CONTROL(TGeneralPage, Edit2), 8, 112, kEditW, kEditH, nullptr},
    {KV_CONTROL(TGeneralPage, Label5), 8, 136, kFitText, kLabelH, "Weapon Range:"},
    {KV_CONTROL(TGeneralPage, Edit3), 8, 152, kEditW, kEditH, nullptr},
    {KV_CONTROL(TGeneralPage, Label6), 136, 16, kFitText, kLabelH, "Model ID:"},
    {KV_CONTROL(TGeneralPage, Edit4), 136, 32, kEditW, kEditH, nullptr},
    {KV_CONTROL(TGeneralPage, Label7), 136, 56, kFitText, kLabelH, "Model ID 2:"},
    {KV_CONTROL(TGeneralPage, Edit5), 136, 72, kEditW, kEditH, nullptr},
    {KV_CONTROL(TGeneralPage, Label8), 136, 96, kFitText, kLabelH, "Weapon Slot:"},
    {KV_CONTROL(TGeneralPage, ComboBox2), 136, 112, kEditW, kEditH, nullptr},
    {KV_CONTROL(TGeneralPage, Label9), 136, 136, kFitText, kLabelH, "Animation Group:"},
    {KV_CONTROL(TGeneralPage, Edit6), 136, 152, kEditW, kEditH, nullptr},
    {KV_CONTROL(TGeneralPage, Label10), 264, 16, kFitText, kLabelH, "Weapon slot:"},
    {KV_CONTROL(TGeneralPage, Edit7), 264, 32, kEditW, kEditH, nullptr},
    {KV_CONTROL(TGeneralPage, Label11), 264, 56, kFitText, kLabelH, "Ammo Clip:"},
    {KV_CONTROL(TGeneralPage, Edit8), 264, 72, kEditW, kEditH, nullptr},
    {KV_CONTROL(TGeneralPage, Label12), 264, 96, kFitText, kLabelH, "Fire Offset x, y, z:"},
    {KV_CONTROL(TGeneralPage, Edit9), 264, 112, kShortW, kEditH, nullptr},
    {KV_CONTROL(TGeneralPage, Edit10), 304, 112, kShortW, kEditH, nullptr},
    {KV_CONTROL(TGeneralPage, Edit11), 344, 112, kShortW, kEditH, nullptr},
    {KV_CONTROL(TGeneralPage, Label13), 264, 136, kFitText, kLabelH, "Skill Level:"},
    {KV_CONTROL(TGeneralPage, ComboBox3), 264, 152, kEditW, kEditH, nullptr},
};

// The box takes these in order, so an item's index is its place here: MELEE is 0 and CAMERA is 5.
const char* const kFireTypes[] = {"MELEE",       "PROJECTILE", "INSTANT_HIT",
                                  "AREA_EFFECT", "USE",        "CAMERA"};
} // namespace

TGeneralPage::TGeneralPage(QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("TabSheet1"));
    GroupBox1 = CreatePageGroup(this, "GroupBox1", "General", 393, 193);
    BuildControls<TGeneralPage>(*this, GroupBox1, kControls);
    for (const char* fireType : kFireTypes)
        ComboBox1->addItem(QLatin1String(fireType));
    // Codes 0 to 3 are added in turn, so an item's index in the box equals its skill code.
    for (int code = 0; code <= 3; ++code)
        ComboBox3->addItem(QString::fromStdString(SkillCodeToName(std::to_string(code))));
    // A QComboBox selects its first item when an empty box is filled, so the selection is cleared
    // after the filling; otherwise the page would show MELEE with no entry loaded.
    for (QComboBox* box : {ComboBox1, ComboBox2, ComboBox3})
        box->setCurrentIndex(-1);
    // Without a name of its own a box is read by its group's caption ("General").
    NameShared(Label12, {Edit9, Edit10, Edit11});
    // Comes after the filling and clearing above, so that setting up the boxes does not count as
    // an edit.
    ReportEdits(this, [this] { emit Changed(); });
}

// ChainFocus links these in the order given, so moving a row in kControls also changes where Tab
// goes next.
QList<QWidget*> TGeneralPage::Fields() const {
    return FieldsOf<TGeneralPage>(*this, kControls);
}
