#include "EntryEditor.h"

#include "ControlText.h"
#include "Cp1252.h"
#include "EntryComboBox.h"
#include "EntryNamesModel.h"
#include "GunAimingView.h"
#include "WeaponDocument.h"
#include "WeaponView.h"

#include "EntryIndex.h"

#include <QListView>
#include <QSignalBlocker>

namespace {
TEntryList OtherList(TEntryList List) {
    return List == TEntryList::Weapon ? TEntryList::GunAiming : TEntryList::Weapon;
}

// True for as long as it lives.
class TRaised {
public:
    explicit TRaised(bool& Flag) : FFlag(Flag) { FFlag = true; }
    ~TRaised() { FFlag = false; }
    TRaised(const TRaised&) = delete;
    TRaised& operator=(const TRaised&) = delete;

private:
    bool& FFlag;
};
} // namespace

template <class TView>
TEntryEditor<TView>::TEntryEditor(TEntryComboBox& Box, std::unique_ptr<TView> View,
                                  TOptions Options)
    : FBox(Box), FView(std::move(View)), FOptions(Options) {}

template <class TView> TEntryEditor<TView>::~TEntryEditor() = default;

template <class TView> void TEntryEditor<TView>::Follow(TWeaponDocument* Document) {
    // A context of their own: the connections to the last document go with it.
    FFollowing = std::make_unique<QObject>();
    FDocument = Document;
    FBinding.Clear();
    FListed = false;
    if (!FDocument)
        return;
    QObject::connect(FDocument, &TWeaponDocument::Loaded, FFollowing.get(),
                     [this] { StartOver(); });
    QObject::connect(FDocument, &TWeaponDocument::Reloaded, FFollowing.get(),
                     [this] { StartOver(); });
    QObject::connect(FDocument, &TWeaponDocument::LinesChanged, FFollowing.get(),
                     [this] { FollowStep(); });
    QObject::connect(FDocument, &TWeaponDocument::Restructured, FFollowing.get(),
                     [this] { FollowStep(); });
    QObject::connect(FDocument, &TWeaponDocument::HistoryMoved, FFollowing.get(),
                     [this](int Line) { BringIntoView(Line); });
}

template <class TView> void TEntryEditor<TView>::Show() {
    FBinding.Show(FDocument->Session(), ToCp1252(FBox.currentText()));
    FView->Show(FBinding.Shown());
}

template <class TView> bool TEntryEditor<TView>::HasPendingEdits() const {
    return FDocument && FBinding.Shown().Valid && FBox.currentIndex() >= 0 &&
           FView->Differs(FBinding.Shown());
}

template <class TView> void TEntryEditor<TView>::Commit() {
    // Looking is not editing: pages as the show left them write nothing, and so do pages
    // whose entry is gone.
    if (!HasPendingEdits() || FBinding.ShownLine(FDocument->Session()) < 0)
        return;
    try {
        const TPage boxes = WithTextOfValues([&] { return FView->Boxes(); });
        // The document tells the step back (FollowStep): the list keeps its place.
        const TRaised committing(FCommitting);
        WithTextOfValues([&] {
            return FDocument->Change(
                [&](TEditSession& Session) { return FBinding.CommitBoxes(Session, boxes); });
        });
    } catch (...) {
        // A refused value stays on the pages with the entry it was typed for.
        const LineList& lines = FDocument->Lines();
        Select(PositionOf(ResolveEntry(lines, ListingOf(List), FBinding.Shown().Name)));
        throw;
    }
}

template <class TView> void TEntryEditor<TView>::Settle() {
    Commit();
    if (!ShowsSelection())
        Show();
}

template <class TView> void TEntryEditor<TView>::Pick() {
    Commit();
    Show();
}

template <class TView> void TEntryEditor<TView>::Restart() {
    // Edits made before the user looked elsewhere are kept, not thrown away.
    Commit();
    Refill(0);
    Show();
}

template <class TView> bool TEntryEditor<TView>::ShowsSelection() const {
    return FBinding.Shown().Valid && FBinding.Shown().Name == ToCp1252(FBox.currentText());
}

template <class TView> int TEntryEditor<TView>::PositionOf(int Line) const {
    return Line < 0 ? -1 : EntryPosition(FDocument->Lines(), ListingOf(List), Line);
}

template <class TView> void TEntryEditor<TView>::Select(int Index) {
    const QSignalBlocker blocker(FBox);
    FBox.setCurrentIndex(Index < FBox.count() ? Index : -1);
}

template <class TView> TEntryNamesModel& TEntryEditor<TView>::Names() {
    // Given when the list is first filled: a start that never fills it does not make it.
    if (!FNames) {
        FNames = new TEntryNamesModel(&FBox);
        FBox.setModel(FNames);
        // Equal rows let a long list open without measuring every entry.
        if (auto* view = qobject_cast<QListView*>(FBox.view()))
            view->setUniformItemSizes(true);
    }
    return *FNames;
}

template <class TView> void TEntryEditor<TView>::Refill(int Index) {
    const QSignalBlocker blocker(FBox);
    TEntryNamesModel& names = Names();
    names.List(FDocument->Lines(), ListingOf(List));
    FBox.setCurrentIndex(Index < names.rowCount() ? Index : -1);
    FListed = true;
}

template <class TView> void TEntryEditor<TView>::StartOver() {
    // Shown without a commit: what the pages held belongs to the file that was open.
    FBinding.Clear();
    if (FOptions.ListedOnLoad) {
        Refill(0);
    } else {
        const QSignalBlocker blocker(FBox);
        Names().Clear();
        FListed = false;
    }
    Show();
    FBox.setEnabled(true);
}

template <class TView> void TEntryEditor<TView>::FollowStep() {
    FPlaceBeforeStep = FBox.currentIndex();
    if (!FListed)
        return;
    const TEditSession& session = FDocument->Session();
    if (FCommitting) {
        // The list selects the place it had (Settle shows what it names where a rename made
        // that another entry).
        Refill(FBox.currentIndex());
        return;
    }
    // Another change: the pages show anew what their name reaches where their line changed,
    // unless they hold edits, whose commit is then refused rather than dropped.
    const bool anew = FBinding.Stale(session) && !HasPendingEdits();
    const int shown = FBinding.ShownLine(session);
    Refill(shown >= 0 ? PositionOf(shown) : anew ? -1 : FBox.currentIndex());
    if (anew)
        Show();
}

template <class TView> void TEntryEditor<TView>::BringIntoView(int Line) {
    const TEntryListing& listing = ListingOf(List);
    const int position = EntryPosition(FDocument->Lines(), listing, Line);
    // A line neither list reaches (a comment, the end of the list) goes to one of them.
    if (position < 0 && (!FOptions.TakesUnlistedLines ||
                         EntryPosition(FDocument->Lines(), ListingOf(OtherList(List)), Line) >= 0))
        return;
    if (FBringIntoView)
        FBringIntoView();
    // Told after the step, which may have moved the list off its place.
    Refill(position >= 0 ? position : FPlaceBeforeStep);
    Show();
}

template class TEntryEditor<TWeaponView>;
template class TEntryEditor<TGunAimingView>;
