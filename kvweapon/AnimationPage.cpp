/*
 * Builds the Animation page from one table, kControls, which ties each control's member to its
 * place, size and caption. The constructor only names the page; the control members stay null
 * until MakeControls runs, which creates the group box, fills it from the table, names the boxes
 * that share a caption and forwards edits as Changed. Fields reads the same table, so moving a row
 * there also moves its field in the list it returns.
 */
#include "AnimationPage.h"

#include "AccessibleNames.h"
#include "PageControls.h"

namespace {
using namespace PageControls;

// In focus order, down each column from left to right; a label names the field after it.
const TControlRow<TAnimationPage> kControls[] = {
    {KV_CONTROL(TAnimationPage, Label14), 8, 16, kFitText, kLabelH,
     "Level to get weapon skill level:"},
    {KV_CONTROL(TAnimationPage, Edit12), 8, 32, kEditW, kEditH, nullptr},
    {KV_CONTROL(TAnimationPage, Label15), 8, 56, kFitText, kLabelH, "Accuracy (0.5 - 2.0f):"},
    {KV_CONTROL(TAnimationPage, Edit13), 8, 72, kEditW, kEditH, nullptr},
    {KV_CONTROL(TAnimationPage, Label16), 8, 96, kFitText, kLabelH, "Move speed (0.5 - 1.5):"},
    {KV_CONTROL(TAnimationPage, Edit14), 8, 112, kEditW, kEditH, nullptr},
    {KV_CONTROL(TAnimationPage, Label17), 8, 136, kFitText, kLabelH, "Anim Loop start, end, fire:"},
    {KV_CONTROL(TAnimationPage, Edit15), 6, 152, kShortW, kEditH, nullptr},
    {KV_CONTROL(TAnimationPage, Edit16), 48, 152, kShortW, kEditH, nullptr},
    {KV_CONTROL(TAnimationPage, Edit17), 89, 152, kShortW, kEditH, nullptr},
    {KV_CONTROL(TAnimationPage, Label18), 136, 16, kFitText, kLabelH,
     "Anim 2 Loop start, end, fire:"},
    {KV_CONTROL(TAnimationPage, Edit18), 134, 32, kShortW, kEditH, nullptr},
    {KV_CONTROL(TAnimationPage, Edit19), 176, 32, kShortW, kEditH, nullptr},
    {KV_CONTROL(TAnimationPage, Edit20), 217, 32, kShortW, kEditH, nullptr},
    {KV_CONTROL(TAnimationPage, Label19), 136, 56, kFitText, kLabelH, "Breakout Time:"},
    {KV_CONTROL(TAnimationPage, Edit21), 136, 72, kEditW, kEditH, nullptr},
    {KV_CONTROL(TAnimationPage, Label20), 264, 16, kFitText, kLabelH, "Speed:"},
    {KV_CONTROL(TAnimationPage, Edit22), 264, 32, kEditW, kEditH, nullptr},
    {KV_CONTROL(TAnimationPage, Label21), 264, 56, kFitText, kLabelH, "Radius:"},
    {KV_CONTROL(TAnimationPage, Edit23), 264, 72, kEditW, kEditH, nullptr},
    {KV_CONTROL(TAnimationPage, Label22), 264, 96, kFitText, kLabelH, "Life Span:"},
    {KV_CONTROL(TAnimationPage, Edit24), 264, 112, kEditW, kEditH, nullptr},
    {KV_CONTROL(TAnimationPage, Label23), 264, 136, kFitText, kLabelH, "Spread:"},
    {KV_CONTROL(TAnimationPage, Edit25), 264, 152, kEditW, kEditH, nullptr},
};
} // namespace

TAnimationPage::TAnimationPage(QWidget* Parent) : TLazyPage(Parent) {
    setObjectName(QStringLiteral("TabSheet2"));
}

// The order matters: BuildControls is handed the group box made just before it, and NameShared
// reads the labels and edits, which are null until the table has been built.
void TAnimationPage::MakeControls() {
    GroupBox2 = CreatePageGroup(this, "GroupBox2", "Animation", 393, 193);
    BuildControls<TAnimationPage>(*this, GroupBox2, kControls);
    // Without a name of its own a box is read by its group's caption ("Animation").
    NameShared(Label17, {Edit15, Edit16, Edit17});
    // The caption lists three places for three boxes, so they are named "Anim 2 Loop start", "Anim
    // 2 Loop end" and "Anim 2 Loop fire"; with a differing count they would be numbered instead.
    NameShared(Label18, {Edit18, Edit19, Edit20});
    ReportEdits(this, [this] { emit Changed(); });
}

// The table is not read before the controls exist, as the members it points to are still null
// then.
QList<QWidget*> TAnimationPage::Fields() const {
    return IsBuilt() ? FieldsOf<TAnimationPage>(*this, kControls) : QList<QWidget*>();
}
