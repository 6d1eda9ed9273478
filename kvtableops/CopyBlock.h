#pragma once

#include <string>
#include <vector>

// Cells as a spreadsheet copies them, for it or the table to paste: tabs between the cells,
// a line break after each row. A cell holding a tab, a line break, a quote or a NUL is quoted, its
// quotes doubled, so that it comes back whole.
std::string CopyBlockText(const std::vector<std::vector<std::string>>& Rows);
