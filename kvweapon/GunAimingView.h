#pragma once

#include "PageBinding.h"

class TGunAimingPage;

// The Gun Aiming page as a view of a gun-aiming entry: which edit holds which field.
class TGunAimingView {
public:
    using TPage = TGunAimPage;

    explicit TGunAimingView(TGunAimingPage& Page) : FPage(Page) {}

    // The edits show Shown's boxes.
    void Show(const TGunAimBinding::TShown& Shown);
    // What the edits hold as the file's bytes. Throws EFieldEdit, naming the field, for a
    // character the file cannot hold.
    TGunAimPage Boxes() const;
    // Whether an edit holds other than what Shown says it showed.
    bool Differs(const TGunAimBinding::TShown& Shown) const;

private:
    TGunAimingPage& FPage;
};
