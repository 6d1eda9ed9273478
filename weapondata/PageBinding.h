#pragma once

#include "EditSession.h"
#include "EntryEdit.h"
#include "EntryLists.h"

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

// What one page of the editor last showed for its entry (the weapon pages, which show a
// weapon together, or the gun-aiming page), under which name and from which bytes, and what a
// commit of the page writes into a session. The session is the document only; each of the
// editor's entry lists owns one binding beside it, so the table and kvw carry no page state.
//
// A page writes only to the line it shows: after every step it makes other than a commit of
// the page (a paste, a patch, a commit of the other page), and after every undo and redo, the
// owner shows the page anew where its line changed (ShowChanged, Stale); a commit of a page
// whose line has changed behind it since is refused.
template <class TPage> class TEntryBinding {
public:
    static constexpr TEntryList List =
        std::is_same_v<TPage, TWeaponPage> ? TEntryList::Weapon : TEntryList::GunAiming;

    // What the page shows. The boxes' values are the file's bytes: what a box shows of a
    // stored value (a skill code as its name), or what the user typed there and committed.
    struct TShown {
        bool Valid = false; // false: the page shows nothing since the last load
        std::string Name;
        std::string Bytes; // the line the page was shown from, or last committed to
        TPage Page{};      // the stored values behind the boxes
        TPage Boxes{};     // what each box showed then
    };
    const TShown& Shown() const { return FShown; }

    // The page shows the entry listed as Name (none: an empty page); returns what it shows,
    // which the next commit of the page writes against.
    const TPage& Show(const TEditSession& Session, std::string_view Name);
    // The line of the entry the page shows, -1 for none (its name no longer lists).
    int ShownLine(const TEditSession& Session) const;
    // The name the page shows its entry by; nullopt when it shows none.
    std::optional<std::string> ShownName() const;
    // Whether the line the page's name reaches now holds other bytes than the page shows:
    // the page must be shown anew before a commit of it may write.
    bool Stale(const TEditSession& Session) const;

    // The values the page's boxes stand for when they hold Boxes: the stored bytes of every
    // box that still holds what it showed, or whose field the layout of Boxes' fire type
    // lacks; the typed value of every other one.
    TPage Edited(const TPage& Boxes) const;
    // The line the page's entry becomes with Edited on the page, checked by the value rules
    // (throws EFieldEdit and changes nothing when refused), as one step when it differs. The
    // page then shows Edited, by the name the line lists as from then on (none when a rename
    // makes an earlier entry's name reach elsewhere). Returns the line written, -1 when the
    // page shows no entry. Throws std::logic_error, writing nothing, when the line its name
    // reaches is no longer the line the page was shown from.
    int Commit(TEditSession& Session, const TPage& Edited);
    // The same for the boxes holding Boxes (see Edited), which the page then shows.
    int CommitBoxes(TEditSession& Session, const TPage& Boxes);

    // After a step, an undo or a redo whose first changed line is Line: the page shows Line's
    // entry when a name of its list reaches it; otherwise, where its line changed, the entry
    // its name reaches now, or an empty page when its name no longer lists. True when it
    // was shown anew.
    bool ShowChanged(const TEditSession& Session, int Line);
    // The page shows nothing (a load, a close).
    void Clear() { FShown = {}; }

private:
    int CommittedLine(const TEditSession& Session) const;
    int Write(TEditSession& Session, const TPage& Edited, const TPage& Boxes);

    TShown FShown;
};

using TWeaponBinding = TEntryBinding<TWeaponPage>;
using TGunAimBinding = TEntryBinding<TGunAimPage>;

// Both pages' bindings side by side, as the session's model checks them.
class TPageBinding {
public:
    const TWeaponPage& ShowWeapon(const TEditSession& Session, std::string_view Name) {
        return FWeapon.Show(Session, Name);
    }
    const TGunAimPage& ShowGunAim(const TEditSession& Session, std::string_view Name) {
        return FGunAim.Show(Session, Name);
    }
    int ShownLine(const TEditSession& Session, TEntryList List) const {
        return List == TEntryList::Weapon ? FWeapon.ShownLine(Session) : FGunAim.ShownLine(Session);
    }
    std::optional<std::string> ShownName(TEntryList List) const {
        return List == TEntryList::Weapon ? FWeapon.ShownName() : FGunAim.ShownName();
    }
    const TWeaponPage& ShownWeaponPage() const { return FWeapon.Shown().Page; }
    const TGunAimPage& ShownGunAimPage() const { return FGunAim.Shown().Page; }
    int CommitWeapon(TEditSession& Session, const TWeaponPage& Edited) {
        return FWeapon.Commit(Session, Edited);
    }
    int CommitGunAim(TEditSession& Session, const TGunAimPage& Edited) {
        return FGunAim.Commit(Session, Edited);
    }

    // Which pages ShowChanged showed anew.
    struct TShownAnew {
        bool Weapon = false;
        bool GunAim = false;
    };
    // Each page as TEntryBinding::ShowChanged shows it (no line is in both lists).
    TShownAnew ShowChanged(const TEditSession& Session, int Line) {
        const bool weapon = FWeapon.ShowChanged(Session, Line);
        return {weapon, FGunAim.ShowChanged(Session, Line)};
    }
    void Clear() {
        FWeapon.Clear();
        FGunAim.Clear();
    }

private:
    TWeaponBinding FWeapon;
    TGunAimBinding FGunAim;
};
