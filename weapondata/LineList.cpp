/*
 * Keeps the lines of a file in memory and carries them between text, disk and the callers that
 * edit them. Incoming text goes through a TLineSplitter into a separate vector that replaces
 * FLines only at the end. Outgoing text gets CR LF after each line, whatever break the line came
 * with.
 */
#include "LineList.h"

#include "CaseFold.h"
#include "Errors.h"
#include "FileAccess.h"
#include "LineSplitter.h"

// Limit is itself allowed: Insert passes Count() so that a line can be appended, the others
// Count() - 1. In an empty list that is -1, which refuses every index.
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
    TLineSplitter splitter(lines);
    splitter.Feed(Text);
    // Hands over a last line that had no break; without it that line would be lost.
    splitter.Finish();
    FLines = std::move(lines);
}

std::string LineList::Text() const {
    std::size_t size = 0;
    // The 2 is for CR LF, so the reserve is exact: "ab" and "" take 4 + 2 = 6 bytes.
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

TFileStamp LineList::LoadFromFile(const std::string& Path) {
    // Lines are split as the file is read, so the whole text is never held twice; the
    // list changes only once every byte has been read.
    std::vector<std::string> lines;
    TLineSplitter splitter(lines);
    TFileStamp stamp;
    ReadFileInPieces(
        Path, [&splitter](std::string_view Piece) { splitter.Feed(Piece); }, &stamp);
    // Has to come before the move, since the splitter still appends to lines here.
    splitter.Finish();
    FLines = std::move(lines);
    return stamp;
}

TFileStamp LineList::SaveToFile(const std::string& Path, const TFileStamp* Unchanged) const {
    // The text goes out in pieces of about a megabyte rather than as one copy of it all.
    constexpr std::size_t kPieceSize = 1 << 20;
    // Both live outside the lambda because each call goes on where the last one stopped, and the
    // view it returns points into piece until the next call clears it.
    std::size_t next = 0;
    std::string piece;
    return ReplaceFileContents(
        Path,
        [&]() -> std::string_view {
            piece.clear();
            // The size is tested before a line is added, so a line is never cut and a piece may
            // pass kPieceSize by its last line.
            while (next < FLines.size() && piece.size() < kPieceSize) {
                piece += FLines[next++];
                piece += "\r\n";
            }
            return piece;
        },
        Unchanged);
}
