// Text for a terminal that is given UTF-8: the file's bytes as their Windows-1252 letters,
// messages of mixed origin mended, nothing that steers the terminal; and kvw's commands
// giving such a terminal what it shows, on every system (a Windows console gets the same
// text through its wide output).
#include "TerminalText.h"
#include "Kvw.h"
#include "KvwTestFiles.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace std::string_literals;

namespace {
using namespace kvwtest;

TEST(TerminalText, TheFilesBytesAreTheirLetters) {
    EXPECT_EQ(TerminalTextOf1252("CUCHILLO\xE9 \xA3 \x80 \x9C"),
              "CUCHILLO\xC3\xA9 \xC2\xA3 \xE2\x82\xAC \xC5\x93");
    // Tab and line breaks are the output's own; every other control is shown.
    EXPECT_EQ(TerminalTextOf1252("a\tb\n\x1B[31m\x00\x7F\x81\x9D"s),
              "a\tb\n\\x1B[31m\\x00\\x7F\\x81\\x9D");
}

TEST(TerminalText, MixedTextKeepsItsUtf8AndMendsTheRest) {
    // A path in UTF-8 and a name in the file's bytes, in one message.
    EXPECT_EQ(TerminalText("Waffen-\xC3\xA4/w.dat: no entry \"CUCHILLO\xE9\""),
              "Waffen-\xC3\xA4/w.dat: no entry \"CUCHILLO\xC3\xA9\"");
    // A character cut off, an overlong form, a surrogate: no UTF-8, each byte its letter.
    EXPECT_EQ(TerminalText("\xC3"), "\xC3\x83");
    EXPECT_EQ(TerminalText("\xC0\xAF"), "\xC3\x80\xC2\xAF");
    EXPECT_EQ(TerminalText("\xED\xA0\x80"), "\xC3\xAD\xC2\xA0\xE2\x82\xAC"); // 0x80 is the euro
    // C1 controls in UTF-8 are shown too.
    EXPECT_EQ(TerminalText("\xC2\x9B"
                           "2J\x1B"),
              "\\x9B2J\\x1B");
}

TEST(TerminalText, ACharacterCutOffAtTheEndIsHeldForItsRest) {
    EXPECT_EQ(IncompleteUtf8Tail("ab\xC3"), 1u);
    EXPECT_EQ(IncompleteUtf8Tail("ab\xE2\x82"), 2u);
    EXPECT_EQ(IncompleteUtf8Tail("ab\xE2\x82\xAC"), 0u);
    EXPECT_EQ(IncompleteUtf8Tail("ab\xF0\x9F\x98"), 3u);
    EXPECT_EQ(IncompleteUtf8Tail("ab"), 0u);
}

std::string RunForTerminal(std::vector<std::string> Arguments, int& Exit) {
    Arguments.insert(Arguments.begin(), "kvw");
    std::vector<char*> argv;
    for (std::string& word : Arguments)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::ostringstream out, err;
    Exit = RunKvw(static_cast<int>(Arguments.size()), argv.data(), out, err, true);
    return out.str();
}

TEST(TerminalText, CommandsShowTheFilesLetters) {
    const std::u8string traps = (DataDir() / "traps.dat").u8string();
    const std::string path(traps.begin(), traps.end());
    int exit = -1;
    EXPECT_EQ(RunForTerminal({"list", path}, exit),
              "2\tKNUCKLES\n3\tSIDEARM\n5\tSIDEARM[1]\n6\tSPITTER\n7\tCUCHILLO\xC3\xA9\n");
    EXPECT_EQ(exit, 0);
    // The name given in UTF-8, shown as the file spells it.
    const std::string shown = RunForTerminal({"show", path, "CUCHILLO\xC3\xA9"}, exit);
    EXPECT_EQ(exit, 0);
    EXPECT_EQ(shown.rfind("entry               CUCHILLO\xC3\xA9\n", 0), 0u) << shown;
    EXPECT_NE(shown.find("\nmarker              \xC2\xA3\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("\n14                  x\\x00y  (beyond the layout)\n"), std::string::npos)
        << shown;
    // A table is UTF-8 already.
    const std::string table = RunForTerminal({"export", path}, exit);
    EXPECT_NE(table.find(",CUCHILLO\xC3\xA9,"), std::string::npos);
    EXPECT_EQ(table.find("\xC3\x83"), std::string::npos) << "converted twice";
}
} // namespace
