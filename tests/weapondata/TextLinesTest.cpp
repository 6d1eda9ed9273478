#include "TextLines.h"

#include "Errors.h"
#include "LineList.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using namespace kvtest;

// The lines of a file held in one buffer are the lines a load gives, for every kind of
// break, a last line without one, and texts short enough to sit inside a string.
TEST(TextLines, SplitsAsALoadDoes) {
    const TTempDir dir;
    const std::vector<std::string> texts{
        "",
        "a",
        "\n",
        "\r\n\r\n",
        "a\r",
        "ab\r\n",
        "x\ry\nz\r\n\r\nw",
        "a\r\r\nb\n\r\n\n\rc",
        "\r\n",
        "\n\n",
        "one line longer than a short string holds\r\nand another\n",
        std::string(5000, 'q') + "\r" + std::string(3, 'r'),
    };
    for (const std::string& text : texts) {
        const fs::path path = dir / "file.dat";
        WriteBytes(path, text);
        LineList loaded;
        loaded.LoadFromFile(Utf8(path));
        TTextLines lines;
        lines.LoadFromFile(Utf8(path));
        // Read through after the loader's own buffers are gone.
        std::vector<std::string> held;
        for (int i = 0; i < lines.Count(); ++i)
            held.emplace_back(lines.Get(i));
        EXPECT_EQ(held, loaded.Lines()) << testing::PrintToString(text);
        ASSERT_EQ(lines.Count(), loaded.Count());
        for (int i = 0; i < lines.Count(); ++i)
            EXPECT_EQ(lines.Get(i), loaded.Get(i));
    }
}

TEST(TextLines, AMissingFileThrowsAndKeepsTheLines) {
    const TTempDir dir;
    WriteBytes(dir / "file.dat", "kept\r\n");
    TTextLines lines;
    lines.LoadFromFile(Utf8(dir / "file.dat"));
    EXPECT_THROW(lines.LoadFromFile(Utf8(dir / "missing.dat")), EFOpenError);
    ASSERT_EQ(lines.Count(), 1);
    EXPECT_EQ(lines.Get(0), "kept");
}
} // namespace
