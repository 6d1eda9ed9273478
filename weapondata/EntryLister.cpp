#include "EntryLister.h"

#include "CaseFold.h"
#include "FindCharPos.h"
#include "LineFields.h"

namespace {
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
} // namespace

bool TEntryLister::IsEndMarker(std::string_view Line) const {
    return NeedsEndMarker() && EqualsIgnoreCase1252(Line, FListing.EndMarker);
}

bool TEntryLister::Take(std::string_view Line) {
    return FListing.Kind == TEntryListing::TKind::Marked ? TakeMarked(Line) : TakeTagged(Line);
}

bool TEntryLister::TakeMarked(std::string_view Line) {
    if (FindCharPos(Line, Line, FListing.MarkersOrTag) != 0)
        return false;
    const std::string_view field = TListedLine(Line, FListing.Separator).Field(FListing.Field);
    FField = FListing.Separator == " " ? field : std::string_view();
    FName.assign(field);
    if (!FPreviousPassed && field == FPrevious) {
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
// GCC 12 bug 105651: at -O3, "[" + std::string&& inlines to an insert it takes for an
// overlapping copy and warns -Wrestrict about it.
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
        FName += "[" + std::to_string(FRunning) + "]";
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
        ++FRunning;
    } else {
        FRunning = 1;
    }
    FPrevious.assign(field);
    FPreviousPassed = false;
    if (FName.empty())
        return false;
    FShown = TrimControl(FName);
    return true;
}

void TEntryLister::Pass(std::string_view Line) {
    FShown = {};
    // A line a tagged listing does not list changes nothing; an unmarked one breaks a run,
    // whose name its own field is not.
    if (FListing.Kind == TEntryListing::TKind::Marked &&
        FindCharPos(Line, Line, FListing.MarkersOrTag) == 0) {
        FPreviousPassed = true;
        FRunning = 1;
    }
}

int TEntryLister::RunStart(const LineList& Lines, const TEntryListing& Listing, int Line) {
    // Only marked listings number repeated names; a tagged line is named by itself.
    if (Listing.Kind != TEntryListing::TKind::Marked)
        return Line;
    const std::string own(TListedLine(Lines.Get(Line), Listing.Separator).Field(Listing.Field));
    int start = Line;
    while (start > 0) {
        const std::string& line = Lines.Get(start - 1);
        // Lines a listing skips leave a run going; any other name ends it.
        if (FindCharPos(line, line, Listing.MarkersOrTag) == 0 &&
            TListedLine(line, Listing.Separator).Field(Listing.Field) != own)
            return start - 1;
        --start;
    }
    return 0;
}

bool TEntryLister::TakeTagged(std::string_view Line) {
    const TListedLine fields(Line, FListing.Separator);
    if (fields.Field(FListing.Field) != FListing.MarkersOrTag)
        return false;
    FName.assign(fields.Field(2));
    FField = FListing.Separator == " " ? fields.Field(2) : std::string_view();
    if (FName.empty())
        return false;
    FShown = TrimControl(FName);
    return true;
}
