#pragma once

#include "PageBinding.h"

#include <QObject>

#include <functional>
#include <memory>

class TEntryComboBox;
class TEntryNamesModel;
class TWeaponDocument;

// One entry list of the editor, as the table has one model per list: its list box, the view
// that shows the selected entry on its pages, and the core's record of what they show.
// Whoever changed the document (a commit of these pages or the other list's, an undo, a
// redo, a reload), its signals reach the list here: it refills its names and shows its entry
// anew where the change reached them.
template <class TView> class TEntryEditor {
public:
    using TPage = typename TView::TPage;
    static constexpr TEntryList List = TEntryBinding<TPage>::List;

    struct TOptions {
        // The list is filled when a file is loaded; otherwise when first restarted.
        bool ListedOnLoad = true;
        // An undo or redo of a line that neither list lists brings these pages into view.
        bool TakesUnlistedLines = false;
    };
    TEntryEditor(TEntryComboBox& Box, std::unique_ptr<TView> View, TOptions Options);
    ~TEntryEditor();
    TEntryEditor(const TEntryEditor&) = delete;
    TEntryEditor& operator=(const TEntryEditor&) = delete;

    // Follows Document's changes from now on; nullptr for none.
    void Follow(TWeaponDocument* Document);
    // Runs when an undo or redo is about to show this list's entry: the owner brings the
    // pages into view.
    void SetBringIntoView(std::function<void()> Bring) { FBringIntoView = std::move(Bring); }

    // The pages show the entry the list selects.
    void Show();
    // What the pages hold goes into the line of the entry they show where it differs from
    // what they showed. A value the file cannot hold, or one the value rules refuse, throws
    // and leaves it on the pages, the list back on their entry.
    void Commit();
    // Commit, then the pages show what the list selects if they do not yet.
    void Settle();
    // Commit, then the pages show what the list selects, shown anew.
    void Pick();
    // Commit, then the list filled from the start and its first entry shown.
    void Restart();
    // Whether a commit would write: the pages show an entry and hold other than they showed.
    bool HasPendingEdits() const;

private:
    // The list's names as the document lists them, Index selected (none when out of range).
    void Refill(int Index);
    TEntryNamesModel& Names();
    void Select(int Index);
    int PositionOf(int Line) const;
    bool ShowsSelection() const;
    // What the document's signals make of the list and its pages.
    void StartOver();
    void FollowStep();
    void BringIntoView(int Line);

    TEntryComboBox& FBox;
    std::unique_ptr<TView> FView;
    TOptions FOptions;
    TEntryNamesModel* FNames = nullptr; // the box's, which owns it
    TEntryBinding<TPage> FBinding;
    TWeaponDocument* FDocument = nullptr;
    std::unique_ptr<QObject> FFollowing;
    bool FListed = false;
    bool FCommitting = false;
    int FPlaceBeforeStep = -1;
    std::function<void()> FBringIntoView;
};
