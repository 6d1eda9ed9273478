#pragma once

#include "LineList.h"

#include <string>
#include <vector>

// What a reader of the file would stumble over, line by line.
struct TFinding {
    int Line; // 0-based
    std::string Message;
};

// Entry lines with too few or too many fields for their layout, values that are not
// numbers where the layout has a number, unknown fire types and skill codes, flag digits
// that are not hex, too many or too few, weapon markers other than "$" and 0xA3, entries that
// cannot be edited by their listed name, a missing end marker and lines after it. In line order.
std::vector<TFinding> CheckLines(const LineList& Lines);
