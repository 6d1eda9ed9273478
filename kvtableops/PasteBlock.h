#pragma once

#include <string>
#include <string_view>
#include <vector>

// A block of cells as a spreadsheet copies it: cells are separated by tabs and rows end
// with a line break (LF or CR LF; a last one is optional). A cell that holds a tab, a line
// break or a quote comes quoted, its quotes doubled; the quotes are taken off. Text that
// only looks quoted (a quote that never closes, or text after the closing one) is taken as
// it stands.
std::vector<std::vector<std::string>> ParsePasteBlock(std::string_view Text);
