/*
 * Merges three versions of one entry line field by field and writes the result back as a line.
 * TMerge splits each line in its own layout, lines the fields up in slots and settles each slot
 * three ways, keeping the undecided ones as conflicts. MarkGaps turns values that would leave a
 * hole in the line into further conflicts. Compose takes one value per conflict, lets the fire
 * type pick the layout and joins the fields. MergeEntryFields and SettleEntryFields run the same
 * steps on the same lines, so a conflict has the same index in both.
 */
#include "FieldMerge.h"

#include "CollapseBlanks.h"
#include "FieldEdit.h"
#include "LineFields.h"
#include "ValueRules.h"

#include <algorithm>
#include <array>

namespace {
using F = TRecordField;
// A field's value, nullopt where the line's layout lacks its meaning.
using TValue = std::optional<std::string_view>;

// One version of the line, split in the layout it selects itself, so the three versions may differ
// in layout. It holds views, not copies: the text passed in must outlive it.
struct TSplitLine {
    TSplitLine(TEntryList List, std::string_view Line)
        : Text(Line), Layout(&EntryLayout(List, Line)), Fields(SplitFields(Line)) {}

    // Number counts from 1, the marker. A number out of range gives an empty value, so a field
    // missing at the end of a line compares equal to an empty one.
    std::string_view Field(int Number) const {
        return Number >= 1 && Number <= static_cast<int>(Fields.size())
                   ? Fields[static_cast<std::size_t>(Number - 1)]
                   : std::string_view();
    }
    // With a layout of 10 fields, a line of 12 has 2 extra ones and a line of 8 has 0, not -2.
    int Extra() const {
        return std::max(0, static_cast<int>(Fields.size()) - Layout->FieldCount());
    }

    std::string_view Text;
    const TRecordLayout* Layout;
    std::vector<std::string_view> Fields;
};

// What a line is compared by: its marker, each meaning some layout of the three gives,
// and the fields after each line's own layout, by how far after.
struct TSlot {
    enum class TKind { Marker, Meaning, Extra } Kind;
    // Read only when Kind is Meaning.
    F Meaning = F::Name;
    // Read only when Kind is Extra; counts from 1 for the first field after the layout.
    int Extra = 0;

    // Looks the slot up through the line's own layout, so one meaning may sit at different numbers
    // in the three lines. Only a meaning can give nullopt; a marker or extra field that is not
    // there gives an empty value.
    TValue In(const TSplitLine& Line) const {
        switch (Kind) {
        case TKind::Marker:
            return Line.Field(1);
        case TKind::Meaning: {
            const int number = Line.Layout->FieldNumber(Meaning);
            if (number == 0)
                return std::nullopt;
            return Line.Field(number);
        }
        case TKind::Extra:
            break;
        }
        return Line.Field(Line.Layout->FieldCount() + Extra);
    }
    // Extra fields are numbered by the layout passed in: the second extra is field 12 after a
    // layout of 10 and field 14 after one of 12.
    TFieldRef Ref(const TRecordLayout& Layout) const {
        if (Kind == TKind::Meaning)
            return {Meaning, 0};
        return {std::nullopt, Kind == TKind::Marker ? 1 : Layout.FieldCount() + Extra};
    }
};

// The three lines and, slot by slot, what the merge makes of them.
class TMerge {
public:
    TMerge(TEntryList List, std::string_view Base, std::string_view Mine, std::string_view Theirs)
        : FList(List), FBase(List, Base), FMine(List, Mine), FTheirs(List, Theirs) {
        // The marker has to be slot 0, since FirstGap starts at slot 1 to leave a blank marker
        // alone.
        FSlots.push_back({TSlot::TKind::Marker});
        for (int meaning = 0; meaning < static_cast<int>(F::Count_); ++meaning) {
            const auto field = static_cast<F>(meaning);
            if (Carried(FBase, field) || Carried(FMine, field) || Carried(FTheirs, field))
                FSlots.push_back({TSlot::TKind::Meaning, field});
        }
        // The longest tail decides, so a field that only one line has still gets a slot; the other
        // lines read as empty there.
        const int extra = std::max({FBase.Extra(), FMine.Extra(), FTheirs.Extra()});
        for (int j = 1; j <= extra; ++j)
            FSlots.push_back({TSlot::TKind::Extra, F::Name, j});
        for (const TSlot& slot : FSlots) {
            const TValue base = slot.In(FBase);
            const TValue mine = slot.In(FMine);
            const TValue theirs = slot.In(FTheirs);
            // nullopt and an empty value differ here, so losing a field with the layout counts as
            // a change, just as a new value does. With base 5, mine 5 and theirs 7 the result is
            // 7.
            if (mine == base || mine == theirs) {
                FMerged.push_back(theirs);
            } else if (theirs == base) {
                FMerged.push_back(mine);
            } else {
                FMerged.push_back(std::nullopt);
                // FMerged gets exactly one entry per slot, so its last index is the number of this
                // slot. Conflicts thus start out in ascending slot order.
                FConflicts.push_back(FMerged.size() - 1);
            }
        }
    }

