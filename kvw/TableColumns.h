#pragma once

#include <string_view>

// The columns a table has besides the fields by meaning, named as export writes them.
inline constexpr std::string_view kListColumn = "list";
inline constexpr std::string_view kLineColumn = "line";
inline constexpr std::string_view kEntryColumn = "entry";
inline constexpr std::string_view kMarkerColumn = "marker";
inline constexpr std::string_view kExtraColumn = "extra";
