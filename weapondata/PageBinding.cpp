#include "PageBinding.h"

#include "EntryIndex.h"
#include "FieldEdit.h"
#include "ValueRules.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace {
int Resolve(const TEditSession& Session, TEntryList List, std::string_view Name) {
    return ResolveEntry(Session.Lines(), ListingOf(List), Name);
}

// The field a weapon box holds, by its meaning in the layouts other than melee (the skill is
// the same box in all that carry it).
TFieldRef SlotRef(std::size_t Slot) {
    return {WeaponSlots()[Slot].Other, 0};
}

// The overloads let the Show template pick the reader by the type of the page.
void ReadPage(std::string_view Line, TWeaponPage& Page) {
    Page = ReadWeaponPage(Line);
}
void ReadPage(std::string_view Line, TGunAimPage& Page) {
    Page = ReadGunAimPage(Line);
}

// What the boxes show of Page: a skill code as its name.
TWeaponPage ShownBoxes(const TWeaponPage& Page) {
    TWeaponPage boxes = Page;
    for (std::size_t slot = 0; slot < boxes.Slots.size(); ++slot)
        boxes.Slots[slot] = ShownValue(SlotRef(slot), Page.Slots[slot]);
    return boxes;
}
TGunAimPage ShownBoxes(const TGunAimPage& Page) {
    return Page;
}

// Stored where a box holds what it showed or the layout lacks its field; typed elsewhere.
TWeaponPage EditedPage(const TWeaponPage& Stored, const TWeaponPage& Shown,
                       const TWeaponPage& Boxes) {
    const TRecordLayout& layout = WeaponLayoutFor(Boxes[TRecordField::FireType]);
    TWeaponPage edited;
    for (std::size_t slot = 0; slot < Boxes.Slots.size(); ++slot) {
        const bool typed = WeaponSlotCarried(static_cast<int>(slot), layout) &&
                           Boxes.Slots[slot] != Shown.Slots[slot];
        edited.Slots[slot] =
            typed ? TypedValue(SlotRef(slot), Boxes.Slots[slot]) : Stored.Slots[slot];
    }
    for (std::size_t flag = 0; flag < Boxes.Flags.size(); ++flag)
        edited.Flags[flag] =
            FlagCarried(static_cast<int>(flag), layout) ? Boxes.Flags[flag] : Stored.Flags[flag];
    return edited;
}

// A gun-aiming box shows its stored bytes as they are: what it holds is the value.
TGunAimPage EditedPage(const TGunAimPage&, const TGunAimPage&, const TGunAimPage& Boxes) {
    return Boxes;
}

// What the boxes show once Boxes are committed: the boxes whose fields the layout lacks keep
// what they showed, as they take no value.
TWeaponPage CommittedBoxes(const TWeaponPage& Shown, const TWeaponPage& Boxes) {
    const TRecordLayout& layout = WeaponLayoutFor(Boxes[TRecordField::FireType]);
    TWeaponPage committed = Shown;
    for (std::size_t slot = 0; slot < Boxes.Slots.size(); ++slot)
        if (WeaponSlotCarried(static_cast<int>(slot), layout))
            committed.Slots[slot] = Boxes.Slots[slot];
    for (std::size_t flag = 0; flag < Boxes.Flags.size(); ++flag)
        if (FlagCarried(static_cast<int>(flag), layout))
            committed.Flags[flag] = Boxes.Flags[flag];
    return committed;
}
TGunAimPage CommittedBoxes(const TGunAimPage&, const TGunAimPage& Boxes) {
    return Boxes;
}

std::string CheckedCommit(std::string_view Line, const TWeaponPage& Shown,
                          const TWeaponPage& Edited) {
    return CheckedCommitWeaponPage(Line, Shown, Edited);
}
std::string CheckedCommit(std::string_view Line, const TGunAimPage& Shown,
                          const TGunAimPage& Edited) {
    return CheckedCommitGunAimPage(Line, Shown, Edited);
}

