#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

// What a field of a record means. A layout places some of these at field numbers.
enum class TRecordField {
    Name,
    FireType,
    TargetRange,
    WeaponRange,
    ModelId,
    ModelId2,
    WeaponSlot,
    BaseCombo,
    NumCombos,
    StealthAnimation,
    AnimationGroup,
    AmmoClip,
    Damage,
    FireOffsetX,
    FireOffsetY,
    FireOffsetZ,
    SkillLevel,
    SkillLevelToGet,
    Accuracy,
    MoveSpeed,
    LoopStart,
    LoopEnd,
    LoopFire,
    Loop2Start,
    Loop2End,
    Loop2Fire,
    BreakoutTime,
    Flags,
    Speed,
    Radius,
    LifeSpan,
    Spread,
    AimX,
    AimY,
    DuckX,
    DuckY,
    ReloadA,
    ReloadB,
    CrouchReloadA,
    CrouchReloadB,
    Count_
};

enum class TLayoutKind { Melee, Projectile, General, GunAiming };

// One record layout: its marker (field 1) and the meaning of fields 2 onwards.
struct TRecordLayout {
    TLayoutKind Kind;
    std::string_view Marker;
    std::span<const TRecordField> Fields; // Fields[i] is field number i + 2
    int FlagDigits;                       // hex digits of its flags field; 0 without one

    int FieldCount() const { return static_cast<int>(Fields.size()) + 1; }
    // Field number of Field in this layout, 0 when the layout does not carry it.
    int FieldNumber(TRecordField Field) const;
};

const TRecordLayout& LayoutOf(TLayoutKind Kind);
// Exactly "MELEE" and "PROJECTILE" select their layouts; any other text the general one.
const TRecordLayout& WeaponLayoutFor(std::string_view FireType);

// Values by meaning, to compose a line from.
class TRecordValues {
public:
    std::string& operator[](TRecordField Field) { return FValues[static_cast<std::size_t>(Field)]; }
    const std::string& operator[](TRecordField Field) const {
        return FValues[static_cast<std::size_t>(Field)];
    }

private:
    std::array<std::string, static_cast<std::size_t>(TRecordField::Count_)> FValues;
};

// The marker and the layout's values, joined by single spaces, exactly as given.
std::string ComposeLine(const TRecordLayout& Layout, const TRecordValues& Values);
