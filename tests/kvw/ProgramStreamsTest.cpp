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
    fs::create_directory(dir / "sub");
    std::error_code linkError;
    fs::create_hard_link(in, dir / "link.dat", linkError);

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
        EXPECT_EQ(run.Err.rfind("kvw: ", 0), 0u) << command << "\n" << run.Err;
        EXPECT_EQ(LineCount(run.Err), 1) << command << "\n" << run.Err;
        EXPECT_EQ(ReadBytes(in), fixture) << command;
    }

    // Another file is written as asked.
    const TProgramRun run = RunProgram(
        KVW_PATH, {"diff", Utf8(in), Utf8(other), "-o", Utf8(dir / "changes.txt")}, dir.Path());
    EXPECT_EQ(run.Exit, 1) << run.Err;
    EXPECT_EQ(ReadBytes(dir / "changes.txt"), ReadBytes(ExpectedDir() / "diff_traps.out"));
}
// The header of an exported table and a row of weapon NAME at line LINE, every field by
// meaning, with FLAGS for its flags (a general layout, flags its 32nd column).
std::string TableRow(const std::string& Name, int Line, const std::string& Flags) {
    return "weapon," + std::to_string(Line) + "," + Name + ",$," + Name +
           ",USE,1,2,3,4,5,,,,G,1,1,0,0,0,1,1,1,1,1,1,1,1,1,1,1," + Flags + ",,,,,,,,,,,,,\r\n";
}
const char* const kHeader =
    "list,line,entry,marker,name,fire_type,target_range,weapon_range,model_id,model_id2,"
    "weapon_slot,base_combo,num_combos,stealth_animation,animation_group,ammo_clip,damage,"
    "fire_offset_x,fire_offset_y,fire_offset_z,skill_level,skill_level_to_get,accuracy,"
    "move_speed,loop_start,loop_end,loop_fire,loop2_start,loop2_end,loop2_fire,breakout_time,"
    "flags,speed,radius,life_span,spread,aim_x,aim_y,duck_x,duck_y,reload_a,reload_b,"
    "crouch_reload_a,crouch_reload_b,extra\r\n";

std::string Weapons(int Count) {
    std::string text;
    for (int i = 0; i < Count; ++i)
        text +=
            "$ W" + std::to_string(i) + " USE 1 2 3 4 5 G 1 1 0 0 0 1 1 1 1 1 1 1 1 1 1 1 0000\r\n";
    return text + "ENDWEAPONDATA\r\n";
}

// Every bad cell of a table is named in one run, by the row a spreadsheet shows, up to a
// bound; the rest are counted.
TEST(KvwStreams, EveryBadCellIsNamedUpToABoundThenCounted) {
    TTempDir dir;
    WriteBytes(dir / "w.dat", Weapons(25));
    std::string table = kHeader;
    for (int i = 0; i < 25; ++i)
        table += TableRow(std::string(1, 'W') += std::to_string(i), i + 1, "00G0");
    WriteBytes(dir / "table.csv", table);
    const TProgramRun run =
        RunProgram(KVW_PATH, {"import", Utf8(dir / "w.dat"), Utf8(dir / "table.csv")}, dir.Path());
    EXPECT_EQ(run.Exit, 2);
    std::string expected;
    for (int i = 0; i < 20; ++i) {
        // Appended piece by piece: GCC 12 at -O3 misreads "..." + ... as overlapping copies.
        expected += "kvw: bad table: row ";
        expected += std::to_string(i + 2);
        expected += ", entry \"W";
        expected += std::to_string(i);
        expected += "\", column flags: flags are hexadecimal digits, not \"00G0\" (a "
                    "spreadsheet reads digits as a number)\n";
    }
    expected += "kvw: bad table: 5 more problems not shown\n";
    EXPECT_EQ(run.Err, expected);
    EXPECT_EQ(ReadBytes(dir / "w.dat"), Weapons(25));
}

// A bad cell of 50 MB is shown cut, with its length: the message stays a line.
TEST(KvwStreams, AHugeBadCellIsShownCutWithItsLength) {
    TTempDir dir;
    WriteBytes(dir / "w.dat", Weapons(1));
    const std::string flags(50 << 20, 'Z');
    WriteBytes(dir / "table.csv", kHeader + TableRow("W0", 1, flags));
    const TProgramRun run =
        RunProgram(KVW_PATH, {"import", Utf8(dir / "w.dat"), Utf8(dir / "table.csv")}, dir.Path());
    EXPECT_EQ(run.Exit, 2);
    EXPECT_LT(run.Err.size(), 400u);
    EXPECT_EQ(run.Err, "kvw: bad table: row 2, entry \"W0\", column flags: flags are hexadecimal "
                       "digits, not \"" +
                           std::string(64, 'Z') +
                           "...\" (52428800 bytes) (a spreadsheet reads digits as a number)\n");
}

// --dry-run shows what kvw diff shows between the file and what would be written, and
// writes nothing.
TEST(KvwStreams, ADryRunShowsWhatDiffShowsAndWritesNothing) {
    TTempDir dir;
    const fs::path small = dir / "small.dat";
    const fs::path traps = dir / "traps.dat";
    WriteBytes(small, ReadBytes(DataDir() / "small.dat"));
    WriteBytes(traps, ReadBytes(DataDir() / "traps.dat"));
    const struct {
        fs::path File;
        std::string Command, Input;
    } cases[] = {
        {small, "import", Utf8(DataDir() / "small_edit.csv")},
        {traps, "patch", Utf8(DataDir() / "patch_apply.json")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Command);
        const std::string before = ReadBytes(c.File);
        const fs::path made = dir / "made.dat";
        const TProgramRun real =
            RunProgram(KVW_PATH, {c.Command, Utf8(c.File), c.Input, "-o", Utf8(made)}, dir.Path());
        ASSERT_EQ(real.Exit, 0) << real.Err;
        const TProgramRun diff =
            RunProgram(KVW_PATH, {"diff", Utf8(c.File), Utf8(made)}, dir.Path());
        EXPECT_EQ(diff.Exit, 1);
        fs::remove(made);
        const TProgramRun dry =
            RunProgram(KVW_PATH, {c.Command, Utf8(c.File), c.Input, "--dry-run", "-o", Utf8(made)},
                       dir.Path());
        EXPECT_EQ(dry.Exit, 0) << dry.Err;
        EXPECT_EQ(dry.Out, diff.Out);
        EXPECT_NE(dry.Err.find("--dry-run: "), std::string::npos) << dry.Err;
        EXPECT_NE(dry.Err.find("; nothing written\n"), std::string::npos) << dry.Err;
        EXPECT_FALSE(fs::exists(made));
        EXPECT_EQ(ReadBytes(c.File), before);
    }
}
} // namespace
