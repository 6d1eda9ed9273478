// kvw run as a user runs it, where the golden transcripts cannot reach: standard output on
// a full device, a patch on standard input, the input named again as the output.
#include "KvwTestFiles.h"
#include "RunProgram.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
using namespace kvwtest;

// In C++20 u8string() returns char8_t text, which does not convert to std::string, so the bytes
// are copied one by one. The result is UTF-8 on every platform, whatever the native narrow
// encoding is.
std::string Utf8(const fs::path& Path) {
    const std::u8string text = Path.u8string();
    return {text.begin(), text.end()};
}

// Counts newline characters, not lines of text: "a\nb" gives 1, and a message without its final
// newline gives 0.
int LineCount(const std::string& Text) {
    return static_cast<int>(std::count(Text.begin(), Text.end(), '\n'));
}

#ifndef _WIN32
// A listing of many kilobytes, so that a write fails before the end of the run too.
std::string LongFile() {
    std::string text;
    // Each line comes to 72 to 75 bytes, about 370 KB in all, and the index gives each entry a
    // name of its own.
    for (int i = 0; i < 5000; ++i)
        text += "$ LONGWEAPONNAME" + std::to_string(i) +
                " USE 1 2 3 4 5 G 1 1 0 0 0 0 1 1 1 "
                "1 1 1 1 1 1 1 0000\r\n";
    return text + "ENDWEAPONDATA\r\n";
}
#endif

TEST(KvwStreams, AFullOutputDeviceFailsEveryCommand) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no device that is always full";
#else
    TTempDir dir;
    const std::string traps = Utf8(dir / "traps.dat");
    const std::string newer = Utf8(dir / "traps_new.dat");
    const std::string check = Utf8(dir / "check.dat");
    const std::string longer = Utf8(dir / "long.dat");
    WriteBytes(traps, ReadBytes(DataDir() / "traps.dat"));
    WriteBytes(newer, ReadBytes(DataDir() / "traps_new.dat"));
    WriteBytes(check, ReadBytes(DataDir() / "check.dat"));
    WriteBytes(longer, LongFile());
    // list and export run on both the short and the long file. Short output can sit in a buffer
    // until the last flush, so a command that ignored that flush's result would pass for a
    // success.
    const std::vector<std::vector<std::string>> commands{
        {"list", traps},
        {"list", longer},
        {"list", traps, "--gun-aiming"},
        {"show", traps, "SPITTER"},
        {"get", traps, "SPITTER", "damage"},
        {"export", traps},
        {"export", longer},
        {"export", traps, "--format", "json"},
        {"export", traps, "--textconv"},
        {"diff", traps, newer},
        {"diff", traps, newer, "--json"},
        {"check", check},
        {"--help"},
    };
    for (const auto& arguments : commands) {
        std::string command = "kvw";
        for (const std::string& word : arguments)
            command += " " + word;
        // The last argument names the files behind standard input and standard output, in that
        // order. On Linux, writes to /dev/full fail with ENOSPC.
        const TProgramRun run = RunProgram(KVW_PATH, arguments, dir.Path(), {{}, "/dev/full"});
        ASSERT_EQ(run.Failure, "") << command;
        EXPECT_EQ(run.Exit, 2) << command;
        // The reason after the colon is the system's text for ENOSPC. The in-process tests, whose
        // stream buffer just refuses bytes, expect the same message without a reason.
        EXPECT_EQ(run.Err, "kvw: cannot write the output: No space left on device\n") << command;
    }
#endif
}

TEST(KvwStreams, PatchFromStandardInput) {
    TTempDir dir;
    const fs::path in = dir / "in.dat";
    // With no -o the patch is written back to in.dat, so the run needs a copy and not the fixture
    // itself.
    WriteBytes(in, ReadBytes(DataDir() / "traps.dat"));
    const TProgramRun run = RunProgram(KVW_PATH, {"patch", Utf8(in), "-"}, dir.Path(),
                                       {DataDir() / "patch_apply.json", {}});
    ASSERT_EQ(run.Failure, "");
    EXPECT_EQ(run.Exit, 0) << run.Err;
    EXPECT_EQ(ReadBytes(in), ReadBytes(ExpectedDir() / "patch_traps.dat"));
}

// The file read, named as the output by another spelling or through a link: refused before
// anything is written, the file left as it was.
TEST(KvwStreams, TheInputIsNeverTheOutput) {
    TTempDir dir;
    const fs::path in = dir / "in.dat";
    const fs::path other = dir / "other.dat";
    const std::string fixture = ReadBytes(DataDir() / "traps.dat");
    WriteBytes(in, fixture);
    WriteBytes(other, ReadBytes(DataDir() / "traps_new.dat"));
    // The directory has to exist: POSIX systems look up "sub" before they follow the "..".
    fs::create_directory(dir / "sub");
    std::error_code linkError;
    // The error_code overload does not throw, so where hard links cannot be made only the two link
    // cases below drop out.
    fs::create_hard_link(in, dir / "link.dat", linkError);

    // Names in.dat with different text, so comparing the two arguments as strings would not find
    // the match.
    const std::string roundabout = Utf8(dir / "sub" / ".." / "in.dat");
    std::vector<std::vector<std::string>> commands{
        {"export", Utf8(in), "-o", Utf8(in)},
        {"export", Utf8(in), "-o", roundabout},
        {"export", Utf8(in), "--format", "json", "-o", roundabout},
        {"export", Utf8(in), "--textconv", "-o", roundabout},
        {"diff", Utf8(in), Utf8(other), "-o", roundabout},
        {"diff", Utf8(other), Utf8(in), "--json", "-o", Utf8(in)},
    };
    if (!linkError) {
        // A hard link is a second name of equal standing, so even fully resolved paths differ
        // here; only the identity of the file shows the match.
        commands.push_back({"export", Utf8(dir / "link.dat"), "-o", Utf8(in)});
        commands.push_back({"diff", Utf8(other), Utf8(dir / "link.dat"), "-o", Utf8(in)});
    }
    for (const auto& arguments : commands) {
        std::string command = "kvw";
        for (const std::string& word : arguments)
            command += " " + word;
        const TProgramRun run = RunProgram(KVW_PATH, arguments, dir.Path());
        ASSERT_EQ(run.Failure, "") << command;
        EXPECT_EQ(run.Exit, 2) << command;
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(run.Err.rfind("kvw: ", 0), 0u) << command << "\n" << run.Err;
        EXPECT_EQ(LineCount(run.Err), 1) << command << "\n" << run.Err;
        // Compared after each command, so that damage is reported against the command that did it
        // and later ones do not start from a changed file.
        EXPECT_EQ(ReadBytes(in), fixture) << command;
    }

    // Another file is written as asked.
    const TProgramRun run = RunProgram(
        KVW_PATH, {"diff", Utf8(in), Utf8(other), "-o", Utf8(dir / "changes.txt")}, dir.Path());
    // Exit 1 is a diff that found differences, unlike the 2 of the refusals above. The expected
    // text also relies on in.dat still holding the bytes of traps.dat after the loop.
    EXPECT_EQ(run.Exit, 1) << run.Err;
    EXPECT_EQ(ReadBytes(dir / "changes.txt"), ReadBytes(ExpectedDir() / "diff_traps.out"));
}
} // namespace
