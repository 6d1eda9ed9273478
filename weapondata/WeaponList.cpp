#include "WeaponList.h"

#include "EntryLister.h"

bool HasWeaponList(const LineList& Lines) {
    const TEntryLister lister(WeaponListing());
    // From the end: the marker closes the list, and what follows it is mostly short.
    for (int i = Lines.Count() - 1; i >= 0; --i)
        if (lister.IsEndMarker(Lines.Get(i)))
            return true;
    return false;
}
