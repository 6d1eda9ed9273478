#include "Cp1252.h"

#include "Text1252.h"
#include "ValueRules.h"

#include <utility>

namespace {
// A character Windows-1252 cannot hold.
constexpr char kUnrepresentable = '?';
} // namespace

QString FromCp1252(std::string_view Bytes) {
    // One character per byte: fill the string in place rather than append to it.
    QString text(static_cast<qsizetype>(Bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : Bytes)
        *out++ = QChar(static_cast<char16_t>(CodePointOf1252(static_cast<unsigned char>(byte))));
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
        const auto byte = ByteOf1252(unit);
        bytes.push_back(byte ? static_cast<char>(*byte) : kUnrepresentable);
    }
    return bytes;
}

std::optional<std::string> TypedBytes(const QString& Text, std::string* Problem) {
    std::string problem = TypedTextProblem(Text.toStdU32String());
    if (problem.empty())
        return ToCp1252(Text);
    if (Problem)
        *Problem = std::move(problem);
    return std::nullopt;
}
