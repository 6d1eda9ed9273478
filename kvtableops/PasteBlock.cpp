#include "PasteBlock.h"

namespace {
// Whether a cell ends at At: the end, a tab or a line break.
bool CellEndsAt(std::string_view Text, std::size_t At) {
    return At == Text.size() || Text[At] == '\t' || Text[At] == '\n' ||
           Text.substr(At, 2) == "\r\n";
}

// The quoted cell that starts at At, and where it ends; false when there is none.
bool ReadQuoted(std::string_view Text, std::size_t& At, std::string& Cell) {
    std::string value;
    for (std::size_t i = At + 1; i < Text.size(); ++i) {
        if (Text[i] != '"') {
            value += Text[i];
        } else if (i + 1 < Text.size() && Text[i + 1] == '"') {
            value += '"';
            ++i;
        } else {
            if (!CellEndsAt(Text, i + 1))
                return false;
            At = i + 1;
            Cell = std::move(value);
            return true;
        }
    }
    return false;
}
} // namespace

std::vector<std::vector<std::string>> ParsePasteBlock(std::string_view Text) {
    std::vector<std::vector<std::string>> rows;
    if (Text.empty())
        return rows;
    std::vector<std::string> row;
    std::size_t at = 0;
    for (;;) {
        std::string cell;
        if (at >= Text.size() || Text[at] != '"' || !ReadQuoted(Text, at, cell))
            while (!CellEndsAt(Text, at))
                cell += Text[at++];
        row.push_back(std::move(cell));
        if (at == Text.size()) {
            rows.push_back(std::move(row));
            break;
        }
        if (Text[at] == '\t') {
            ++at;
            continue;
        }
        at += Text[at] == '\r' ? 2 : 1;
        rows.push_back(std::move(row));
        row.clear();
        if (at == Text.size())
            break;
    }
    return rows;
}
