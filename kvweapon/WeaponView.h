#pragma once

#include "PageBinding.h"

#include <QMetaObject>
#include <QString>

#include <array>

class QTabWidget;
class TAnimationPage;
class TFlagsPage;
class TGeneralPage;

// The General, Animation and Flags pages as one view of a weapon entry: which box holds
// which field, the captions of the entry's layout, and the boxes a fire type carries. A box
// whose field the fire type on the page lacks is emptied and disabled, keeping what it
// showed for when it comes back.
class TWeaponView {
public:
    using TPage = TWeaponPage;

    TWeaponView(TGeneralPage& General, TAnimationPage& Animation, TFlagsPage& Flags,
                QTabWidget& Tabs);
    ~TWeaponView();
    TWeaponView(const TWeaponView&) = delete;
    TWeaponView& operator=(const TWeaponView&) = delete;

    // The pages show Shown's boxes, with the captions of its layout.
    void Show(const TWeaponBinding::TShown& Shown);
    // What the boxes hold as the file's bytes; a box the fire type does not carry holds
    // nothing. Throws EFieldEdit, naming the field, for a character the file cannot hold.
    TWeaponPage Boxes() const;
    // Whether a box the fire type carries holds other than what Shown says it showed.
    bool Differs(const TWeaponBinding::TShown& Shown) const;

private:
    void ShowCarriedControls(bool Remember);
    void FireTypeEdited();
    void ShowCaptions(bool Melee);

    TGeneralPage& FGeneral;
    TAnimationPage& FAnimation;
    TFlagsPage& FFlags;
    QTabWidget& FTabs;
    // What disabled boxes showed before they were emptied.
    std::array<QString, kWeaponSlotCount> FHiddenTexts;
    std::array<bool, kFlagCount> FHiddenChecks{};
    bool FShowing = false;
    bool FShownOnce = false;
    QMetaObject::Connection FFireTypeWatch;
};
