/*
 * Ties each of the two lists to its listing rules, its name in words and the record layout of its
 * lines. ListAllEntries runs both listings over the same lines and tags each row with its list,
 * which EntryLayout then needs to choose a layout.
 */
#include "EntryLists.h"

#include "LineFields.h"

const TEntryListing& ListingOf(TEntryList List) {
    return List == TEntryList::Weapon ? WeaponListing() : GunAimingListing();
}

std::string_view EntryListName(TEntryList List) {
    return List == TEntryList::Weapon ? "weapon" : "gun-aiming";
}

std::optional<TEntryList> EntryListByName(std::string_view Name) {
    // Compares with EntryListName itself, so the two directions agree; the match is exact, and
    // "Weapon" gives nullopt.
    for (const TEntryList list : {TEntryList::Weapon, TEntryList::GunAiming})
        if (EntryListName(list) == Name)
            return list;
    return std::nullopt;
}

std::string_view LayoutName(TLayoutKind Kind) {
    switch (Kind) {
    case TLayoutKind::Melee:
        return "melee";
    case TLayoutKind::Projectile:
        return "projectile";
    case TLayoutKind::General:
        return "general";
    case TLayoutKind::GunAiming:
        break;
    }
    return "gun-aiming";
}

const TRecordLayout& EntryLayout(TEntryList List, std::string_view Line) {
    if (List == TEntryList::GunAiming)
        return LayoutOf(TLayoutKind::GunAiming);
    return WeaponLayoutFor(BlankSeparatedField(Line, 3));
}

std::vector<TEntryRow> ListAllEntries(const LineList& Lines) {
    std::vector<TEntryRow> rows;
    std::vector<TListedEntry> listed;
    for (const TEntryList list : {TEntryList::Weapon, TEntryList::GunAiming}) {
        // ListEntryLines appends, so without this the weapon entries would come round again as
        // gun-aiming rows.
        listed.clear();
        ListEntryLines(Lines, ListingOf(list), listed);
        for (auto& entry : listed)
            rows.push_back({list, std::move(entry.Name), entry.Line});
    }
    return rows;
}
