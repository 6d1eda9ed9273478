#pragma once

#include "PageSnapshot.h"

#include <utility>

// A view of one entry on the pages: what the last show put there and under which name,
// which a commit of the page compares its controls with, so that looking writes nothing.
class TEntryView {
public:
    virtual ~TEntryView() = default;
    // The texts and check states the view's controls hold now.
    virtual TPageSnapshot Capture() const = 0;

    const TShownEntry& Shown() const { return FShown; }
    void SetShown(TShownEntry Shown) { FShown = std::move(Shown); }

protected:
    TShownEntry FShown;
};
