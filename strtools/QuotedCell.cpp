/*
 * Scans the cell once to choose plain or quoted writing, then appends it.
 */
#include "QuotedCell.h"

void AppendQuotedCell(std::string& Text, std::string_view Cell, char Separator) {
    const char special[] = {Separator, '"', '\r', '\n', '\0'};
    // sizeof counts the '\0', so a NUL is searched for too.
    if (Cell.find_first_of(std::string_view(special, sizeof special)) == std::string_view::npos) {
        Text += Cell;
        return;
    }
    Text += '"';
    for (const char c : Cell) {
        if (c == '"')
            Text += '"';
        Text += c;
    }
    Text += '"';
}
