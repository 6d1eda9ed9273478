#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text a one-line message echoes: whole when short; a long one (a pasted file, a cell of
// megabytes) cut and told by its length, so that the message stays readable and small.

inline constexpr std::size_t kMessageTextBytes = 64;

// The part of Text a message shows: all of it up to kMessageTextBytes bytes, else its first
// bytes up to there, not ending inside a UTF-8 character.
std::string_view MessagePart(std::string_view Text);
// Text as a message shows it: abc, or for a long one abc... (52428800 bytes).
std::string MessageText(std::string_view Text);
// The same in double quotes, the length after them: "abc", "abc..." (52428800 bytes). Escape,
// when given, writes the part as the message is to show it.
std::string MessageQuoted(std::string_view Text, std::string (*Escape)(std::string_view) = nullptr);
