/*
 * Joins rows of cells into tab-separated text, quoting cells whose own characters would break the
 * grid; each row, the last included, ends in a newline.
 */
#include "CopyBlock.h"

namespace {
void AppendCell(std::string& Text, const std::string& Cell) {
    if (Cell.find_first_of("\t\r\n\"") == std::string::npos) {
        Text += Cell;
        return;
    }
    Text += '"';
    // Inner quotes are doubled: 5" gun becomes "5"" gun".
    for (const char c : Cell) {
        if (c == '"')
            Text += '"';
        Text += c;
    }
    Text += '"';
}
} // namespace

std::string CopyBlockText(const std::vector<std::vector<std::string>>& Rows) {
    std::string text;
    for (const auto& row : Rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                text += '\t';
            AppendCell(text, row[c]);
        }
        text += '\n';
    }
    return text;
}
