#pragma once

#include "FlagCodes.h"
#include "RecordLayout.h"

#include <array>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The rules of an edit, shared by the window and the command line: an edit changes only
// the fields it changes; the rest of the line keeps its bytes.

// Field FieldNumber -> new value. Fields past the end of the line are added, empty ones
// between; the others, extra fields after a layout's last one included, keep their bytes.
// The line's blank runs become single spaces.
std::string ReplaceFields(std::string_view Line, const std::map<int, std::string>& Values);

// One value box of the weapon pages: the meaning it holds in the melee layout (none where
// melee has no such field) and in the other layouts. A melee line shows the boxes it has
// no field for from the places the projectile layout gives them.
struct TWeaponSlot {
    std::optional<TRecordField> Melee;
    TRecordField Other;
};

// The weapon pages' value boxes in page order: name, fire type, ... spread (skill included).
constexpr int kWeaponSlotCount = 28;
std::span<const TWeaponSlot, kWeaponSlotCount> WeaponSlots();
// Index of the slot that holds Field (in the melee or the other layouts).
int WeaponSlotOf(TRecordField Field);

// Whether slot Slot holds a field of Layout; a box for a field the layout lacks shows
// nothing and takes nothing, since no line of that layout could keep its value.
bool WeaponSlotCarried(int Slot, const TRecordLayout& Layout);
// Whether flag Flag (0-based) has its digit in Layout's flags field.
bool FlagCarried(int Flag, const TRecordLayout& Layout);

// What the weapon pages show of a line: the stored bytes of each slot (the skill as its
// stored code) and the seventeen flags decoded from the flags field.
struct TWeaponPage {
    std::array<std::string, kWeaponSlotCount> Slots;
    std::array<bool, kFlagCount> Flags{};

    std::string& operator[](TRecordField Field) {
        return Slots[static_cast<std::size_t>(WeaponSlotOf(Field))];
    }
    const std::string& operator[](TRecordField Field) const {
        return Slots[static_cast<std::size_t>(WeaponSlotOf(Field))];
    }
    bool operator==(const TWeaponPage&) const = default;
};

TWeaponPage ReadWeaponPage(std::string_view Line);

// A whole new line in the layout of Page's fire type, as the window first wrote every
// commit: marker, the layout's slots and the flag digits of its groups.
std::string ComposeWeaponPage(const TWeaponPage& Page);
// The same with the flags field written as FlagDigits instead of from Page's flags.
std::string ComposeWeaponPage(const TWeaponPage& Page, std::string_view FlagDigits);

// The line a commit writes when the pages showed Shown for OldLine and now hold Edited.
// Where Edited's fire type selects the layout OldLine's fire type selects, only the slots
// that differ from Shown are written, in place, and a flag digit only where its group's
// flags differ; the marker and every other field keep their bytes. Where it selects
// another layout the line is composed anew. OldLine itself when nothing differs.
std::string CommitWeaponPage(std::string_view OldLine, const TWeaponPage& Shown,
                             const TWeaponPage& Edited);

// The gun-aiming page: fields 2 to 10 in layout order (name, aim x, ... crouch reload b).
constexpr int kGunAimSlotCount = 9;
using TGunAimPage = std::array<std::string, kGunAimSlotCount>;

TGunAimPage ReadGunAimPage(std::string_view Line);
// Only the fields that differ from Shown are written; OldLine itself when none does.
std::string CommitGunAimPage(std::string_view OldLine, const TGunAimPage& Shown,
                             const TGunAimPage& Edited);
