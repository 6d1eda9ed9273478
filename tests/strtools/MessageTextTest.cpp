// Text echoed in messages: short text whole, a long one cut with its length, never inside a
// UTF-8 character.
#include "MessageText.h"

#include <gtest/gtest.h>

namespace {
TEST(MessageText, ShortTextIsWhole) {
    const std::string exact(kMessageTextBytes, 'a');
    EXPECT_EQ(MessageText(exact), exact);
    EXPECT_EQ(MessageQuoted("x y"), "\"x y\"");
    EXPECT_EQ(MessageQuoted(""), "\"\"");
}

TEST(MessageText, LongTextIsCutAndToldByItsLength) {
    const std::string huge(50 << 20, '7');
    const std::string shown = MessageText(huge);
    EXPECT_EQ(shown, std::string(kMessageTextBytes, '7') + "... (52428800 bytes)");
    EXPECT_EQ(MessageQuoted(std::string(kMessageTextBytes + 1, 'b')),
              "\"" + std::string(kMessageTextBytes, 'b') + "...\" (65 bytes)");
}

TEST(MessageText, ACutNeverSplitsAUtf8Character) {
    // "£" is two bytes: the cut falls between them and goes back before the first.
    std::string text(kMessageTextBytes - 1, 'c');
    text += "\xC2\xA3 and more";
    EXPECT_EQ(MessagePart(text), std::string(kMessageTextBytes - 1, 'c'));
    // Bytes that are not UTF-8 (the file's own) are cut where the bound is.
    const std::string bytes(kMessageTextBytes + 10, '\xA3');
    EXPECT_EQ(MessagePart(bytes).size(), kMessageTextBytes);
}

TEST(MessageText, EscapeWritesThePart) {
    const auto upper = [](std::string_view Part) {
        std::string text(Part);
        for (char& c : text)
            c = static_cast<char>(c - 32);
        return text;
    };
    EXPECT_EQ(MessageQuoted("abc", +upper), "\"ABC\"");
}
} // namespace
