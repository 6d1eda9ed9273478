#pragma once

#include "EntryIndex.h"
#include "LineList.h"

#include <optional>
#include <string>
#include <string_view>

// Decides, one line at a time in file order, which lines a listing shows and under which
// names. Every way of listing (a loaded file, a file read as it streams by) goes through
// it, so the rules exist once.
class TEntryLister {
public:
    explicit TEntryLister(const TEntryListing& Listing) : FListing(Listing) {}

    // True for a line that ends the listing: nothing at or after the first one is listed.
    bool IsEndMarker(std::string_view Line) const;
    // False when the listing runs to the last line; true when a text without an end
    // marker lists nothing.
    bool NeedsEndMarker() const { return !FListing.EndMarker.empty(); }

    // Takes the next line before the end marker. True when it is listed; its name is then
    // Name() until the next call.
    bool Take(std::string_view Line);
    std::string_view Name() const { return FShown; }
    // The name field of the line Take listed, as the line holds it (a view into it), for a
    // listing split at blanks (as both lists are).
    std::string_view NameField() const { return FField; }
    // Takes the next line before the end marker as Take would, for a caller that knows
    // it is not listed under the one name it looks for: only where it ends a run counts.
    // Then Name() is no name, and lines that come next are listed as after Take.
    void Pass(std::string_view Line);
    std::string_view EndMarker() const { return FListing.EndMarker; }

    // The line a listing may start afresh from and still name line Line as a listing from
    // the first line does: the line before the run of equal names that Line ends.
    static int RunStart(const LineList& Lines, const TEntryListing& Listing, int Line);

private:
    bool TakeMarked(std::string_view Line);
    bool TakeTagged(std::string_view Line);

    const TEntryListing& FListing;
    int FRunning = 1;             // the suffix the next repeat of FPrevious gets
    std::string FPrevious;        // the name field of the last unmarked line
    bool FPreviousPassed = false; // the last unmarked line was passed: it matches no line
    std::string FName;
    std::string_view FShown;
    std::string_view FField;
};