    const std::vector<std::size_t>& Conflicts() const { return FConflicts; }
    TFieldMergeConflict Conflict(std::size_t Index) const {
        const TSlot& slot = FSlots[FConflicts[Index]];
        const auto value = [&slot](const TSplitLine& Line) {
            return std::string(slot.In(Line).value_or(""));
        };
        return {slot.Ref(*FBase.Layout), value(FBase), value(FMine), value(FTheirs)};
    }
    TValue Value(std::size_t Conflict, TMergeSide Side) const {
        return FSlots[FConflicts[Conflict]].In(Side == TMergeSide::Mine ? FMine : FTheirs);
    }
    TValue BaseValue(std::size_t Conflict) const { return FSlots[FConflicts[Conflict]].In(FBase); }
    const TSlot& SlotOf(std::size_t Conflict) const { return FSlots[FConflicts[Conflict]]; }

    // The line with each conflict holding Chosen[i], written as an edit writes it; nullopt
    // when the fields would leave an empty one before a later one, or a field of the
    // layout without a value. Fallback: the side whose values fill what nothing else does.
    struct TComposed {
        std::optional<std::string> Line;
        const TRecordLayout* Layout = nullptr;
        std::string Missing; // the layout's fields without a value
    };
    // Chosen must hold one value per conflict, in the order of Conflicts(); it is indexed without
    // a check. When Line comes back as nullopt, a filled Missing means fields without a value and
    // an empty Missing means a gap.
    TComposed Compose(const std::vector<TValue>& Chosen, TMergeSide Fallback) const {
        std::vector<TValue> resolved = FMerged;
        for (std::size_t c = 0; c < FConflicts.size(); ++c)
            resolved[FConflicts[c]] = Chosen[c];
        const TSplitLine& own = Fallback == TMergeSide::Mine ? FMine : FTheirs;
        const auto valueOf = [&](const TSlot& Slot, std::size_t At) -> TValue {
            if (resolved[At])
                return resolved[At];
            // A field the layout of the chosen fire type has, dropped only by a fire type
            // that was not chosen: as the side it falls back on has it, or the others.
            for (const TSplitLine* line : {&own, &FBase, &FMine, &FTheirs})
                if (const TValue value = Slot.In(*line))
                    return value;
            return std::nullopt;
        };
        const TRecordLayout* layout = FBase.Layout;
        std::size_t marker = 0;
        // Holds slot number plus one, so that the zero it starts with means no slot has this
        // meaning.
        std::array<std::size_t, static_cast<std::size_t>(F::Count_)> meaningAt{};
        std::vector<std::size_t> extras;
        for (std::size_t s = 0; s < FSlots.size(); ++s) {
            const TSlot& slot = FSlots[s];
            if (slot.Kind == TSlot::TKind::Marker)
                marker = s;
            else if (slot.Kind == TSlot::TKind::Meaning)
                meaningAt[static_cast<std::size_t>(slot.Meaning)] = s + 1;
            else
                extras.push_back(s);
        }
        // The layout must be settled before any field is placed, because the fire type may itself
        // be a conflict. Entries of other lists keep the base line's layout.
        if (FList == TEntryList::Weapon) {
            const std::size_t at = meaningAt[static_cast<std::size_t>(F::FireType)];
            const TValue fireType = at ? valueOf(FSlots[at - 1], at - 1) : TValue();
            layout = &WeaponLayoutFor(fireType.value_or(""));
        }
        std::vector<std::string_view> fields;
        fields.push_back(valueOf(FSlots[marker], marker).value_or(""));
        std::string missing;
        // The fields follow the order of the final layout, not that of the slots. Slots whose
        // meaning it lacks are left out here.
        for (const F field : layout->Fields) {
            const std::size_t at = meaningAt[static_cast<std::size_t>(field)];
            const TValue value = at ? valueOf(FSlots[at - 1], at - 1) : TValue();
            if (!value)
                missing += (missing.empty() ? "" : ", ") + std::string(FieldName(field));
            fields.push_back(value.value_or(""));
        }
        for (const std::size_t at : extras)
            fields.push_back(valueOf(FSlots[at], at).value_or(""));
        TComposed composed{std::nullopt, layout, missing};
        if (!missing.empty())
            return composed;
        // Empty fields at the end move nothing, so they are dropped; the marker stays even if it
        // is blank.
        while (fields.size() > 1 && fields.back().empty())
            fields.pop_back();
        // The last field is known to be filled after the trimming, so only those between it and
        // the marker are checked.
        for (std::size_t k = 1; k + 1 < fields.size(); ++k)
            if (fields[k].empty())
                return composed;
        std::string line;
        for (std::size_t k = 0; k < fields.size(); ++k) {
            if (k > 0)
                line += ' ';
            line += fields[k];
        }
        composed.Line = std::move(line);
        return composed;
    }

