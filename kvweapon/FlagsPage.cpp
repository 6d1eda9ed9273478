/*
 * Builds the flags page on demand: the constructor only names the page, and MakeControls later
 * creates the group box, the headings and a check box per entry of kFlags. That table gives the
 * captions and groups, while the parallel kFlagBoxes decides which member holds flag i, so both
 * must keep the same order. FlagBoxes hands the members out in that order.
 */
#include "FlagsPage.h"

#include "PageControls.h"

#include "FlagCodes.h"

#include <QCheckBox>

namespace {
using namespace PageControls;

// The groups' headings; the boxes come from kFlags.
const TControlRow<TFlagsPage> kHeadings[] = {
    {KV_CONTROL(TFlagsPage, Label26), 8, 16, kFitText, kLabelH, "1st:"},
    {KV_CONTROL(TFlagsPage, Label27), 8, 104, kFitText, kLabelH, "2nd:"},
    {KV_CONTROL(TFlagsPage, Label28), 96, 16, kFitText, kLabelH, "3rd:"},
    {KV_CONTROL(TFlagsPage, Label29), 104, 104, kFitText, kLabelH, "4th:"},
    {KV_CONTROL(TFlagsPage, Label30), 208, 16, kFitText, kLabelH, "5th:"},
};

// Flag i is CheckBox(i + 1); its caption, group and place in the group come from kFlags.
constexpr std::array<QCheckBox * TFlagsPage::*, kFlagCount> kFlagBoxes{
    &TFlagsPage::CheckBox1,  &TFlagsPage::CheckBox2,  &TFlagsPage::CheckBox3,
    &TFlagsPage::CheckBox4,  &TFlagsPage::CheckBox5,  &TFlagsPage::CheckBox6,
    &TFlagsPage::CheckBox7,  &TFlagsPage::CheckBox8,  &TFlagsPage::CheckBox9,
    &TFlagsPage::CheckBox10, &TFlagsPage::CheckBox11, &TFlagsPage::CheckBox12,
    &TFlagsPage::CheckBox13, &TFlagsPage::CheckBox14, &TFlagsPage::CheckBox15,
    &TFlagsPage::CheckBox16, &TFlagsPage::CheckBox17,
};
// Where each group's first box sits in GroupBox3; the others follow below it.
constexpr std::array<QPoint, kFlagGroupCount> kFlagGroupOrigins{{
    {8, 32},
    {8, 120},
    {104, 32},
    {104, 120},
    {208, 32},
}};
constexpr int kFlagPitch = 16;
constexpr int kFlagBoxW = 97;
constexpr int kFlagBoxH = 17;
} // namespace

TFlagsPage::TFlagsPage(QWidget* Parent) : TLazyPage(Parent) {
    setObjectName(QStringLiteral("TabSheet3"));
}

void TFlagsPage::MakeControls() {
    GroupBox3 = CreatePageGroup(this, "GroupBox3", "Flags:", 393, 193);
    BuildControls<TFlagsPage>(*this, GroupBox3, kHeadings);
    std::array<int, kFlagGroupCount> boxesInGroup{};
    for (std::size_t i = 0; i < kFlags.size(); ++i) {
        // Groups count from 1 in kFlags; a number outside 1 to kFlagGroupCount would index past
        // both the origins and the counters.
        const auto group = static_cast<std::size_t>(kFlags[i].Group - 1);
        const QPoint origin = kFlagGroupOrigins[group];
        auto* box = new QCheckBox(GroupBox3);
        box->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        // The counter holds how many boxes the group already has, and its increment puts the next
        // one a pitch lower: the third box of group 2 lands at 120 + 16 * 2 = 152.
        box->setGeometry(origin.x(), origin.y() + kFlagPitch * boxesInGroup[group]++, kFlagBoxW,
                         kFlagBoxH);
        SetCaption(box, QString::fromUtf8(kFlags[i].Caption.data(),
                                          static_cast<qsizetype>(kFlags[i].Caption.size())));
        this->*kFlagBoxes[i] = box;
    }
    ReportEdits(this, [this] { emit Changed(); });
}

// The members are read at the time of the call, so an array fetched before the build keeps its
// nulls afterwards.
std::array<QCheckBox*, 17> TFlagsPage::FlagBoxes() const {
    std::array<QCheckBox*, 17> boxes{};
    for (std::size_t i = 0; i < boxes.size(); ++i)
        boxes[i] = this->*kFlagBoxes[i];
    return boxes;
}
