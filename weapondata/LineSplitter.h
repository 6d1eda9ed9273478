#pragma once

#include <string>
#include <string_view>
#include <vector>

// Splits text that arrives in pieces into lines: CR, LF and CR LF each end a line (also
// when a CR LF pair is split between two pieces); a last line without a break is kept,
// and a break at the very end adds no empty line.
class TLineSplitter {
public:
    explicit TLineSplitter(std::vector<std::string>& Target) : FTarget(Target) {}

    void Feed(std::string_view Piece);
    void Finish();

private:
    std::vector<std::string>& FTarget;
    std::string FPartial;  // the start of a line whose break has not arrived yet
    bool FAfterCr = false; // the last piece ended in CR: an LF next belongs to it
};
