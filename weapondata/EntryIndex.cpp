/*
 * Turns the lines of a file into named entries and finds, reads or replaces a line by the name a
 * list shows for it. Listing and lookup share VisitEntries, which feeds a fresh TEntryLister from
 * the first line, so both work with the same names; ListedName instead starts at the run its line
 * belongs to. No index is kept between calls: a lookup reads the lines again, so it follows
 * whatever an edit did to them.
 */
#include "EntryIndex.h"

#include "EntryLister.h"
#include "LineFields.h"

namespace {
// Index of the line that ends the listing: the first end marker, the line count when the
// listing needs none, -1 when it needs one and there is none.
int ListingLimit(const LineList& Lines, const TEntryLister& Lister) {
    if (!Lister.NeedsEndMarker())
        return Lines.Count();
    for (int i = 0; i < Lines.Count(); ++i)
        if (Lister.IsEndMarker(Lines.Get(i)))
            return i;
    // The loop in VisitEntries starts at 0, so a limit of -1 visits no line.
    return -1;
}

// Calls Visit(name, lineIndex) for each listed entry in list order until it returns false.
template <class TVisit>
void VisitEntries(const LineList& Lines, const TEntryListing& Listing, TVisit Visit) {
    TEntryLister lister(Listing);
    const int limit = ListingLimit(Lines, lister);
    // Take gets the unlisted lines too, and in order, since a repeat's suffix depends on the lines
    // before it. The name handed to Visit is overwritten by the next Take, so a caller copies what
    // it keeps.
    for (int i = 0; i < limit; ++i)
        if (lister.Take(Lines.Get(i)) && !Visit(lister.Name(), i))
            return;
}
} // namespace

const TEntryListing& WeaponListing() {
    static const TEntryListing listing{TEntryListing::TKind::Marked, " ", "ENDWEAPONDATA", "#%", 2};
    return listing;
}

const TEntryListing& GunAimingListing() {
    // The 1 is the field compared with the tag; a tagged entry takes its name from field 2
    // whatever this number is.
    static const TEntryListing listing{TEntryListing::TKind::Tagged, " ", "ENDWEAPONDATA", "%", 1};
    return listing;
}

void ListEntries(const LineList& Lines, const TEntryListing& Listing,
                 std::vector<std::string>& Target) {
    VisitEntries(Lines, Listing, [&Target](std::string_view name, int) {
        Target.emplace_back(name);
        return true;
    });
}

void ListEntryLines(const LineList& Lines, const TEntryListing& Listing,
                    std::vector<TListedEntry>& Target) {
    VisitEntries(Lines, Listing, [&Target](std::string_view name, int line) {
        Target.push_back({std::string(name), line});
        return true;
    });
}

void VisitListedEntries(const LineList& Lines, const TEntryListing& Listing,
                        const std::function<void(std::string_view Name, int Line)>& Visit) {
    VisitEntries(Lines, Listing, [&Visit](std::string_view name, int line) {
        Visit(name, line);
        return true;
    });
}

void ListEntries(const LineList& Lines, std::string_view Separator, std::string_view EndMarker,
                 std::string_view Markers, int NameField, std::vector<std::string>& Target) {
    const TEntryListing listing{TEntryListing::TKind::Marked, std::string(Separator),
                                std::string(EndMarker), std::string(Markers), NameField};
    ListEntries(Lines, listing, Target);
}

void ListTaggedEntries(const LineList& Lines, std::string_view Separator,
                       std::string_view EndMarker, std::string_view Tag, int TagField,
                       std::vector<std::string>& Target) {
    const TEntryListing listing{TEntryListing::TKind::Tagged, std::string(Separator),
                                std::string(EndMarker), std::string(Tag), TagField};
    ListEntries(Lines, listing, Target);
}

std::string ListedName(const LineList& Lines, const TEntryListing& Listing, int Line) {
    if (Line < 0 || Line >= Lines.Count())
        return {};
    TEntryLister lister(Listing);
    for (int i = TEntryLister::RunStart(Lines, Listing, Line); i < Line; ++i)
        lister.Take(Lines.Get(i));
    return lister.Take(Lines.Get(Line)) ? std::string(lister.Name()) : std::string();
}

int ResolveEntry(const LineList& Lines, const TEntryListing& Listing, std::string_view Name) {
    int found = -1;
    if (Name.empty())
        return found;
    VisitEntries(Lines, Listing, [&](std::string_view name, int line) {
        if (name != Name)
            return true;
        found = line;
        return false;
    });
    return found;
}

int EntryPosition(const LineList& Lines, const TEntryListing& Listing, int Line) {
    int position = -1;
    int visited = 0;
    std::string name;
    VisitEntries(Lines, Listing, [&](std::string_view listed, int line) {
        if (line != Line) {
            ++visited;
            return true;
        }
        position = visited;
        name.assign(listed);
        return false;
    });
    if (position < 0)
        return -1;
    // Two passes rather than a record of every name: undo calls this on files of any size.
    bool earlier = false;
    VisitEntries(Lines, Listing, [&](std::string_view listed, int line) {
        if (line == Line)
            return false;
        earlier = listed == name;
        // Stops at the first match, so that a later, different name cannot set earlier back to
        // false.
        return !earlier;
    });
    return earlier ? -1 : position;
}

std::string GetEntryField(const LineList& Lines, const TEntryListing& Listing,
                          std::string_view Name, int FieldNumber) {
    const int line = ResolveEntry(Lines, Listing, Name);
    if (line < 0)
        return {};
    return TLineFields(Lines.Get(line), Listing.Separator).Field(FieldNumber);
}

std::optional<int> ReplaceEntryLine(LineList& Lines, const TEntryListing& Listing,
                                    std::string_view Name, std::string NewLine) {
    const int line = ResolveEntry(Lines, Listing, Name);
    if (line < 0)
        return std::nullopt;
    Lines.Put(line, std::move(NewLine));
    // Looking Name up again could fail here, since NewLine may be listed under another name; the
    // index found before the write still holds.
    return line;
}