    // The first slot whose value would be empty before a later field's (a conflict of it).
    std::optional<std::size_t> FirstGap(const std::vector<TValue>& Chosen) const {
        std::vector<TValue> resolved = FMerged;
        for (std::size_t c = 0; c < FConflicts.size(); ++c)
            resolved[FConflicts[c]] = Chosen[c];
        std::optional<std::size_t> gap;
        for (std::size_t s = 1; s < FSlots.size(); ++s) {
            if (resolved[s] && resolved[s]->empty() && !gap)
                gap = s;
            else if (resolved[s] && !resolved[s]->empty() && gap)
                return gap;
        }
        return std::nullopt;
    }
    // Keeps FConflicts sorted, which shifts later indices: adding slot 5 to 3 and 9 makes 9
    // conflict 2 instead of 1. Value lists built before the call no longer fit and must be built
    // again.
    void AddConflict(std::size_t Slot) {
        FConflicts.insert(std::upper_bound(FConflicts.begin(), FConflicts.end(), Slot), Slot);
        FMerged[Slot] = std::nullopt;
    }

    const TSplitLine& Line(TMergeSide Side) const {
        return Side == TMergeSide::Mine ? FMine : FTheirs;
    }

private:
    static bool Carried(const TSplitLine& Line, F Field) {
        return Line.Layout->FieldNumber(Field) != 0;
    }

    TEntryList FList;
    TSplitLine FBase, FMine, FTheirs;
    std::vector<TSlot> FSlots;
    std::vector<TValue> FMerged; // nullopt for a conflict (or a meaning no line has)
    std::vector<std::size_t> FConflicts;
};

// The value list Compose and FirstGap expect, with every conflict decided for one side.
std::vector<TValue> SideValues(const TMerge& Merge, TMergeSide Side) {
    std::vector<TValue> values;
    for (std::size_t c = 0; c < Merge.Conflicts().size(); ++c)
        values.push_back(Merge.Value(c, Side));
    return values;
}

// Fields that cannot stand where they merged are a conflict of the first of them.
void MarkGaps(TMerge& Merge) {
    for (std::size_t guard = 0; guard < 64; ++guard) {
        // Both sides are tested anew in each round, as the conflict just added gives its slot each
        // side's own value again and may open or close another gap.
        const std::optional<std::size_t> mine = Merge.FirstGap(SideValues(Merge, TMergeSide::Mine));
        const std::optional<std::size_t> theirs =
            Merge.FirstGap(SideValues(Merge, TMergeSide::Theirs));
        if (!mine && !theirs)
            return;
        // SIZE_MAX stands for no gap, so the lower slot wins when both sides have one and the only
        // one wins otherwise.
        Merge.AddConflict(std::min(mine.value_or(SIZE_MAX), theirs.value_or(SIZE_MAX)));
    }
}

TMergeSide Other(TMergeSide Side) {
    return Side == TMergeSide::Mine ? TMergeSide::Theirs : TMergeSide::Mine;
}
} // namespace

