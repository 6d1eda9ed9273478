#pragma once

#include <string>
#include <vector>

// What the table program is asked to do by its arguments (the program's name not included).
struct TTableRequest {
    enum class TKind { Start, Help, Version, Wrong };
    TKind Kind = TKind::Start;
    std::string File;    // "" when none is given
    std::string Compare; // the file to compare with; "" when none
    // With --merge, the mods to merge onto File, in load order.
    bool Merge = false;
    std::vector<std::string> Mods;
    std::string Problem; // for Wrong: what is wrong, one line
};

TTableRequest ParseTableArguments(const std::vector<std::string>& Arguments);
std::string TableUsage(const std::string& Program);
