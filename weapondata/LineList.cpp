#include "LineList.h"

#include "CaseFold.h"
#include "Errors.h"
#include "FileAccess.h"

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

void LineList::SetText(std::string_view Text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] != '\r' && Text[i] != '\n')
            continue;
        lines.emplace_back(Text.substr(start, i - start));
        if (Text[i] == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < Text.size())
        lines.emplace_back(Text.substr(start));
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

void LineList::LoadFromFile(const std::string& Path) { SetText(ReadWholeFile(Path)); }

void LineList::SaveToFile(const std::string& Path) const { ReplaceFileContents(Path, Text()); }
