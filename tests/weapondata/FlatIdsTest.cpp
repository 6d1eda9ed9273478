#include "FlatIds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Equal texts, wherever they are stored, get one number; different texts, also those that
// differ only after a NUL or in their length, get others; numbers come in the order texts
// are first seen, past many growths of the table.
TEST(FlatIds, EqualTextsShareANumberAndNoOthers) {
    std::vector<std::string> texts;
    for (int i = 0; i < 5000; ++i)
        texts.push_back("LINE " + std::to_string(i));
    texts.push_back(std::string("A\0B", 3));
    texts.push_back(std::string("A\0C", 3));
    texts.push_back("A");
    texts.push_back("");
    const std::vector<std::string> copies = texts;

    TFlatIds<std::string_view> ids;
    int next = 0;
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(ids.Id(texts[i], next), static_cast<int>(i)) << i;
    EXPECT_EQ(next, static_cast<int>(texts.size()));
    for (std::size_t i = 0; i < copies.size(); ++i)
        EXPECT_EQ(ids.Id(copies[i], next), static_cast<int>(i)) << i;
    EXPECT_EQ(next, static_cast<int>(texts.size()));
    // Numbered from 0 by this table alone, each key is given back by its number.
    ASSERT_EQ(ids.Count(), next);
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(ids.Known(static_cast<int>(i)), texts[i]) << i;
}

TEST(FlatIds, NumbersForIntegersCountOnFromAGivenStart) {
    TFlatIds<std::uint64_t> ids;
    int next = 100;
    for (std::uint64_t key = 0; key < 3000; ++key)
        EXPECT_EQ(ids.Id(key << 33, next), 100 + static_cast<int>(key));
    EXPECT_EQ(ids.Id(std::uint64_t{7} << 33, next), 107);
    EXPECT_EQ(ids.Id(std::uint64_t{7}, next), 3100);
    EXPECT_EQ(ids.Count(), 3001);
    EXPECT_EQ(ids.Known(7), std::uint64_t{7} << 33);
}
} // namespace
