#include "TextLines.h"

#include "FileAccess.h"
#include "LineSplitter.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

void TTextLines::LoadFromFile(const std::string& Path) {
    std::string text;
    std::error_code error;
    const auto size = std::filesystem::file_size(Path, error);
    // Reserved up front, the text is never copied as it grows; one byte more for a break.
    if (!error)
        text.reserve(static_cast<std::size_t>(size) + 1);
    ReadFileInPieces(Path, [&text](std::string_view Piece) { text += Piece; });
    // With a break after the last line every line is split where it lies in the text.
    if (!text.empty() && text.back() != '\n' && text.back() != '\r')
        text += '\n';
    // Moved before it is split: a short string's bytes move with it.
    FText = std::move(text);
    FLines.clear();
    // One line a line feed is exact for LF and CR LF files; the list then never grows.
    FLines.reserve(static_cast<std::size_t>(std::count(FText.begin(), FText.end(), '\n')) + 1);
    TLineSplitter splitter([this](std::string_view Line) { FLines.push_back(Line); });
    splitter.Feed(FText);
    splitter.Finish();
}
