#include "VersionLines.h"

#include "EntryLister.h"
#include "LineFields.h"
#include "TextLines.h"

#include <algorithm>

int TEntryNames::Id(std::string_view Name) {
    if (const std::optional<int> near = Near(Name))
        return *near;
    FLast = Find(Name, false);
    return FLast;
}

int TEntryNames::LastingId(std::string_view Name) {
    if (const std::optional<int> near = Near(Name))
        return *near;
    FLast = Find(Name, true);
    return FLast;
}

std::optional<int> TEntryNames::Near(std::string_view Name) {
    // A run's lines share the last name found; a later version lists mostly the same names
    // in the same order, so the name after it comes next: both are tried first, with no
    // look-up in the table.
    if (FLast >= 0 && FIds.Known(FLast) == Name)
        return FLast;
    if (FLast + 1 < FIds.Count() && FIds.Known(FLast + 1) == Name)
        return ++FLast;
    return std::nullopt;
}

int TEntryNames::Find(std::string_view Name, bool Lasting) {
    if (Lasting)
        return FIds.Id(Name, FNext);
    // The name is put in the store first, where the table can look at it, and taken back
    // when it is already known. Blocks are filled, never grown, so no name moves.
    if (FBlocks.empty() || FBlocks.back().capacity() - FBlocks.back().size() < Name.size())
        FBlocks.emplace_back().reserve(std::max(kBlockSize, Name.size()));
    std::string& block = FBlocks.back();
    const std::size_t at = block.size();
    block += Name;
    const std::string_view kept(block.data() + at, Name.size());
    const int known = FIds.Count();
    const int id = FIds.Id(kept, FNext);
    if (id < known)
        block.resize(at);
    return id;
}

std::optional<TEntryKey> KeyOf(const TLineKey& Key, const TEntryNames& Names) {
    if (Key.Name < 0)
        return std::nullopt;
    return TEntryKey{ListOfKey(Key), std::string(Names.Name(Key.Name / 2)), Key.Nth};
}

namespace {
// The index of the line that ends Lister's listing: the first end marker, the line count
// when it needs none, 0 (nothing listed) when it needs one and there is none.
int ListingLimit(const TLines& Lines, const TEntryLister& Lister) {
    if (!Lister.NeedsEndMarker())
        return Lines.Count();
    for (int i = 0; i < Lines.Count(); ++i)
        if (Lister.IsEndMarker(Lines.Get(i)))
            return i;
    return 0;
}
} // namespace

TVersion ReadVersion(const TLines& Lines, TEntryNames& Names, TDiffSteps& Steps,
                     const std::set<std::string, std::less<>>* Wanted) {
    TVersion version{Lines, std::vector<TLineKey>(static_cast<std::size_t>(Lines.Count())),
                     std::vector<std::int32_t>(static_cast<std::size_t>(Lines.Count()), -1), Names};
    TEntryLister weapons(ListingOf(TEntryList::Weapon));
    TEntryLister gunAiming(ListingOf(TEntryList::GunAiming));
    const int weaponLimit = ListingLimit(Lines, weapons);
    const int gunAimingLimit = ListingLimit(Lines, gunAiming);
    std::vector<std::int32_t> seen; // lines so far by key name
    std::string lastField;          // the last line's name field, and its number
    int lastFamily = -1;
    // A line both lists show is the gun-aiming entry, and counts in the weapon list's
    // numbering all the same.
    const auto take = [&](const TEntryLister& Lister, int List, std::size_t At) {
        const std::string_view shown = Lister.Name();
        const std::string_view listed = !Wanted || Wanted->count(shown) ? shown : kOtherName;
        // A name listed as its line has it is kept as a view into the line.
        const std::string_view own = Lister.NameField();
        const int id = listed == own ? Names.LastingId(own) : Names.Id(listed);
        const int name = 2 * id + List;
        if (seen.size() <= static_cast<std::size_t>(name))
            seen.resize(static_cast<std::size_t>(name) + 2 + seen.size() / 2, 0);
        version.Keys[At] = TLineKey{name, ++seen[static_cast<std::size_t>(name)]};
        // The family goes by the name field's own bytes: a run's suffix and the control
        // bytes a listing trims are no part of it. A run's lines share it: the last one's is
        // kept.
        const std::string_view field = !Wanted || Wanted->count(own) ? own : kOtherName;
        if (lastFamily < 0 || field != lastField) {
            lastField.assign(field);
            lastFamily = field == listed ? id
                         : field == own  ? Names.LastingId(own)
                                         : Names.Id(field);
        }
        version.Families[At] = 2 * lastFamily + List;
    };
    const int limit = std::max(weaponLimit, gunAimingLimit);
    // The first version read names about as many names as it lists lines.
    if (Names.Count() == 0 && !Wanted)
        Names.Reserve(static_cast<std::size_t>(limit) / 2);
    Steps.Start();
    for (int i = 0; i < limit; ++i) {
        Steps.Step();
        const std::string_view line = Lines.Get(i);
        const auto at = static_cast<std::size_t>(i);
        if (i < weaponLimit && weapons.Take(line))
            take(weapons, 0, at);
        if (i < gunAimingLimit && gunAiming.Take(line))
            take(gunAiming, 1, at);
    }
    return version;
}

TFamilies::TFamilies(const TVersion& Version, int FamilyCount)
    : FStart(static_cast<std::size_t>(FamilyCount) + 1, 0) {
    for (int i = 0; i < Version.Count(); ++i)
        if (const std::int32_t family = Version.Family(i); family >= 0)
            ++FStart[static_cast<std::size_t>(family) + 1];
    for (std::size_t f = 1; f < FStart.size(); ++f)
        FStart[f] += FStart[f - 1];
    FLines.resize(static_cast<std::size_t>(FStart.back()));
    std::vector<int> next(FStart.begin(), FStart.end() - 1);
    for (int i = 0; i < Version.Count(); ++i)
        if (const std::int32_t family = Version.Family(i); family >= 0)
            FLines[static_cast<std::size_t>(next[static_cast<std::size_t>(family)]++)] = i;
}
