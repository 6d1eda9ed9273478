/*
 * Looks through the lines for the first end marker, so an empty file gives false.
 */
#include "WeaponList.h"

#include "EntryLister.h"

bool HasWeaponList(const LineList& Lines) {
    const TEntryLister lister(WeaponListing());
    for (int i = 0; i < Lines.Count(); ++i)
        if (lister.IsEndMarker(Lines.Get(i)))
            return true;
    return false;
}
