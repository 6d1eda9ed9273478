#pragma once

#include "EntryIndex.h"
#include "EntryLister.h"
#include "EntryLists.h"
#include "LineSplitter.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Lists the entries of a text that arrives in pieces without keeping its lines: the lines
// are split as a load splits them and listed as they come. Only the listed names and their
// line indexes are held, until the end marker shows they count.
class TEntryStream {
public:
    explicit TEntryStream(const TEntryListing& Listing);
    TEntryStream(const TEntryStream&) = delete;
    TEntryStream& operator=(const TEntryStream&) = delete;

    void Feed(std::string_view Piece);
    // Ends the text. Afterwards Visit gives the listing, which is empty when the text
    // had no end marker that the listing needs.
    void Finish();
    // After Finish: false when the listing needs an end marker the text did not have.
    bool Listed() const { return FListed; }
    void Visit(const std::function<void(std::string_view Name, int Line)>& Visitor) const;

private:
    void TakeLine(std::string_view Line);

    TEntryLister FLister;
    TLineSplitter FSplitter;
    int FNextLine = 0;
    bool FEnded = false; // the end marker has come: no later line counts
    bool FListed = false;
    // The held entries, each its line index, its name's size and the name, in blocks that
    // are filled and never moved: growing one buffer would copy it over and over.
    std::vector<std::string> FBlocks;
};

// A line of a file and its index.
struct TFoundLine {
    int Index = 0;
    std::string Text;
};

// The first line that Listing lists under exactly Name in the file at Path, as ResolveEntry
// finds it in the loaded file, read in pieces without keeping the file: once the line is
// found, the rest is only searched for the end marker. nullopt when there is none (the
// empty name, or a listing that needs an end marker the file lacks). Throws EFOpenError as
// a load does.
std::optional<TFoundLine> FindFileEntry(const std::string& Path, const TEntryListing& Listing,
                                        std::string_view Name);

// What a search of a file for an entry found.
struct TFileEntrySearch {
    std::optional<TFoundLine> Found;
    std::size_t Name = 0;     // which of the names it was given found the line
    bool NoEndMarker = false; // the listing needs an end marker the file lacks
};
// The line FindFileEntry finds for the first of Names that a line is listed under: a later
// name counts only where no line is listed under an earlier one.
TFileEntrySearch SearchFileEntry(const std::string& Path, const TEntryListing& Listing,
                                 const std::vector<std::string>& Names);

// The listing of the file at Path, read in pieces; Visit gets each listed name with its
// line index in list order. False, with nothing visited, when the listing needs an end
// marker the file lacks. Throws EFOpenError as a load does.
bool VisitFileEntries(const std::string& Path, const TEntryListing& Listing,
                      const std::function<void(std::string_view Name, int Line)>& Visit);

// Every entry of both lists of the file at Path with its line's text, the weapon list first,
// read in pieces: once to list the entries, then once per list to hand over their lines, so
// only the names are held. What is no regular file (a pipe, a FIFO) can be read only once:
// its bytes are held instead. False, with nothing visited, when the file has no end marker.
// Throws EFOpenError as a load does.
bool VisitFileEntryLines(const std::string& Path,
                         const std::function<void(TEntryList List, std::string_view Name, int Line,
                                                  std::string_view Text)>& Visit);
