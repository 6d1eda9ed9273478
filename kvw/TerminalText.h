#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text for a terminal that is given UTF-8 (see ShowsUtf8). Output to a pipe or a file keeps
// its bytes; a terminal shows letters, and no byte of a file may steer it: control
// characters other than tab and line breaks are shown as \xHH, the C1 controls as well.

// The file's bytes, each as its Windows-1252 character.
std::string TerminalTextOf1252(std::string_view Bytes);
// Text of mixed origin, a message naming a path and an entry: UTF-8 as it is, every byte
// that is no part of UTF-8 as its Windows-1252 character.
std::string TerminalText(std::string_view Text);
// How many bytes at the end of Text begin a UTF-8 character that is not complete: the
// rest of it may come with the next piece.
std::size_t IncompleteUtf8Tail(std::string_view Text);