TFieldMerge MergeEntryFields(TEntryList List, std::string_view Base, std::string_view Mine,
                             std::string_view Theirs) {
    // These shortcuts return the text unsplit; going through Compose would rewrite its blanks and
    // drop empty fields at the end.
    if (Mine == Base || Mine == Theirs)
        return {std::string(Theirs), {}, {}};
    if (Theirs == Base)
        return {std::string(Mine), {}, {}};
    TMerge merge(List, Base, Mine, Theirs);
    MarkGaps(merge);
    TFieldMerge result;
    for (std::size_t c = 0; c < merge.Conflicts().size(); ++c)
        result.Conflicts.push_back(merge.Conflict(c));
    // Each side's composed line; a side that cannot be written so keeps its own line.
    const auto side = [&merge](TMergeSide Side) {
        return merge.Compose(SideValues(merge, Side), Side)
            .Line.value_or(std::string(merge.Line(Side).Text));
    };
    result.Line = side(TMergeSide::Mine);
    // TheirsSide stays empty when nothing is in conflict.
    if (!result.Conflicts.empty())
        result.TheirsSide = side(TMergeSide::Theirs);
    return result;
}

std::string SettleEntryFields(TEntryList List, std::string_view Base, std::string_view Mine,
                              std::string_view Theirs,
                              const std::vector<std::optional<std::string>>& Values,
                              TMergeSide Prefer) {
    // No conflicts exist in these cases, so Values is not looked at.
    if (Mine == Base || Mine == Theirs)
        return std::string(Theirs);
    if (Theirs == Base)
        return std::string(Mine);
    TMerge merge(List, Base, Mine, Theirs);
    // Needed here too: without it the conflicts could be fewer than MergeEntryFields reported, and
    // Values would land on the wrong fields.
    MarkGaps(merge);
    std::vector<TValue> chosen = SideValues(merge, Prefer);
    std::vector<std::size_t> typed;
    // Conflicts beyond the end of Values keep Prefer's value, and surplus values are ignored.
    for (std::size_t c = 0; c < chosen.size() && c < Values.size(); ++c) {
        if (!Values[c])
            continue;
        // Stores a view into Values, which outlives the composing below.
        chosen[c] = *Values[c];
        // A value one of the three lines holds (none where its layout lacks the field) is
        // no value typed in.
        const auto held = [&](TValue Value) { return *Values[c] == Value.value_or(""); };
        if (!held(merge.Value(c, Prefer)) && !held(merge.Value(c, Other(Prefer))) &&
            !held(merge.BaseValue(c)))
            typed.push_back(c);
    }
    // Composing comes before the checks of the values, because they are judged in the layout that
    // the chosen fire type selects.
    const auto composed = merge.Compose(chosen, Prefer);
    if (!composed.Missing.empty())
        throw EFieldEdit("a " + std::string(LayoutName(composed.Layout->Kind)) +
                         " line needs values for " + composed.Missing);
    if (!composed.Line)
        throw EFieldEdit("an empty field would stand before the fields after it; they would "
                         "move up");
    const TRecordLayout& layout = *composed.Layout;
    // Compose leaves out a value whose field the final layout lacks, so one given explicitly is
    // refused here instead of being lost silently. An empty value passes, as it asks for nothing
    // to be written.
    for (std::size_t c = 0; c < chosen.size() && c < Values.size(); ++c) {
        const TSlot& slot = merge.SlotOf(c);
        if (Values[c] && !Values[c]->empty() && slot.Kind == TSlot::TKind::Meaning &&
            layout.FieldNumber(slot.Meaning) == 0)
            throw EFieldEdit("the " + std::string(LayoutName(layout.Kind)) +
                             " layout has no field " + std::string(FieldName(slot.Meaning)));
    }
    // Only typed values are judged, so settling on a value that one of the lines already holds
    // does not fail on the value rules.
    for (const std::size_t c : typed) {
        const TFieldRef ref = merge.SlotOf(c).Ref(layout);
        if (const std::string problem = ValueProblem(ref, layout, *Values[c]); !problem.empty())
            throw EFieldEdit(FieldRefName(ref) + "=" + *Values[c] + ": " + problem);
    }
    return *composed.Line;
}
