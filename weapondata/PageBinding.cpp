/*
 * Ties each editor page to the entry it shows by remembering the entry's name, the bytes of its
 * line and the values read from them. No line number is kept, as edits can move lines; the name is
 * resolved again whenever a line is needed. A commit finds the line, compares it with the
 * remembered bytes, builds the new line, replaces it in the session and then brings the remembered
 * state up to date. ShowChanged does the same for changes made outside a page commit.
 */
#include "PageBinding.h"

#include "EntryIndex.h"
#include "FieldEdit.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace {
int Resolve(const TEditSession& Session, TEntryList List, std::string_view Name) {
    return ResolveEntry(Session.Lines(), ListingOf(List), Name);
}

// The overloads let the Show template pick the reader by the type of the page.
void ReadPage(std::string_view Line, TWeaponPage& Page) {
    Page = ReadWeaponPage(Line);
}
void ReadPage(std::string_view Line, TGunAimPage& Page) {
    Page = ReadGunAimPage(Line);
}

std::string CheckedCommit(std::string_view Line, const TWeaponPage& Shown,
                          const TWeaponPage& Edited) {
    return CheckedCommitWeaponPage(Line, Shown, Edited);
}
std::string CheckedCommit(std::string_view Line, const TGunAimPage& Shown,
                          const TGunAimPage& Edited) {
    return CheckedCommitGunAimPage(Line, Shown, Edited);
}
} // namespace

// A name that reaches no line still leaves the page valid, with empty bytes and a page read from
// an empty line. The name is kept, so a later ShowChanged can fill the page when the entry is
// back, as after an undo.
template <class TPage>
void TPageBinding::Show(const TEditSession& Session, TEntryList List, TShown<TPage>& Shown,
                        std::string_view Name) {
    const int line = Resolve(Session, List, Name);
    Shown.Valid = true;
    // The copy is built before the assignment because ShowChanged passes a view of Shown.Name
    // itself. Name must not be read after this line.
    Shown.Name = std::string(Name);
    Shown.Bytes = line < 0 ? std::string() : Session.Lines().Get(line);
    ReadPage(Shown.Bytes, Shown.Page);
}

const TWeaponPage& TPageBinding::ShowWeapon(const TEditSession& Session, std::string_view Name) {
    Show(Session, TEntryList::Weapon, FWeapon, Name);
    return FWeapon.Page;
}

const TGunAimPage& TPageBinding::ShowGunAim(const TEditSession& Session, std::string_view Name) {
    Show(Session, TEntryList::GunAiming, FGunAim, Name);
    return FGunAim.Page;
}

// Returns -1 both for a page that shows nothing and for a name that no longer reaches a line.
int TPageBinding::ShownLine(const TEditSession& Session, TEntryList List) const {
    const bool valid = List == TEntryList::Weapon ? FWeapon.Valid : FGunAim.Valid;
    const std::string& name = List == TEntryList::Weapon ? FWeapon.Name : FGunAim.Name;
    return valid ? Resolve(Session, List, name) : -1;
}

std::optional<std::string> TPageBinding::ShownName(TEntryList List) const {
    if (List == TEntryList::Weapon)
        return FWeapon.Valid ? std::optional(FWeapon.Name) : std::nullopt;
    return FGunAim.Valid ? std::optional(FGunAim.Name) : std::nullopt;
}

// Returns -1 when there is nothing to write to, and throws when there is a line but its bytes
// differ from those shown.
template <class TPage>
int TPageBinding::CommittedLine(const TEditSession& Session, TEntryList List,
                                const TShown<TPage>& Shown) {
    if (!Shown.Valid)
        return -1;
    const int line = Resolve(Session, List, Shown.Name);
    if (line < 0)
        return -1;
    // The page's values came from other bytes: written here they would carry another
    // entry's fields, or an older state of this one, into the line.
    if (Session.Lines().Get(line) != Shown.Bytes)
        throw std::logic_error("the page does not show the line its name reaches");
    return line;
}

