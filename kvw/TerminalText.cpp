#include "TerminalText.h"

#include "Text1252.h"

namespace {
void AppendEscaped(std::string& Text, char32_t Code) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    Text += "\\x";
    Text += kHex[(Code >> 4) & 0xF];
    Text += kHex[Code & 0xF];
}

// Controls that would move the cursor, change colours or send the terminal a command.
bool Steers(char32_t Code) {
    return (Code < 0x20 && Code != '\t' && Code != '\n' && Code != '\r') ||
           (Code >= 0x7F && Code <= 0x9F);
}

void AppendCharacter(std::string& Text, char32_t Code) {
    if (Steers(Code))
        AppendEscaped(Text, Code);
    else
        Text += Utf8Of(std::u32string_view(&Code, 1));
}

// The size of the UTF-8 character at the start of Text and its code, 0 when none starts
// there (a byte of another code page, a character cut off, an overlong form).
std::size_t Utf8At(std::string_view Text, char32_t& Code) {
    const auto byte = [&Text](std::size_t At) { return static_cast<unsigned char>(Text[At]); };
    const unsigned char lead = byte(0);
    std::size_t size = 0;
    char32_t low = 0;
    if (lead < 0x80) {
        Code = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        size = 2, Code = lead & 0x1F, low = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        size = 3, Code = lead & 0x0F, low = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        size = 4, Code = lead & 0x07, low = 0x10000;
    } else {
        return 0;
    }
    if (Text.size() < size)
        return 0;
    for (std::size_t i = 1; i < size; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        Code = (Code << 6) | (byte(i) & 0x3F);
    }
    if (Code < low || Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF))
        return 0;
    return size;
}
} // namespace

std::string TerminalTextOf1252(std::string_view Bytes) {
    std::string text;
    text.reserve(Bytes.size());
    for (const char byte : Bytes)
        AppendCharacter(text, CodePointOf1252(static_cast<unsigned char>(byte)));
    return text;
}

std::string TerminalText(std::string_view Text) {
    std::string text;
    text.reserve(Text.size());
    for (std::size_t at = 0; at < Text.size();) {
        char32_t code = 0;
        if (const std::size_t size = Utf8At(Text.substr(at), code); size != 0) {
            if (Steers(code))
                AppendEscaped(text, code);
            else
                text.append(Text.substr(at, size));
            at += size;
        } else {
            AppendCharacter(text, CodePointOf1252(static_cast<unsigned char>(Text[at])));
            ++at;
        }
    }
    return text;
}

std::size_t IncompleteUtf8Tail(std::string_view Text) {
    // A lead byte within the last three bytes whose character needs more than is left.
    for (std::size_t back = 1; back <= 3 && back <= Text.size(); ++back) {
        const auto byte = static_cast<unsigned char>(Text[Text.size() - back]);
        if ((byte & 0xC0) == 0x80)
            continue;
        const std::size_t size = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return size > back ? back : 0;
    }
    return 0;
}
