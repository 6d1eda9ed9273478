#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A file's bytes held once, its lines split as a load splits them and found by where each
// starts: for reading a large file with four bytes a line besides its text.
class TTextLines {
public:
    TTextLines() = default;
    TTextLines(const TTextLines&) = delete;
    TTextLines& operator=(const TTextLines&) = delete;

    // Throws EFOpenError as a load does, with the lines as they were; also for a file of
    // 4 GiB or more.
    void LoadFromFile(const std::string& Path);

    int Count() const { return FStarts.empty() ? 0 : static_cast<int>(FStarts.size()) - 1; }
    std::string_view Get(int Index) const {
        const std::size_t start = FStarts[static_cast<std::size_t>(Index)];
        // The line ends where its break does, the byte before the next line; a CR before an
        // LF is the same break.
        std::size_t end = FStarts[static_cast<std::size_t>(Index) + 1] - 1;
        if (end > start && FText[end] == '\n' && FText[end - 1] == '\r')
            --end;
        return std::string_view(FText).substr(start, end - start);
    }

private:
    std::string FText;                  // every line followed by its break
    std::vector<std::uint32_t> FStarts; // where each line starts, then the text's end
};
