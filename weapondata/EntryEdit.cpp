/*
 * Turns a record line into a page of text boxes and flags, and turns an edited page back into a
 * line. Weapon pages go through one table of slots, which gives each box its meaning in the melee
 * layout and in the others, so reading, composing and committing agree on what a box holds. A
 * commit compares the page as shown with the page as edited and hands the differing fields, by
 * number, to a rewrite of the old line. When the fire type moves a weapon to another kind of
 * layout, the line is composed anew from the page. Gun-aiming pages are plain consecutive fields
 * and need no table.
 */
#include "EntryEdit.h"

#include "LineFields.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {
using F = TRecordField;

// Each row is the melee meaning, then the meaning in the other layouts. A row's position is the
// box's index in TWeaponPage::Slots, so reordering rows moves the boxes. Box 7, for one, is
// BaseCombo on a melee line and AnimationGroup elsewhere.
constexpr TWeaponSlot kSlots[kWeaponSlotCount] = {
    {F::Name, F::Name},
    {F::FireType, F::FireType},
    {F::TargetRange, F::TargetRange},
    {F::WeaponRange, F::WeaponRange},
    {F::ModelId, F::ModelId},
    {F::ModelId2, F::ModelId2},
    {F::WeaponSlot, F::WeaponSlot},
    {F::BaseCombo, F::AnimationGroup},
    {F::NumCombos, F::AmmoClip},
    {F::StealthAnimation, F::Damage},
    {std::nullopt, F::FireOffsetX},
    {std::nullopt, F::FireOffsetY},
    {std::nullopt, F::FireOffsetZ},
    {std::nullopt, F::SkillLevel},
    {std::nullopt, F::SkillLevelToGet},
    {std::nullopt, F::Accuracy},
    {std::nullopt, F::MoveSpeed},
    {std::nullopt, F::LoopStart},
    {std::nullopt, F::LoopEnd},
    {std::nullopt, F::LoopFire},
    {std::nullopt, F::Loop2Start},
    {std::nullopt, F::Loop2End},
    {std::nullopt, F::Loop2Fire},
    {std::nullopt, F::BreakoutTime},
    {std::nullopt, F::Speed},
    {std::nullopt, F::Radius},
    {std::nullopt, F::LifeSpan},
    {std::nullopt, F::Spread},
};

bool IsMelee(const TRecordLayout& Layout) {
    return Layout.Kind == TLayoutKind::Melee;
}

// The meaning slot Slot has in Layout; none where the layout does not write it.
std::optional<TRecordField> SlotField(const TWeaponSlot& Slot, const TRecordLayout& Layout) {
    if (IsMelee(Layout))
        return Slot.Melee;
    if (Layout.FieldNumber(Slot.Other) == 0)
        return std::nullopt;
    return Slot.Other;
}

// A weight that has no flag in its group reads as unset, so it can never make two pages differ.
bool FlagAt(const std::array<bool, kFlagCount>& Flags, int Group, int Weight) {
    const std::optional<int> index = FlagIndex(Group, Weight);
    return index && Flags[static_cast<std::size_t>(*index)];
}

std::string GroupDigit(const std::array<bool, kFlagCount>& Flags, int Group) {
    return EncodeGroupDigit(Flags, Group);
}

bool GroupDiffers(const TWeaponPage& A, const TWeaponPage& B, int Group) {
    for (const int weight : {1, 2, 4, 8})
        if (FlagAt(A.Flags, Group, weight) != FlagAt(B.Flags, Group, weight))
            return true;
    return false;
}

// The stored flag digits with each group that changed written anew. A field shorter than
// the layout's groups gets them all, as a whole new line would; digits past them stay.
std::string MergeFlagDigits(std::string Stored, const TWeaponPage& Shown, const TWeaponPage& Edited,
                            int Groups) {
    for (int group = 1; group <= Groups; ++group) {
        // Groups count from 1 and digits from 0. As groups are taken in order, a missing digit is
        // always the next one, so appending puts it in its place: with "5" stored and three
        // groups, groups 2 and 3 are appended while the 5 stays unless group 1 changed.
        const auto at = static_cast<std::size_t>(group - 1);
        if (at >= Stored.size())
            Stored += GroupDigit(Edited.Flags, group);
        else if (GroupDiffers(Shown, Edited, group))
            Stored.replace(at, 1, GroupDigit(Edited.Flags, group));
    }
    return Stored;
}

bool AnyGroupDiffers(const TWeaponPage& Shown, const TWeaponPage& Edited, int Groups) {
    for (int group = 1; group <= Groups; ++group)
        if (GroupDiffers(Shown, Edited, group))
            return true;
    return false;
}
} // namespace

// The fields are joined again with single blanks, so the old spacing is lost even when Values is
// empty; the commits return the old line themselves when nothing changed. A number past the last
// field lengthens the line: three fields and a value for 5 give count 5, with field 4 taken from
// FieldView.
std::string ReplaceFields(std::string_view Line, const std::map<int, std::string>& Values) {
    const TLineFields fields(Line);
    int count = fields.Count();
    if (!Values.empty()) {
        // The map is sorted, so its first key is the lowest. A key below 1 would never match in
        // the loop below, and next would stick there, losing every later value.
        if (Values.begin()->first < 1)
            throw std::invalid_argument("field numbers start at 1");
        count = std::max(count, Values.rbegin()->first);
    }
    std::string line;
    auto next = Values.begin();
    for (int number = 1; number <= count; ++number) {
        if (number > 1)
            line += ' ';
        if (next != Values.end() && next->first == number)
            line += (next++)->second;
        else
            line += fields.FieldView(number);
    }
    return line;
}

