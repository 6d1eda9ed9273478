#include "Text1252.h"

#include <gtest/gtest.h>

#include <string>

namespace {
struct CharCase {
    std::string Byte;
    std::string Utf8; // the character Windows-1252 gives the byte, as UTF-8
};

class Text1252Chars : public testing::TestWithParam<CharCase> {};

TEST_P(Text1252Chars, ByteIsItsCharacterAndBack) {
    const auto& c = GetParam();
    EXPECT_EQ(Utf8From1252(c.Byte), c.Utf8);
    EXPECT_EQ(BytesFromUtf8(c.Utf8), c.Byte);
}

INSTANTIATE_TEST_SUITE_P(Chart, Text1252Chars,
                         testing::Values(CharCase{"A", "A"},
                                         CharCase{std::string(1, '\0'), std::string(1, '\0')},
                                         CharCase{"\x80", "\xE2\x82\xAC"}, // euro sign
                                         CharCase{"\x81", "\xC2\x81"},     // undefined: C1 control
                                         CharCase{"\x8D", "\xC2\x8D"}, CharCase{"\x8F", "\xC2\x8F"},
                                         CharCase{"\x90", "\xC2\x90"}, CharCase{"\x9D", "\xC2\x9D"},
                                         CharCase{"\x8A", "\xC5\xA0"},     // S with caron
                                         CharCase{"\x99", "\xE2\x84\xA2"}, // trade mark
                                         CharCase{"\x9F", "\xC5\xB8"},     // Y with diaeresis
                                         CharCase{"\xA3", "\xC2\xA3"},     // pound sign
                                         CharCase{"\xFF", "\xC3\xBF"}));

TEST(Text1252, EveryByteComesBack) {
    std::string all;
    for (int byte = 0; byte < 256; ++byte)
        all += static_cast<char>(byte);
    EXPECT_EQ(BytesFromUtf8(Utf8From1252(all)), all);
}

TEST(Text1252, RefusesWhatNoByteStandsFor) {
    EXPECT_EQ(BytesFromUtf8("\xE2\x82"), std::nullopt);         // cut short
    EXPECT_EQ(BytesFromUtf8("\xC3"), std::nullopt);             // cut short
    EXPECT_EQ(BytesFromUtf8("\xC1\x81"), std::nullopt);         // overlong
    EXPECT_EQ(BytesFromUtf8("\xC4\x80"), std::nullopt);         // A with macron: not in the set
    EXPECT_EQ(BytesFromUtf8("\xF0\x9F\x98\x80"), std::nullopt); // beyond the plane
    EXPECT_EQ(BytesFromUtf8("\xC2\x80"), std::nullopt);         // U+0080: 0x80 is the euro
}
} // namespace
