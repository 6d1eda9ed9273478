#include "Cp1252.h"

#include <array>

namespace {
// Code points of bytes 0x80-0x9F. The five bytes Windows-1252 leaves undefined keep their
// own value so that no byte is lost on the way through a QString.
constexpr std::array<char16_t, 32> kHighControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 0x98
};

constexpr char16_t CodePointOf(unsigned char Byte) {
    return Byte >= 0x80 && Byte <= 0x9F ? kHighControls[Byte - 0x80u] : char16_t{Byte};
}

constexpr char kUnrepresentable = '?';

char ByteOf(char16_t CodePoint) {
    if (CodePoint < 0x80 || (CodePoint >= 0xA0 && CodePoint <= 0xFF))
        return static_cast<char>(CodePoint);
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == CodePoint)
            return static_cast<char>(0x80 + i);
    return kUnrepresentable;
}
} // namespace

QString FromCp1252(std::string_view Bytes) {
    // One character per byte: fill the string in place rather than append to it.
    QString text(static_cast<qsizetype>(Bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : Bytes)
        *out++ = QChar(CodePointOf(static_cast<unsigned char>(byte)));
    return text;
}

std::string ToCp1252(const QString& Text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(Text.size()));
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const char16_t unit = Text[i].unicode();
        // A surrogate pair is one character outside Windows-1252: one "?".
        if (QChar::isHighSurrogate(unit) && i + 1 < Text.size() && Text[i + 1].isLowSurrogate())
            ++i;
        bytes.push_back(ByteOf(unit));
    }
    return bytes;
}
