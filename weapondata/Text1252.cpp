/*
 * Converts between Windows-1252 bytes, code points and UTF-8. Going out, each byte becomes a code
 * point through CodePointOf1252 and is appended as UTF-8. Coming back, NextUtf8 decodes one
 * character at a time and ByteOf1252 finds its byte. The first malformed sequence or character
 * without a byte makes the whole result nullopt, so a caller never gets part of a text.
 */
#include "Text1252.h"

#include <array>

namespace {
// Indexed by byte minus 0x80: byte 0x85 reads entry 5, U+2026. No code point may appear twice, or
// ByteOf1252 would return the first byte for both.
constexpr std::array<char16_t, 32> kHighControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 0x98
};

// The lead byte carries the length and top bits, each later byte six more: U+20AC becomes E2 82
// AC.
void AppendUtf8(std::string& Out, char32_t CodePoint) {
    if (CodePoint < 0x80) {
        Out += static_cast<char>(CodePoint);
    } else if (CodePoint < 0x800) {
        Out += static_cast<char>(0xC0 | (CodePoint >> 6));
        Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
    } else if (CodePoint < 0x10000) {
        Out += static_cast<char>(0xE0 | (CodePoint >> 12));
        Out += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
    } else {
        Out += static_cast<char>(0xF0 | (CodePoint >> 18));
        Out += static_cast<char>(0x80 | ((CodePoint >> 12) & 0x3F));
        Out += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
    }
}

// The next character of UTF-8 Text at At, advancing At; nullopt for a malformed sequence.
std::optional<char32_t> NextUtf8(std::string_view Text, std::size_t& At) {
    // Needs At below Text.size(). After a failure At may already be past the offending byte, so
    // callers stop there instead of resuming.
    const auto lead = static_cast<unsigned char>(Text[At++]);
    if (lead < 0x80)
        return lead;
    int more;
    char32_t value;
    // The smallest value that needs this length. It refuses overlong forms: C1 81 decodes to 0x41,
    // below 0x80, and so is malformed.
    char32_t least;
    if ((lead & 0xE0) == 0xC0) {
        more = 1, value = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        more = 2, value = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        more = 3, value = lead & 0x07, least = 0x10000;
    } else {
        return std::nullopt;
    }
    for (; more > 0; --more) {
        if (At >= Text.size())
            return std::nullopt;
        const auto next = static_cast<unsigned char>(Text[At++]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        value = (value << 6) | (next & 0x3F);
    }
    // Surrogates and values above 0x10FFFF are not characters, even when their bits are well
    // formed.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    return value;
}
} // namespace

char32_t CodePointOf1252(unsigned char Byte) {
    return Byte >= 0x80 && Byte <= 0x9F ? kHighControls[Byte - 0x80u] : char32_t{Byte};
}

std::optional<unsigned char> ByteOf1252(char32_t CodePoint) {
    if (CodePoint < 0x80 || (CodePoint >= 0xA0 && CodePoint <= 0xFF))
        return static_cast<unsigned char>(CodePoint);
    // Code points 0x80 to 0x9F are looked up too, as only some stand for themselves: U+0081 gives
    // byte 0x81, while U+0080 is not in the table and gives nullopt.
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == CodePoint)
            return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

std::string Utf8Of(std::u32string_view Characters) {
    std::string text;
    for (const char32_t c : Characters)
        AppendUtf8(text, c);
    return text;
}

std::string Utf8From1252(std::string_view Bytes) {
    std::string text;
    text.reserve(Bytes.size());
    for (const char byte : Bytes)
        AppendUtf8(text, CodePointOf1252(static_cast<unsigned char>(byte)));
    return text;
}

std::optional<std::string> BytesFromUtf8(std::string_view Text) {
    std::string bytes;
    // Enough for any result, since every character takes at least one byte of UTF-8 and gives
    // exactly one back.
    bytes.reserve(Text.size());
    for (std::size_t at = 0; at < Text.size();) {
        const auto codePoint = NextUtf8(Text, at);
        if (!codePoint)
            return std::nullopt;
        const auto byte = ByteOf1252(*codePoint);
        if (!byte)
            return std::nullopt;
        bytes += static_cast<char>(*byte);
    }
    return bytes;
}

std::optional<std::u32string> CharactersOfUtf8(std::string_view Text) {
    std::u32string characters;
    for (std::size_t at = 0; at < Text.size();) {
        const auto codePoint = NextUtf8(Text, at);
        if (!codePoint)
            return std::nullopt;
        characters += *codePoint;
    }
    return characters;
}
