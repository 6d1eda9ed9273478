#pragma once

#include "EditSession.h"
#include "EntryEdit.h"
#include "EntryLists.h"

#include <optional>
#include <string>
#include <string_view>

// What each page of the editor last showed for its entry (the weapon pages, the gun-aiming
// page), under which name and from which bytes, and what a commit of a page writes into a
// session. The session is the document only; the editor owns one binding beside it, so the
// table and kvw carry no page state.
//
// A page writes only to the line it shows: after every step it makes other than a commit of a
// page (a paste, a patch), and after every undo and redo, the owner calls ShowChanged, which
// shows each page anew from the entry its name reaches then (or nothing); a commit of a page
// whose line has changed behind it since is refused.
class TPageBinding {
public:
    // The page of the list shows the entry listed as Name (none: an empty page); returns what
    // it shows, which the next commit of the page writes against.
    const TWeaponPage& ShowWeapon(const TEditSession& Session, std::string_view Name);
    const TGunAimPage& ShowGunAim(const TEditSession& Session, std::string_view Name);
    // The line of the entry a page shows, -1 for none (its name no longer lists).
    int ShownLine(const TEditSession& Session, TEntryList List) const;
    // The name a page shows its entry by; nullopt when it shows none.
    std::optional<std::string> ShownName(TEntryList List) const;
    const TWeaponPage& ShownWeaponPage() const { return FWeapon.Page; }
    const TGunAimPage& ShownGunAimPage() const { return FGunAim.Page; }

    // The line the page's entry becomes with Edited on the page, checked by the value rules
    // (throws EFieldEdit and changes nothing when refused), as one step when it differs. The
    // page then shows Edited, by the name the line lists as from then on (none when a rename
    // makes an earlier entry's name reach elsewhere). Returns the line written, -1 when the
    // page shows no entry. Throws std::logic_error, writing nothing, when the line its name
    // reaches is no longer the line the page was shown from.
    int CommitWeapon(TEditSession& Session, const TWeaponPage& Edited);
    int CommitGunAim(TEditSession& Session, const TGunAimPage& Edited);

    // Which pages ShowChanged showed anew.
    struct TShownAnew {
        bool Weapon = false;
        bool GunAim = false;
    };
    // After a step, an undo or a redo whose first changed line is Line: the page of Line's
    // list shows its entry when a listed name reaches it; every other page whose line changed
    // shows again the entry its name reaches now, or an empty page when its name no longer
    // lists.
    TShownAnew ShowChanged(const TEditSession& Session, int Line);
    // Both pages show nothing (a load, a close).
    void Clear();

private:
    template <class TPage> struct TShown {
        bool Valid = false;
        std::string Name;
        std::string Bytes; // the line the page was shown from
        TPage Page{};
    };
    template <class TPage>
    static void Show(const TEditSession& Session, TEntryList List, TShown<TPage>& Shown,
                     std::string_view Name);
    template <class TPage>
    static int CommittedLine(const TEditSession& Session, TEntryList List,
                             const TShown<TPage>& Shown);
    template <class TPage>
    static void FollowCommit(const TEditSession& Session, TEntryList List, TShown<TPage>& Shown,
                             int Line, const TPage& Edited);
    static std::optional<std::string> NameReaching(const TEditSession& Session, TEntryList List,
                                                   int Line);

    TShown<TWeaponPage> FWeapon;
    TShown<TGunAimPage> FGunAim;
};
