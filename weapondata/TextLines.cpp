#include "TextLines.h"

#include "Errors.h"
#include "FileAccess.h"
#include "LineSplitter.h"

#include <algorithm>
#include <cstdint>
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
    if (text.size() > UINT32_MAX)
        throw EFOpenError(Path, "File too large");
    // Moved before it is split: a short string's bytes move with it.
    FText = std::move(text);
    FStarts.clear();
    // One line a line feed is exact for LF and CR LF files; the list then never grows.
    FStarts.reserve(static_cast<std::size_t>(std::count(FText.begin(), FText.end(), '\n')) + 2);
    TLineSplitter splitter([this](std::string_view Line) {
        FStarts.push_back(static_cast<std::uint32_t>(Line.data() - FText.data()));
    });
    splitter.Feed(FText);
    splitter.Finish();
    FStarts.push_back(static_cast<std::uint32_t>(FText.size()));
}
