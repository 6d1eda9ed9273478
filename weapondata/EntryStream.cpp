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

void VisitFileEntries(const std::string& Path, const TEntryListing& Listing,
                      const std::function<void(std::string_view Name, int Line)>& Visit) {
    TEntryStream stream(Listing);
    ReadFileInPieces(Path, [&stream](std::string_view Piece) { stream.Feed(Piece); });
    stream.Finish();
    stream.Visit(Visit);
}

void VisitFileEntryLines(const std::string& Path,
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
}

std::optional<TFoundLine> FindFileEntry(const std::string& Path, const TEntryListing& Listing,
                                        std::string_view Name) {
    TEntryLister lister(Listing);
    std::optional<TFoundLine> found;
    bool ended = false;
    int next = 0;
    TLineSplitter splitter([&](std::string_view Line) {
        if (ended)
            return;
        const int index = next++;
        if (lister.IsEndMarker(Line))
            ended = true;
        else if (!found && lister.Take(Line) && lister.Name() == Name)
            found = TFoundLine{index, std::string(Line)};
    });
    if (Name.empty())
        return std::nullopt;
    ReadFileInPieces(Path, [&](std::string_view Piece) {
        if (!ended)
            splitter.Feed(Piece);
    });
    if (!ended)
        splitter.Finish();
    if (!ended && lister.NeedsEndMarker())
        return std::nullopt;
    return found;
}
