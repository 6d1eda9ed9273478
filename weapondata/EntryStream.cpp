#include "EntryStream.h"

#include "FileAccess.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {
constexpr std::size_t kBlockSize = 1 << 20;

struct THeader {
    int Line;
    std::size_t Size;
};
} // namespace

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
    if (!FListed)
        FBlocks.clear();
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
    const THeader header{index, name.size()};
    const std::size_t size = sizeof header + name.size();
    if (FBlocks.empty() || FBlocks.back().capacity() - FBlocks.back().size() < size)
        FBlocks.emplace_back().reserve(std::max(kBlockSize, size));
    std::string& block = FBlocks.back();
    block.append(reinterpret_cast<const char*>(&header), sizeof header);
    block += name;
}

void TEntryStream::Visit(
    const std::function<void(std::string_view Name, int Line)>& Visitor) const {
    if (!FListed)
        return;
    for (const std::string& block : FBlocks) {
        for (std::size_t at = 0; at < block.size();) {
            THeader header;
            std::memcpy(&header, block.data() + at, sizeof header);
            at += sizeof header;
            Visitor(std::string_view(block).substr(at, header.Size), header.Line);
            at += header.Size;
        }
    }
}

bool VisitFileEntries(const std::string& Path, const TEntryListing& Listing,
                      const std::function<void(std::string_view Name, int Line)>& Visit) {
    TEntryStream stream(Listing);
    ReadFileInPieces(Path, [&stream](std::string_view Piece) { stream.Feed(Piece); });
    stream.Finish();
    stream.Visit(Visit);
    return stream.Listed();
}

bool VisitFileEntryLines(const std::string& Path,
                         const std::function<void(TEntryList List, std::string_view Name, int Line,
                                                  std::string_view Text)>& Visit) {
    // A pipe or FIFO gives its bytes once: they are held for the readings after the first.
    std::optional<std::string> held;
    std::error_code unknown;
    if (!std::filesystem::is_regular_file(std::u8string(Path.begin(), Path.end()), unknown)) {
        held.emplace();
        ReadFileInPieces(Path, [&held](std::string_view Piece) { *held += Piece; });
    }
    const auto read = [&](const std::function<void(std::string_view Piece)>& Consume) {
        if (held)
            Consume(*held);
        else
            ReadFileInPieces(Path, Consume);
    };
    TEntryStream weapons(ListingOf(TEntryList::Weapon));
    TEntryStream gunAiming(ListingOf(TEntryList::GunAiming));
    read([&](std::string_view Piece) {
        weapons.Feed(Piece);
        gunAiming.Feed(Piece);
    });
    weapons.Finish();
    gunAiming.Finish();
    if (!weapons.Listed() || !gunAiming.Listed())
        return false;

    std::vector<std::pair<int, std::string_view>> listed; // line, name (held by the stream)
    for (const TEntryList list : {TEntryList::Weapon, TEntryList::GunAiming}) {
        listed.clear();
        (list == TEntryList::Weapon ? weapons : gunAiming)
            .Visit([&listed](std::string_view Name, int Line) { listed.emplace_back(Line, Name); });
        if (listed.empty())
            continue;
        // A listing goes in file order, so one reading finds every listed line in turn.
        std::size_t next = 0;
        int index = 0;
        TLineSplitter splitter([&](std::string_view Line) {
            if (next < listed.size() && listed[next].first == index) {
                Visit(list, listed[next].second, index, Line);
                ++next;
            }
            ++index;
        });
        read([&](std::string_view Piece) {
            if (next < listed.size())
                splitter.Feed(Piece);
        });
        splitter.Finish();
    }
    return true;
}

