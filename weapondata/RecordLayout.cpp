/*
 * Keeps the order of fields on a record's line in constant tables and works from them.
 * WeaponLayoutFor picks a layout by fire type, FieldNumber turns a meaning into its place on the
 * line, and ComposeLine writes the marker and the values in table order. Reordering a table
 * therefore changes both the field numbers and the lines composed.
 */
#include "RecordLayout.h"

#include <stdexcept>

namespace {
using F = TRecordField;

constexpr TRecordField kMeleeFields[] = {
    F::Name,       F::FireType,  F::TargetRange, F::WeaponRange, F::ModelId,          F::ModelId2,
    F::WeaponSlot, F::BaseCombo, F::NumCombos,   F::Flags,       F::StealthAnimation,
};

// The general layout is the projectile layout up to and including its flags.
constexpr TRecordField kProjectileFields[] = {
    F::Name,        F::FireType,    F::TargetRange,    F::WeaponRange,  F::ModelId,
    F::ModelId2,    F::WeaponSlot,  F::AnimationGroup, F::AmmoClip,     F::Damage,
    F::FireOffsetX, F::FireOffsetY, F::FireOffsetZ,    F::SkillLevel,   F::SkillLevelToGet,
    F::Accuracy,    F::MoveSpeed,   F::LoopStart,      F::LoopEnd,      F::LoopFire,
    F::Loop2Start,  F::Loop2End,    F::Loop2Fire,      F::BreakoutTime, F::Flags,
    F::Speed,       F::Radius,      F::LifeSpan,       F::Spread,
};
constexpr std::span<const TRecordField> kGeneralFields = std::span(kProjectileFields).first(25);

constexpr TRecordField kGunAimingFields[] = {
    F::Name,    F::AimX,    F::AimY,          F::DuckX,         F::DuckY,
    F::ReloadA, F::ReloadB, F::CrouchReloadA, F::CrouchReloadB,
};

// The spans view the static arrays above, so a reference from LayoutOf stays valid for the whole
// run.
const TRecordLayout kLayouts[] = {
    {TLayoutKind::Melee, "\xA3", kMeleeFields, 3},
    {TLayoutKind::Projectile, "$", kProjectileFields, 5},
    {TLayoutKind::General, "$", kGeneralFields, 4},
    {TLayoutKind::GunAiming, "%", kGunAimingFields, 0},
};
} // namespace

int TRecordLayout::FieldNumber(TRecordField Field) const {
    // Field 1 is the marker, so index 0 is field 2: Flags at index 9 of the melee layout is field
    // 11, at index 24 of the projectile and general ones field 26.
    for (std::size_t i = 0; i < Fields.size(); ++i)
        if (Fields[i] == Field)
            return static_cast<int>(i) + 2;
    return 0;
}

const TRecordLayout& LayoutOf(TLayoutKind Kind) {
    for (const auto& layout : kLayouts)
        if (layout.Kind == Kind)
            return layout;
    throw std::invalid_argument("unknown record layout");
}

const TRecordLayout& WeaponLayoutFor(std::string_view FireType) {
    if (FireType == "MELEE")
        return LayoutOf(TLayoutKind::Melee);
    if (FireType == "PROJECTILE")
        return LayoutOf(TLayoutKind::Projectile);
    return LayoutOf(TLayoutKind::General);
}

std::string ComposeLine(const TRecordLayout& Layout, const TRecordValues& Values) {
    std::string line(Layout.Marker);
    // An empty value still gets its space, which leaves two in a row.
    for (const TRecordField field : Layout.Fields) {
        line += ' ';
        line += Values[field];
    }
    return line;
}
