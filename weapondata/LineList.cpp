#include "LineList.h"

#include "CaseFold.h"
#include "Errors.h"
#include "FileAccess.h"

#include <algorithm>
#include <cstring>

void LineList::CheckIndex(int Index, int Limit) const {
    if (Index < 0 || Index > Limit)
        throw EListError(Index);
}

const std::string& LineList::Get(int Index) const {
    CheckIndex(Index, Count() - 1);
    return FLines[static_cast<std::size_t>(Index)];
}

void LineList::Insert(int Index, std::string Line) {
    CheckIndex(Index, Count());
    FLines.insert(FLines.begin() + Index, std::move(Line));
}

void LineList::Delete(int Index) {
    CheckIndex(Index, Count() - 1);
    FLines.erase(FLines.begin() + Index);
}

void LineList::Put(int Index, std::string Line) {
    CheckIndex(Index, Count() - 1);
    FLines[static_cast<std::size_t>(Index)] = std::move(Line);
}

int LineList::IndexOf(std::string_view Line) const {
    for (std::size_t i = 0; i < FLines.size(); ++i)
        if (EqualsIgnoreCase1252(FLines[i], Line))
            return static_cast<int>(i);
    return -1;
}

namespace {
// The first Wanted in [From, To), or To.
const char* FindChar(const char* From, const char* To, char Wanted) {
    if (From == To)
        return To;
    const void* found = std::memchr(From, Wanted, static_cast<std::size_t>(To - From));
    return found ? static_cast<const char*>(found) : To;
}
} // namespace

void LineList::SetText(std::string_view Text) {
    std::vector<std::string> lines;
    const char* start = Text.data();
    const char* const end = start + Text.size();
    // The next CR and the next LF are each searched for again only once passed, so the
    // text is scanned once whichever break it uses.
    const char* nextCr = FindChar(start, end, '\r');
    const char* nextLf = FindChar(start, end, '\n');
    while (start != end) {
        if (nextCr < start)
            nextCr = FindChar(start, end, '\r');
        if (nextLf < start)
            nextLf = FindChar(start, end, '\n');
        const char* const lineEnd = std::min(nextCr, nextLf);
        lines.emplace_back(start, lineEnd);
        if (lineEnd == end)
            break;
        start = lineEnd + 1;
        if (*lineEnd == '\r' && start != end && *start == '\n')
            ++start;
    }
    FLines = std::move(lines);
}

std::string LineList::Text() const {
    std::size_t size = 0;
    for (const auto& line : FLines)
        size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (const auto& line : FLines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

void LineList::LoadFromFile(const std::string& Path) {
    SetText(ReadWholeFile(Path));
}

void LineList::SaveToFile(const std::string& Path) const {
    ReplaceFileContents(Path, Text());
}
