/*
 * Ties each record field to one lower-case word and turns text into field references and back. A
 * single table, indexed by enum value, serves both directions: a field finds its name by position,
 * a name finds its field by a linear search. ParseFieldRef and FieldRefName build on those two
 * lookups and add "marker" and plain numbers. The two number tests at the end use no table.
 */
#include "FieldNames.h"

#include <array>
#include <charconv>

namespace {
using F = TRecordField;

struct TNamedField {
    TRecordField Field;
    std::string_view Name;
};

// Sized by Count_, so an entry left out leaves a zeroed one at the end, which the order check
// below rejects at compile time.
constexpr std::array<TNamedField, static_cast<std::size_t>(F::Count_)> kNames{{
    {F::Name, "name"},
    {F::FireType, "fire_type"},
    {F::TargetRange, "target_range"},
    {F::WeaponRange, "weapon_range"},
    {F::ModelId, "model_id"},
    {F::ModelId2, "model_id2"},
    {F::WeaponSlot, "weapon_slot"},
    {F::BaseCombo, "base_combo"},
    {F::NumCombos, "num_combos"},
    {F::StealthAnimation, "stealth_animation"},
    {F::AnimationGroup, "animation_group"},
    {F::AmmoClip, "ammo_clip"},
    {F::Damage, "damage"},
    {F::FireOffsetX, "fire_offset_x"},
    {F::FireOffsetY, "fire_offset_y"},
    {F::FireOffsetZ, "fire_offset_z"},
    {F::SkillLevel, "skill_level"},
    {F::SkillLevelToGet, "skill_level_to_get"},
    {F::Accuracy, "accuracy"},
    {F::MoveSpeed, "move_speed"},
    {F::LoopStart, "loop_start"},
    {F::LoopEnd, "loop_end"},
    {F::LoopFire, "loop_fire"},
    {F::Loop2Start, "loop2_start"},
    {F::Loop2End, "loop2_end"},
    {F::Loop2Fire, "loop2_fire"},
    {F::BreakoutTime, "breakout_time"},
    {F::Flags, "flags"},
    {F::Speed, "speed"},
    {F::Radius, "radius"},
    {F::LifeSpan, "life_span"},
    {F::Spread, "spread"},
    {F::AimX, "aim_x"},
    {F::AimY, "aim_y"},
    {F::DuckX, "duck_x"},
    {F::DuckY, "duck_y"},
    {F::ReloadA, "reload_a"},
    {F::ReloadB, "reload_b"},
    {F::CrouchReloadA, "crouch_reload_a"},
    {F::CrouchReloadB, "crouch_reload_b"},
}};

// FieldName indexes kNames without searching, so entry i must hold the field whose enum value is
// i.
constexpr bool NamesInEnumOrder() {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (static_cast<std::size_t>(kNames[i].Field) != i)
            return false;
    return true;
}
static_assert(NamesInEnumOrder());

constexpr std::string_view kMarkerName = "marker";
} // namespace

std::string_view FieldName(TRecordField Field) {
    return kNames[static_cast<std::size_t>(Field)].Name;
}

std::optional<TRecordField> FieldByName(std::string_view Name) {
    for (const auto& named : kNames)
        if (named.Name == Name)
            return named.Field;
    return std::nullopt;
}

std::optional<TFieldRef> ParseFieldRef(std::string_view Text) {
    // "marker" and "1" give equal references, both with no meaning and number 1.
    if (Text == kMarkerName)
        return TFieldRef{std::nullopt, 1};
    if (const auto field = FieldByName(Text))
        return TFieldRef{field, 0};
    int number = 0;
    const auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), number);
    // The whole text must be used up: "17" gives 17, while "17x", "0", "-3" and a number too big
    // for int give nullopt.
    if (Text.empty() || error != std::errc() || end != Text.data() + Text.size() || number < 1 ||
        Text.front() == '+')
        return std::nullopt;
    return TFieldRef{std::nullopt, number};
}

std::string FieldRefName(const TFieldRef& Ref) {
    if (Ref.Meaning)
        return std::string(FieldName(*Ref.Meaning));
    if (Ref.Number == 1)
        return std::string(kMarkerName);
    return std::to_string(Ref.Number);
}

bool IsNumberField(TRecordField Field) {
    switch (Field) {
    case F::Name:
    case F::FireType:
    case F::AnimationGroup:
    case F::SkillLevel:
    case F::Flags:
        return false;
    // A field newly added to the enum counts as a number until it is listed above.
    default:
        return true;
    }
}

bool IsNumber(std::string_view Text) {
    // Only one sign is dropped, so "--5" fails in the loop.
    if (!Text.empty() && (Text.front() == '+' || Text.front() == '-'))
        Text.remove_prefix(1);
    bool digit = false;
    bool point = false;
    for (const char c : Text) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    // "-.5" and "5." pass; "", "-" and "." have no digit and fail, as does "1e5" at the letter.
    return digit;
}
