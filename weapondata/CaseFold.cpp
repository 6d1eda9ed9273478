/*
 * Folds case by looking each byte up in a 256-entry table built at compile time, so comparing
 * needs no locale and allocates nothing.
 */
#include "CaseFold.h"

#include <array>

namespace {
constexpr std::array<unsigned char, 256> MakeFoldTable() {
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[c] = static_cast<unsigned char>(c);
    for (int c = 'a'; c <= 'z'; ++c)
        table[c] = static_cast<unsigned char>(c - 0x20);
    // Windows-1252: š œ ž, ÿ, and the Latin-1 letters but ÷ and ß.
    table[0x9A] = 0x8A;
    table[0x9C] = 0x8C;
    table[0x9E] = 0x8E;
    table[0xFF] = 0x9F;
    // 0xE9 becomes 0xC9; 0xF7 is left out because it would turn ÷ into ×, 0xD7.
    for (int c = 0xE0; c <= 0xFE; ++c)
        if (c != 0xF7)
            table[c] = static_cast<unsigned char>(c - 0x20);
    return table;
}
constexpr auto kFoldTable = MakeFoldTable();
} // namespace

char FoldCase1252(char c) {
    // Where char is signed, 0xE9 is negative and would index before the table without the cast.
    return static_cast<char>(kFoldTable[static_cast<unsigned char>(c)]);
}

bool EqualsIgnoreCase1252(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldCase1252(a[i]) != FoldCase1252(b[i]))
            return false;
    return true;
}
