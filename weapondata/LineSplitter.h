#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Splits text that arrives in pieces into lines: CR, LF and CR LF each end a line (also
// when a CR LF pair is split between two pieces); a last line without a break is kept,
// and a break at the very end adds no empty line.
class TLineSplitter {
public:
    using TLineSink = std::function<void(std::string_view Line)>;
    // Each line goes to Sink as it is found; the view lasts only for the call.
    explicit TLineSplitter(TLineSink Sink) : FSink(std::move(Sink)) {}
    // Each line is appended to Target.
    explicit TLineSplitter(std::vector<std::string>& Target)
        : FSink([&Target](std::string_view Line) { Target.emplace_back(Line); }) {}

    void Feed(std::string_view Piece);
    void Finish();

private:
    TLineSink FSink;
    std::string FPartial;  // the start of a line whose break has not arrived yet
    bool FAfterCr = false; // the last piece ended in CR: an LF next belongs to it
};
