#include "MessageText.h"

namespace {
bool IsContinuation(char Byte) {
    return (static_cast<unsigned char>(Byte) & 0xC0) == 0x80;
}

std::string LengthNote(std::string_view Text) {
    return " (" + std::to_string(Text.size()) + " bytes)";
}
} // namespace

std::string_view MessagePart(std::string_view Text) {
    if (Text.size() <= kMessageTextBytes)
        return Text;
    std::size_t end = kMessageTextBytes;
    // Back to the start of a character, if the text is UTF-8; a UTF-8 character has at most
    // three bytes after its first.
    for (int back = 0; back < 3 && end > 0 && IsContinuation(Text[end]); ++back)
        --end;
    if (IsContinuation(Text[end]))
        end = kMessageTextBytes;
    return Text.substr(0, end);
}

std::string MessageText(std::string_view Text) {
    const std::string_view part = MessagePart(Text);
    std::string shown(part);
    if (part.size() != Text.size())
        shown += "..." + LengthNote(Text);
    return shown;
}

std::string MessageQuoted(std::string_view Text, std::string (*Escape)(std::string_view)) {
    const std::string_view part = MessagePart(Text);
    // Appended piece by piece: GCC 12 at -O3 misreads "\"" + ... as overlapping copies.
    std::string shown(1, '"');
    shown += Escape ? Escape(part) : std::string(part);
    if (part.size() != Text.size()) {
        shown += "...\"";
        shown += LengthNote(Text);
    } else {
        shown += '"';
    }
    return shown;
}
