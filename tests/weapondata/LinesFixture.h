#pragma once

#include "EntryDiff.h"
#include "LineList.h"

#include <string>
#include <vector>

namespace kvtest {
// A file written out by hand, a line an element.
inline LineList Lines(const std::vector<std::string>& Texts) {
    LineList lines;
    for (const std::string& text : Texts)
        lines.Insert(lines.Count(), text);
    return lines;
}

// The conflicts' messages, a line each, to compare whole.
inline std::string Messages(const std::vector<TPatchConflict>& Conflicts) {
    std::string text;
    for (const TPatchConflict& conflict : Conflicts)
        text += conflict.Message + "\n";
    return text;
}
} // namespace kvtest