namespace {
// The part of Name that every line listed under it holds: a name of a run without the
// suffix its place in the run gave it.
std::string_view HeldPart(std::string_view Name) {
    if (Name.size() < 3 || Name.back() != ']')
        return Name;
    std::size_t open = Name.size() - 1;
    while (open > 0 && Name[open - 1] >= '0' && Name[open - 1] <= '9')
        --open;
    if (open == 0 || open == Name.size() - 1 || Name[open - 1] != '[')
        return Name;
    return Name.substr(0, open - 1);
}

bool IsBreak(char Byte) {
    return Byte == '\r' || Byte == '\n';
}

// True when a line at or after byte From of File ends Lister's listing, searched from the
// end of the file back, over no more than its last kMaxBack bytes. False says nothing:
// the file must be read on to know.
bool EndMarkerFollows(TFileReading& File, const TEntryLister& Lister, std::uint64_t From) {
    constexpr std::uint64_t kMaxBack = 1 << 20;
    constexpr std::uint64_t kBlock = 1 << 16;
    if (!File.CanReadAt())
        return false;
    const std::uint64_t size = File.Size();
    const std::uint64_t marker = Lister.EndMarker().size();
    const std::uint64_t floor = std::max(From, size > kMaxBack ? size - kMaxBack : 0);
    for (std::uint64_t high = size; high > floor;) {
        const std::uint64_t low = std::max(floor, high > kBlock ? high - kBlock : 0);
        // With the byte before, where a line starts after a break, and the marker's bytes
        // with the one after them.
        const std::uint64_t start = low > 0 ? low - 1 : 0;
        const std::uint64_t end = std::min(size, high + marker + 1);
        const std::string_view bytes = File.ReadAt(start, static_cast<std::size_t>(end - start));
        if (bytes.size() != end - start)
            return false; // the file changed size: read on
        for (std::uint64_t at = high; at-- > low;) {
            if (at + marker > size || (at > 0 && !IsBreak(bytes[at - 1 - start])))
                continue;
            if ((at + marker == size || IsBreak(bytes[at + marker - start])) &&
                Lister.IsEndMarker(bytes.substr(at - start, marker)))
                return true;
        }
        high = low;
    }
    return false;
}
} // namespace

std::optional<TFoundLine> FindFileEntry(const std::string& Path, const TEntryListing& Listing,
                                        std::string_view Name) {
    return SearchFileEntry(Path, Listing, {std::string(Name)}).Found;
}

TFileEntrySearch SearchFileEntry(const std::string& Path, const TEntryListing& Listing,
                                 const std::vector<std::string>& Names) {
    TFileEntrySearch search;
    TEntryLister lister(Listing);
    // A line without one of these parts is not listed under any of the names: only its
    // place in a run counts.
    std::vector<std::string_view> held;
    for (const std::string& name : Names)
        if (!name.empty())
            held.push_back(HeldPart(name));
    if (held.empty())
        return search; // the empty name is no entry's
    std::vector<std::optional<TFoundLine>> found(Names.size());
    const auto holdsName = [&held](std::string_view Line) {
        return std::any_of(held.begin(), held.end(), [Line](std::string_view Part) {
            return Line.find(Part) != std::string_view::npos;
        });
    };
    bool ended = false;
    int next = 0;
    TLineSplitter splitter([&](std::string_view Line) {
        if (ended)
            return;
        const int index = next++;
        if (lister.IsEndMarker(Line)) {
            ended = true;
        } else if (found.front() || !holdsName(Line)) {
            lister.Pass(Line);
        } else if (lister.Take(Line)) {
            for (std::size_t i = 0; i < Names.size(); ++i)
                if (!found[i] && !Names[i].empty() && lister.Name() == Names[i])
                    found[i] = TFoundLine{index, std::string(Line)};
        }
    });
    const auto best = [&]() {
        for (std::size_t i = 0; i < found.size(); ++i)
            if (found[i]) {
                search.Found = std::move(found[i]);
                search.Name = i;
                break;
            }
        return search;
    };
    TFileReading file(Path);
    bool lookedAtEnd = false;
    for (std::string_view piece = file.Next(); !ended && !piece.empty(); piece = file.Next()) {
        splitter.Feed(piece);
        // Once the line of the first name is found, an end marker after it is all that is
        // left to know; the end of the file shows it without the reading of all that lies
        // between.
        if (found.front() && !ended && !lookedAtEnd && lister.NeedsEndMarker()) {
            lookedAtEnd = true;
            if (EndMarkerFollows(file, lister, file.Given()))
                return best();
        }
    }
    if (!ended)
        splitter.Finish();
    if (!ended && lister.NeedsEndMarker()) {
        search.NoEndMarker = true;
        return search;
    }
    return best();
}
