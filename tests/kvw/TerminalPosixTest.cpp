// kvw on a terminal, a real pseudo-terminal as a terminal window gives it: the file's
// Windows-1252 bytes come out as the letters they are when the locale's codeset is UTF-8,
// and no byte of the file reaches the terminal as a control character. A locale of another
// codeset gets the bytes as they are, as a pipe or a file does (the golden transcripts).
#include "KvwTestFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {
using namespace kvwtest;

struct TTerminalRun {
    int Exit = -1;
    std::string Shown; // stdout and stderr, as the terminal got them
};

// Runs kvw with Arguments on a new pseudo-terminal, both streams to it, in the locale Locale.
TTerminalRun RunOnTerminal(const std::vector<std::string>& Arguments, const std::string& Locale) {
    std::vector<std::string> words{KVW_PATH};
    words.insert(words.end(), Arguments.begin(), Arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == 0) {
        // Bytes as written: no LF made CR LF on the way.
        termios mode{};
        tcgetattr(0, &mode);
        cfmakeraw(&mode);
        tcsetattr(0, TCSANOW, &mode);
        setenv("LC_ALL", Locale.c_str(), 1);
        execv(KVW_PATH, argv.data());
        _exit(127);
    }
    TTerminalRun run;
    if (child < 0)
        return run;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(terminal, buffer, sizeof buffer);
        if (got > 0)
            run.Shown.append(buffer, static_cast<std::size_t>(got));
        else if (got < 0 && errno == EINTR)
            continue;
        else
            break; // EIO once the program's side is closed
    }
    close(terminal);
    int status = 0;
    if (waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.Exit = WEXITSTATUS(status);
    return run;
}

class Terminal : public testing::Test {
protected:
    void SetUp() override {
        WriteBytes(Traps, ReadBytes(DataDir() / "traps.dat"));
        // CUCHILLOé's target range 1.0 made 1.1.
        std::string newer = ReadBytes(DataDir() / "traps.dat");
        newer.replace(newer.find("\xE9 MELEE 1.0 1.2"), 15, "\xE9 MELEE 1.1 1.2");
        WriteBytes(Newer, newer);
    }
    TTempDir Dir;
    std::string Traps = (Dir / "traps.dat").string();
    std::string Newer = (Dir / "newer.dat").string();
};

TEST_F(Terminal, ShowsTheFilesLettersInUtf8) {
    TTerminalRun run = RunOnTerminal({"list", Traps}, "C.UTF-8");
    EXPECT_EQ(run.Exit, 0);
    EXPECT_EQ(run.Shown,
              "2\tKNUCKLES\n3\tSIDEARM\n5\tSIDEARM[1]\n6\tSPITTER\n7\tCUCHILLO\xC3\xA9\n");

    run = RunOnTerminal({"show", Traps, "KNUCKLES"}, "C.UTF-8");
    EXPECT_EQ(run.Exit, 0);
    EXPECT_NE(run.Shown.find("\nmarker              \xC2\xA3\n"), std::string::npos) << run.Shown;

    // The NUL of the field is shown, not sent.
    run = RunOnTerminal({"get", Traps, "CUCHILLO\xC3\xA9", "14"}, "C.UTF-8");
    EXPECT_EQ(run.Exit, 0);
    EXPECT_EQ(run.Shown, "x\\x00y\n");

    run = RunOnTerminal({"diff", Traps, Newer}, "C.UTF-8");
    EXPECT_EQ(run.Exit, 1);
    EXPECT_NE(run.Shown.find("CUCHILLO\xC3\xA9 target_range 1.0 -> 1.1"), std::string::npos)
        << run.Shown;

    // A message naming what it was given, in the bytes it was given them, is shown as letters.
    run = RunOnTerminal({"get", Traps, "NO\xE9", "name"}, "C.UTF-8");
    EXPECT_EQ(run.Exit, 2);
    EXPECT_EQ(run.Shown, "kvw: no weapon entry \"NO\xC3\xA9\" in " + Traps + "\n");
}

TEST_F(Terminal, AnotherCodesetGetsTheBytes) {
    const TTerminalRun run = RunOnTerminal({"list", Traps}, "C");
    EXPECT_EQ(run.Exit, 0);
    EXPECT_EQ(run.Shown, "2\tKNUCKLES\n3\tSIDEARM\n5\tSIDEARM[1]\n6\tSPITTER\n7\tCUCHILLO\xE9\n");
}

// What kvw writes as UTF-8 already (a table, a patch) is not converted again.
TEST_F(Terminal, UnicodeTablesStayAsTheyAre) {
    const TTerminalRun run = RunOnTerminal({"export", Traps, "--format", "json"}, "C.UTF-8");
    EXPECT_EQ(run.Exit, 0);
    EXPECT_NE(run.Shown.find("\"entry\": \"CUCHILLO\xC3\xA9\""), std::string::npos) << run.Shown;
    EXPECT_EQ(run.Shown.find("\xC3\x83"), std::string::npos) << "converted twice";
}
} // namespace
