/*
 * Converts cell text to and from the _xHHHH_ escapes of workbooks, and recognises a zip by its
 * first bytes. The writer passes each filled cell through XlsxCellText; the reader applies
 * CellText to shared, inline and formula strings.
 */
#include "Xlsx.h"

namespace {
bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The length of an _xHHHH_ escape at the start of Text, 0 when there is none.
std::size_t EscapeAt(std::string_view Text) {
    if (Text.size() < 7 || Text[0] != '_' || Text[1] != 'x' || Text[6] != '_')
        return 0;
    for (std::size_t i = 2; i < 6; ++i)
        if (!IsHex(Text[i]))
            return 0;
    return 7;
}

// Two hex digits are enough for the codes passed here, control characters and the underscore: 13
// becomes _x000D_.
void AppendEscape(std::string& Text, unsigned Code) {
    static const char kDigits[] = "0123456789ABCDEF";
    Text += "_x00";
    Text += kDigits[(Code >> 4) & 0xF];
    Text += kDigits[Code & 0xF];
    Text += '_';
}

// Four hex digits reach at most 0xFFFF, so three bytes suffice. 0xE9 becomes C3 A9.
void AppendUtf8(std::string& Text, unsigned Code) {
    if (Code < 0x80) {
        Text += static_cast<char>(Code);
    } else if (Code < 0x800) {
        Text += static_cast<char>(0xC0 | (Code >> 6));
        Text += static_cast<char>(0x80 | (Code & 0x3F));
    } else {
        Text += static_cast<char>(0xE0 | (Code >> 12));
        Text += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
        Text += static_cast<char>(0x80 | (Code & 0x3F));
    }
}
} // namespace

std::string XlsxCellText(std::string_view Text) {
    std::string cell;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        // Without the unsigned type, bytes of UTF-8 text could be negative and be taken for
        // control characters.
        const auto c = static_cast<unsigned char>(Text[i]);
        if (c < 0x20)
            AppendEscape(cell, c); // XML 1.0 has no NUL, and turns CR into LF
        else if (EscapeAt(Text.substr(i)) != 0)
            AppendEscape(cell, '_'); // the underscore escaped, so the rest reads as itself
        else
            cell += Text[i];
    }
    return cell;
}

std::string CellText(std::string_view XlsxText) {
    std::string text;
    for (std::size_t i = 0; i < XlsxText.size();) {
        if (EscapeAt(XlsxText.substr(i)) != 0) {
            // EscapeAt has checked the four digits, so stoul cannot throw here.
            AppendUtf8(text, static_cast<unsigned>(
                                 std::stoul(std::string(XlsxText.substr(i + 2, 4)), nullptr, 16)));
            // The whole escape is skipped, so its closing underscore cannot begin another one.
            i += 7;
        } else {
            text += XlsxText[i++];
        }
    }
    return text;
}

bool IsXlsx(std::string_view Bytes) {
    // Fewer than four bytes simply compare unequal.
    return Bytes.substr(0, 4) == std::string_view("PK\x03\x04", 4);
}
