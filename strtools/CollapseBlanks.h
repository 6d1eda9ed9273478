#pragma once

#include <string>
#include <string_view>

// Every run of spaces and tabs becomes one Separator where the run ends;
// a run at the very end of the text is dropped.
std::string CollapseBlanks(std::string_view Text, std::string_view Separator);

inline bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
