#pragma once

#include "EntryView.h"
#include "ShownValues.h"

#include "EntryEdit.h"
#include "FlagCodes.h"

#include <QObject>
#include <QString>

#include <array>
#include <string>

class QTabWidget;
class TAnimationPage;
class TFlagsPage;
class TGeneralPage;

// One weapon entry as the General, Animation and Flags pages show it, and what the user made
// of it there. The fire type on the page decides which boxes its layout carries: the others
// are emptied and disabled, keeping what they showed for when they come back.
class TWeaponView : public TEntryView {
public:
    TWeaponView(TGeneralPage& General, TAnimationPage& Animation, TFlagsPage& Flags,
                QTabWidget& Tabs);
    ~TWeaponView() override;
    TWeaponView(const TWeaponView&) = delete;
    TWeaponView& operator=(const TWeaponView&) = delete;

    // The pages show Page, the entry listed as Name, with the captions of its layout.
    void ShowEntry(const TWeaponPage& Page, const std::string& Name);
    TPageSnapshot Capture() const override;
    // The values on the pages: the stored bytes where a box still shows what the show put
    // there or its field is not carried, else what the user typed. Throws EFieldEdit for a
    // character the file cannot hold.
    TWeaponPage Edited() const;
    // Edited is now the entry's line: the pages show its values.
    void Committed(TWeaponPage Edited);

private:
    void ShowCarriedControls(bool Remember);
    void FireTypeEdited();
    void ShowCaptions(bool Melee);
    // The boxes' texts, those of disabled boxes as they will show again.
    QStringList Texts() const;

    TGeneralPage& FGeneral;
    TAnimationPage& FAnimation;
    TFlagsPage& FFlags;
    QTabWidget& FTabs;
    // The stored bytes behind what the boxes show, kept wherever the user changes nothing.
    TShownValues<TWeaponPage> FValues;
    // What disabled boxes showed before they were emptied.
    std::array<QString, kWeaponSlotCount> FHiddenTexts;
    std::array<bool, kFlagCount> FHiddenChecks{};
    bool FShowing = false;
    QMetaObject::Connection FFireTypeWatch;
};
