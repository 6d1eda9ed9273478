#pragma once

#include <string>
#include <string_view>
#include <vector>

// A file's bytes held once, its lines views into them, split as a load splits them: for
// reading a large file without a string for each line.
class TTextLines {
public:
    TTextLines() = default;
    TTextLines(const TTextLines&) = delete;
    TTextLines& operator=(const TTextLines&) = delete;

    // Throws EFOpenError as a load does, with the lines as they were.
    void LoadFromFile(const std::string& Path);

    int Count() const { return static_cast<int>(FLines.size()); }
    std::string_view Get(int Index) const { return FLines[static_cast<std::size_t>(Index)]; }
    const std::vector<std::string_view>& Lines() const { return FLines; }

private:
    std::string FText;
    std::vector<std::string_view> FLines;
};
