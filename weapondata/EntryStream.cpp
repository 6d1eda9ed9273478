#include "EntryStream.h"

#include "FileAccess.h"

TEntryStream::TEntryStream(const TEntryListing& Listing)
    : FLister(Listing), FSplitter([this](std::string_view Line) { TakeLine(Line); }) {}

void TEntryStream::Feed(std::string_view Piece) {
    if (!FEnded)
        FSplitter.Feed(Piece);
}

void TEntryStream::Finish() {
    if (!FEnded)
        FSplitter.Finish();
    FListed = FEnded || !FLister.NeedsEndMarker();
    if (!FListed) {
        FHeld.clear();
        FNames.clear();
    }
}

void TEntryStream::TakeLine(std::string_view Line) {
    if (FEnded)
        return;
    const int index = FNextLine++;
    if (FLister.IsEndMarker(Line)) {
        FEnded = true;
        return;
    }
    if (!FLister.Take(Line))
        return;
    const std::string_view name = FLister.Name();
    FHeld.push_back({FNames.size(), name.size(), index});
    FNames += name;
}

void TEntryStream::Visit(
    const std::function<void(std::string_view Name, int Line)>& Visitor) const {
    if (!FListed)
        return;
    const std::string_view names = FNames;
    for (const THeld& held : FHeld)
        Visitor(names.substr(held.Offset, held.Size), held.Line);
}

void VisitFileEntries(const std::string& Path, const TEntryListing& Listing,
                      const std::function<void(std::string_view Name, int Line)>& Visit) {
    TEntryStream stream(Listing);
    ReadFileInPieces(Path, [&stream](std::string_view Piece) { stream.Feed(Piece); });
    stream.Finish();
    stream.Visit(Visit);
}
