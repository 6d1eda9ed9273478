#pragma once

#include "EntryIndex.h"
#include "RecordLayout.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The two lists of entries a file has, side by side.
enum class TEntryList { Weapon, GunAiming };

const TEntryListing& ListingOf(TEntryList List);
// "weapon" and "gun-aiming".
std::string_view EntryListName(TEntryList List);
std::optional<TEntryList> EntryListByName(std::string_view Name);

// "melee", "projectile", "general" and "gun-aiming".
std::string_view LayoutName(TLayoutKind Kind);

// The layout of a line listed in List: a weapon's fire type (field 3) selects it.
const TRecordLayout& EntryLayout(TEntryList List, std::string_view Line);

struct TEntryRow {
    TEntryList List;
    std::string Name; // as the list shows it
    int Line;         // 0-based
};

// Every entry of both lists: the weapon list in its order, then the gun-aiming list.
std::vector<TEntryRow> ListAllEntries(const LineList& Lines);
