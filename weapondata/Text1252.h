#pragma once

#include <optional>
#include <string>
#include <string_view>

// The file is Windows-1252 text: every byte is one character. The five bytes Windows-1252
// leaves undefined stand for the C1 control characters of the same value, so every byte
// has a character and comes back from it.

char32_t CodePointOf1252(unsigned char Byte);
// nullopt for a character Windows-1252 cannot hold.
std::optional<unsigned char> ByteOf1252(char32_t CodePoint);

// Characters encoded as UTF-8.
std::string Utf8Of(std::u32string_view Characters);
// Every byte as its character, encoded as UTF-8: ASCII stays as it is.
std::string Utf8From1252(std::string_view Bytes);
// The bytes back; nullopt when Text is not UTF-8 or holds a character outside Windows-1252.
std::optional<std::string> BytesFromUtf8(std::string_view Text);
// The characters of UTF-8 Text; nullopt when it is not UTF-8.
std::optional<std::u32string> CharactersOfUtf8(std::string_view Text);
