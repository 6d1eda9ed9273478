/*
 * Holds the fixed column tables, pairing each field with its caption, and hands out the one that
 * belongs to a list. The order of the rows in a table is the order in which a caller gets the
 * columns.
 */
#include "TableColumns.h"

namespace {
using F = TRecordField;

// The weapon pages' captions; a caption that names two or three boxes is split per box.
// The melee layout's own fields come last: the pages show them in other fields' boxes.
constexpr TTableColumn kWeaponColumns[] = {
    {F::Name, "Weapon Name"},
    {F::FireType, "Fire Type"},
    {F::TargetRange, "Target Range"},
    {F::WeaponRange, "Weapon Range"},
    {F::ModelId, "Model ID"},
    {F::ModelId2, "Model ID 2"},
    {F::WeaponSlot, "Weapon Slot"},
    {F::AnimationGroup, "Animation Group"},
    {F::AmmoClip, "Ammo Clip"},
    {F::Damage, "Damage"},
    {F::FireOffsetX, "Fire Offset x"},
    {F::FireOffsetY, "Fire Offset y"},
    {F::FireOffsetZ, "Fire Offset z"},
    {F::SkillLevel, "Skill Level"},
    {F::SkillLevelToGet, "Level to get weapon skill level"},
    {F::Accuracy, "Accuracy (0.5 - 2.0f)"},
    {F::MoveSpeed, "Move speed (0.5 - 1.5)"},
    {F::LoopStart, "Anim Loop start"},
    {F::LoopEnd, "Anim Loop end"},
    {F::LoopFire, "Anim Loop fire"},
    {F::Loop2Start, "Anim 2 Loop start"},
    {F::Loop2End, "Anim 2 Loop end"},
    {F::Loop2Fire, "Anim 2 Loop fire"},
    {F::BreakoutTime, "Breakout Time"},
    {F::Flags, "Flags"},
    {F::Speed, "Speed"},
    {F::Radius, "Radius"},
    {F::LifeSpan, "Life Span"},
    {F::Spread, "Spread"},
    {F::BaseCombo, "Base Combo"},
    {F::NumCombos, "Num Combos"},
    {F::StealthAnimation, "Stealth Animation"},
};

// These columns share only the Name field with the weapon table, so a column's position means
// nothing without its list: position 1 is Aim X here but Fire Type there.
constexpr TTableColumn kGunAimingColumns[] = {
    {F::Name, "Name"},
    {F::AimX, "Aim X"},
    {F::AimY, "Aim Y"},
    {F::DuckX, "Duck X"},
    {F::DuckY, "Duck Y"},
    {F::ReloadA, "Reload A"},
    {F::ReloadB, "Reload B"},
    {F::CrouchReloadA, "Crouch Reload A"},
    {F::CrouchReloadB, "Crouch Reload B"},
};
} // namespace

// The span refers to constant tables that last as long as the program, so callers may keep it.
// Every list other than GunAiming gets the weapon columns.
std::span<const TTableColumn> TableColumns(TEntryList List) {
    if (List == TEntryList::GunAiming)
        return kGunAimingColumns;
    return kWeaponColumns;
}