std::optional<std::string> TPageBinding::NameReaching(const TEditSession& Session, TEntryList List,
                                                      int Line) {
    const TEntryListing& listing = ListingOf(List);
    // Negative when Line is no entry of this list. Otherwise it indexes names, so EntryPosition
    // and ListEntries must count the entries in the same order.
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

// Must run after the session has replaced the line: Bytes is read back from there, and the next
// commit is refused unless it equals the line.
template <class TPage>
void TPageBinding::FollowCommit(const TEditSession& Session, TEntryList List, TShown<TPage>& Shown,
                                int Line, const TPage& Edited) {
    Shown.Page = Edited;
    Shown.Bytes = Session.Lines().Get(Line);
    // After a rename the page follows the new name. When that name reaches another line the page
    // turns invalid, and its next commit returns -1 instead of writing to the other entry.
    if (const auto name = NameReaching(Session, List, Line))
        Shown.Name = *name;
    else
        Shown.Valid = false;
}

int TPageBinding::CommitWeapon(TEditSession& Session, const TWeaponPage& Edited) {
    const int line = CommittedLine(Session, TEntryList::Weapon, FWeapon);
    if (line < 0)
        return -1;
    // CheckedCommit runs before Replace is entered, so when it throws, the session and the
    // remembered page are both as they were.
    Session.Replace(line, CheckedCommit(Session.Lines().Get(line), FWeapon.Page, Edited));
    FollowCommit(Session, TEntryList::Weapon, FWeapon, line, Edited);
    return line;
}

// The same steps as CommitWeapon, on the gun-aiming page's own state.
int TPageBinding::CommitGunAim(TEditSession& Session, const TGunAimPage& Edited) {
    const int line = CommittedLine(Session, TEntryList::GunAiming, FGunAim);
    if (line < 0)
        return -1;
    Session.Replace(line, CheckedCommit(Session.Lines().Get(line), FGunAim.Page, Edited));
    FollowCommit(Session, TEntryList::GunAiming, FGunAim, line, Edited);
    return line;
}

TPageBinding::TShownAnew TPageBinding::ShowChanged(const TEditSession& Session, int Line) {
    TShownAnew anew;
    bool weaponShown = false;
    bool gunAimShown = false;
    // The weapon list is asked first, and the gun-aiming list only when no weapon name reaches
    // Line, so one page at most moves to the changed line.
    if (const auto name = NameReaching(Session, TEntryList::Weapon, Line)) {
        Show(Session, TEntryList::Weapon, FWeapon, *name);
        weaponShown = true;
    } else if (const auto gunName = NameReaching(Session, TEntryList::GunAiming, Line)) {
        Show(Session, TEntryList::GunAiming, FGunAim, *gunName);
        gunAimShown = true;
    }
    // A page whose line is as it was shows it still; any other shows what its name reaches
    // now, which a step that renamed, moved or removed lines may have changed.
    const auto refresh = [&Session](TEntryList List, auto& Shown) {
        if (!Shown.Valid)
            return false;
        const int line = Resolve(Session, List, Shown.Name);
        // A vanished line compares as "", which is also what Show stores for it, so a page already
        // empty for that reason is not shown again.
        const std::string_view now = line < 0 ? std::string_view() : Session.Lines().Get(line);
        if (now == Shown.Bytes)
            return false;
        Show(Session, List, Shown, Shown.Name);
        return true;
    };
    // The flag is needed because a page filled above now matches its line, and refresh alone would
    // answer false for it.
    anew.Weapon = weaponShown || refresh(TEntryList::Weapon, FWeapon);
    anew.GunAim = gunAimShown || refresh(TEntryList::GunAiming, FGunAim);
    return anew;
}

void TPageBinding::Clear() {
    // Resets Valid too, so a commit before the next Show returns -1.
    FWeapon = {};
    FGunAim = {};
}