std::span<const TWeaponSlot, kWeaponSlotCount> WeaponSlots() {
    return kSlots;
}

// Either meaning finds the slot: BaseCombo and AnimationGroup both give 7. Flags are in no slot,
// so asking for them throws.
int WeaponSlotOf(TRecordField Field) {
    for (int i = 0; i < kWeaponSlotCount; ++i)
        if (kSlots[i].Other == Field || kSlots[i].Melee == Field)
            return i;
    throw std::invalid_argument("no weapon page slot holds that field");
}

bool WeaponSlotCarried(int Slot, const TRecordLayout& Layout) {
    return SlotField(kSlots[Slot], Layout).has_value();
}

bool FlagCarried(int Flag, const TRecordLayout& Layout) {
    return kFlags[static_cast<std::size_t>(Flag)].Group <= Layout.FlagDigits;
}

TWeaponPage ReadWeaponPage(std::string_view Line) {
    const TLineFields fields(Line);
    // Field 3 holds the fire type, which alone decides the layout; a line of any kind other than
    // melee is read at the projectile places.
    const bool melee = IsMelee(WeaponLayoutFor(fields.FieldView(3)));
    // A melee line shows the boxes melee has no field for from their projectile places.
    const TRecordLayout& melees = LayoutOf(TLayoutKind::Melee);
    const TRecordLayout& others = LayoutOf(TLayoutKind::Projectile);
    TWeaponPage page;
    for (int i = 0; i < kWeaponSlotCount; ++i) {
        const TWeaponSlot& slot = kSlots[i];
        const int number =
            melee && slot.Melee ? melees.FieldNumber(*slot.Melee) : others.FieldNumber(slot.Other);
        page.Slots[static_cast<std::size_t>(i)] = fields.Field(number);
    }
    const std::string_view flags =
        fields.FieldView((melee ? melees : others).FieldNumber(F::Flags));
    // All the groups are decoded, including those the line's own layout does not write.
    DecodeFlagDigits(flags, kFlagGroupCount, page.Flags);
    return page;
}

namespace {
// FlagDigits, when given, is written as it stands in place of digits made from the page's flags;
// null means make them, one for each group the layout has.
std::string ComposeWeaponPage(const TWeaponPage& Page, const std::string_view* FlagDigits) {
    const TRecordLayout& layout = WeaponLayoutFor(Page[F::FireType]);
    TRecordValues values;
    for (int i = 0; i < kWeaponSlotCount; ++i)
        if (const auto field = SlotField(kSlots[i], layout))
            values[*field] = Page.Slots[static_cast<std::size_t>(i)];
    if (FlagDigits)
        values[F::Flags] = *FlagDigits;
    else
        for (int group = 1; group <= layout.FlagDigits; ++group)
            values[F::Flags] += GroupDigit(Page.Flags, group);
    return ComposeLine(layout, values);
}
} // namespace

std::string ComposeWeaponPage(const TWeaponPage& Page) {
    return ComposeWeaponPage(Page, nullptr);
}

std::string ComposeWeaponPage(const TWeaponPage& Page, std::string_view FlagDigits) {
    return ComposeWeaponPage(Page, &FlagDigits);
}

std::string CommitWeaponPage(std::string_view OldLine, const TWeaponPage& Shown,
                             const TWeaponPage& Edited) {
    if (Shown == Edited)
        return std::string(OldLine);
    const TLineFields old(OldLine);
    const TRecordLayout& layout = WeaponLayoutFor(Edited[F::FireType]);
    // Field numbers of one kind mean nothing in another, so the line cannot be patched. Whatever
    // the page does not hold, such as extra fields, is not carried over.
    if (WeaponLayoutFor(old.FieldView(3)).Kind != layout.Kind)
        return ComposeWeaponPage(Edited);

    std::map<int, std::string> changes;
    for (int i = 0; i < kWeaponSlotCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (Shown.Slots[at] == Edited.Slots[at])
            continue;
        // An edit to a box this layout does not write is dropped here, as with the projectile
        // boxes of a melee line; it counts only when the fire type changes too.
        if (const auto field = SlotField(kSlots[i], layout))
            changes[layout.FieldNumber(*field)] = Edited.Slots[at];
    }
    // The flags field is left alone unless a group this layout writes has changed, since merging
    // would also fill up a short field.
    if (AnyGroupDiffers(Shown, Edited, layout.FlagDigits)) {
        const int number = layout.FieldNumber(F::Flags);
        changes[number] = MergeFlagDigits(old.Field(number), Shown, Edited, layout.FlagDigits);
    }
    return changes.empty() ? std::string(OldLine) : ReplaceFields(OldLine, changes);
}

// Box 0 is field 2, as field 1 is not shown on the page. The commit below uses the same offset of
// 2, so a change in box 3 rewrites field 5.
TGunAimPage ReadGunAimPage(std::string_view Line) {
    const TLineFields fields(Line);
    TGunAimPage page;
    for (std::size_t i = 0; i < page.size(); ++i)
        page[i] = fields.Field(static_cast<int>(i) + 2);
    return page;
}

std::string CommitGunAimPage(std::string_view OldLine, const TGunAimPage& Shown,
                             const TGunAimPage& Edited) {
    std::map<int, std::string> changes;
    for (std::size_t i = 0; i < Shown.size(); ++i)
        if (Shown[i] != Edited[i])
            changes[static_cast<int>(i) + 2] = Edited[i];
    return changes.empty() ? std::string(OldLine) : ReplaceFields(OldLine, changes);
}