// The name of List that reaches Line, nullopt when none does.
std::optional<std::string> NameReaching(const TEditSession& Session, TEntryList List, int Line) {
    const TEntryListing& listing = ListingOf(List);
    const int position = EntryPosition(Session.Lines(), listing, Line);
    if (position < 0)
        return std::nullopt;
    std::vector<std::string> names;
    ListEntries(Session.Lines(), listing, names);
    // A name of control bytes alone lists as "", which reaches no line.
    std::string& name = names[static_cast<std::size_t>(position)];
    if (Resolve(Session, List, name) != Line)
        return std::nullopt;
    return std::move(name);
}
} // namespace

template <class TPage>
const TPage& TEntryBinding<TPage>::Show(const TEditSession& Session, std::string_view Name) {
    const int line = Resolve(Session, List, Name);
    FShown.Valid = true;
    FShown.Name = std::string(Name);
    FShown.Bytes = line < 0 ? std::string() : Session.Lines().Get(line);
    ReadPage(FShown.Bytes, FShown.Page);
    FShown.Boxes = ShownBoxes(FShown.Page);
    return FShown.Page;
}

template <class TPage> int TEntryBinding<TPage>::ShownLine(const TEditSession& Session) const {
    return FShown.Valid ? Resolve(Session, List, FShown.Name) : -1;
}

template <class TPage> std::optional<std::string> TEntryBinding<TPage>::ShownName() const {
    return FShown.Valid ? std::optional(FShown.Name) : std::nullopt;
}

template <class TPage> bool TEntryBinding<TPage>::Stale(const TEditSession& Session) const {
    if (!FShown.Valid)
        return false;
    const int line = Resolve(Session, List, FShown.Name);
    return (line < 0 ? std::string_view() : std::string_view(Session.Lines().Get(line))) !=
           FShown.Bytes;
}

template <class TPage> TPage TEntryBinding<TPage>::Edited(const TPage& Boxes) const {
    return EditedPage(FShown.Page, FShown.Boxes, Boxes);
}

template <class TPage> int TEntryBinding<TPage>::CommittedLine(const TEditSession& Session) const {
    if (!FShown.Valid)
        return -1;
    const int line = Resolve(Session, List, FShown.Name);
    if (line < 0)
        return -1;
    // The page's values came from other bytes: written here they would carry another
    // entry's fields, or an older state of this one, into the line.
    if (Session.Lines().Get(line) != FShown.Bytes)
        throw std::logic_error("the page does not show the line its name reaches");
    return line;
}

template <class TPage>
int TEntryBinding<TPage>::Write(TEditSession& Session, const TPage& Edited, const TPage& Boxes) {
    const int line = CommittedLine(Session);
    if (line < 0)
        return -1;
    Session.Replace(line, CheckedCommit(Session.Lines().Get(line), FShown.Page, Edited));
    FShown.Page = Edited;
    FShown.Boxes = Boxes;
    FShown.Bytes = Session.Lines().Get(line);
    if (auto name = NameReaching(Session, List, line))
        FShown.Name = std::move(*name);
    else
        FShown.Valid = false;
    return line;
}

template <class TPage>
int TEntryBinding<TPage>::Commit(TEditSession& Session, const TPage& Edited) {
    return Write(Session, Edited, ShownBoxes(Edited));
}

template <class TPage>
int TEntryBinding<TPage>::CommitBoxes(TEditSession& Session, const TPage& Boxes) {
    return Write(Session, Edited(Boxes), CommittedBoxes(FShown.Boxes, Boxes));
}

template <class TPage>
bool TEntryBinding<TPage>::ShowChanged(const TEditSession& Session, int Line) {
    if (const auto name = NameReaching(Session, List, Line)) {
        Show(Session, *name);
        return true;
    }
    // A page whose line is as it was shows it still; any other shows what its name reaches
    // now, which a step that renamed, moved or removed lines may have changed.
    if (!Stale(Session))
        return false;
    Show(Session, std::string(FShown.Name));
    return true;
}

template class TEntryBinding<TWeaponPage>;
template class TEntryBinding<TGunAimPage>;
