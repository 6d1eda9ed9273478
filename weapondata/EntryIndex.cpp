#include "EntryIndex.h"

#include "FindCharPos.h"
#include "LineFields.h"

#include <optional>

namespace {
int ListingLimit(const LineList& Lines, std::string_view EndMarker) {
    return EndMarker.empty() ? Lines.Count() : Lines.IndexOf(EndMarker);
}

// The fields of one line as a listing reads them: straight from the line for the usual
// single-space separator, through a full split for any other.
class TListedLine {
public:
    TListedLine(std::string_view Line, const std::string& Separator) : FLine(Line) {
        if (Separator != " ")
            FSplit.emplace(Line, Separator);
    }
    std::string_view Field(int FieldNumber) const {
        return FSplit ? FSplit->FieldView(FieldNumber) : BlankSeparatedField(FLine, FieldNumber);
    }

private:
    std::string_view FLine;
    std::optional<TLineFields> FSplit;
};

// Calls Visit(name, lineIndex) for each listed entry in list order until it returns false.
template <class TVisit>
void VisitMarkedEntries(const LineList& Lines, const TEntryListing& Listing, TVisit Visit) {
    const int limit = ListingLimit(Lines, Listing.EndMarker);
    int running = 1;
    std::string previous;
    std::string name;
    for (int i = 0; i < limit; ++i) {
        const std::string& line = Lines.Get(i);
        if (FindCharPos(line, line, Listing.MarkersOrTag) != 0)
            continue;
        const std::string_view field = TListedLine(line, Listing.Separator).Field(Listing.Field);
        name.assign(field);
        if (field == previous) {
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
// GCC 12 bug 105651: at -O3, "[" + std::string&& inlines to an insert it takes for an
// overlapping copy and warns -Wrestrict about it.
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
            name += "[" + std::to_string(running) + "]";
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
            ++running;
        } else {
            running = 1;
        }
        previous.assign(field);
        if (!name.empty() && !Visit(TrimControl(name), i))
            return;
    }
}

template <class TVisit>
void VisitTaggedEntries(const LineList& Lines, const TEntryListing& Listing, TVisit Visit) {
    const int limit = ListingLimit(Lines, Listing.EndMarker);
    for (int i = 0; i < limit; ++i) {
        const TListedLine fields(Lines.Get(i), Listing.Separator);
        if (fields.Field(Listing.Field) != Listing.MarkersOrTag)
            continue;
        const std::string_view name = fields.Field(2);
        if (!name.empty() && !Visit(TrimControl(name), i))
            return;
    }
}

template <class TVisit>
void VisitEntries(const LineList& Lines, const TEntryListing& Listing, TVisit Visit) {
    if (Listing.Kind == TEntryListing::TKind::Marked)
        VisitMarkedEntries(Lines, Listing, Visit);
    else
        VisitTaggedEntries(Lines, Listing, Visit);
}
} // namespace

const TEntryListing& WeaponListing() {
    static const TEntryListing listing{TEntryListing::TKind::Marked, " ", "ENDWEAPONDATA", "#%", 2};
    return listing;
}

const TEntryListing& GunAimingListing() {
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

void VisitListedEntries(const LineList& Lines, const TEntryListing& Listing,
                        const std::function<void(std::string_view Name, int Line)>& Visit) {
    VisitEntries(Lines, Listing, [&Visit](std::string_view name, int line) {
        Visit(name, line);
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
    return line;
}
