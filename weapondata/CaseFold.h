#pragma once

#include <string_view>

// Upper-case partner of a Windows-1252 character (ASCII and the accented
// letters); every other byte maps to itself.
char FoldCase1252(char c);

bool EqualsIgnoreCase1252(std::string_view a, std::string_view b);
