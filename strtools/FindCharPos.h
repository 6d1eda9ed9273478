#pragma once

#include <string_view>

// 1-based position of the first character not in SkipSet; when every character
// is in SkipSet, of the first character in MarkSet; 0 when neither is found.
int FindCharPos(std::string_view Text, std::string_view SkipSet, std::string_view MarkSet);
