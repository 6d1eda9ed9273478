#pragma once

#include "EntryMerge.h"

#include <string>

// A three-way merge written as git writes a merge with conflicts in its diff3 style: each
// conflict between marker lines around the fewest lines it needs, CURRENT's side (with
// every change of OTHER that did merge), then BASE's lines, then OTHER's side.
struct TMarkerStyle {
    std::string Current, Base, Other; // the labels after the markers
    int Size = 7;                     // the markers' length
    std::string Break = "\r\n";       // after every line
    bool LastBreak = true;            // after the last line too
};

struct TMarkedMerge {
    std::string Text;
    int Conflicts = 0; // the conflicts marked
};

TMarkedMerge MarkedMerge(const TMergeResult& Merge, const TMarkerStyle& Style);
