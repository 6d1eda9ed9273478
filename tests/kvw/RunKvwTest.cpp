// kvw's commands run in-process, with streams a test can break: what a run says and how it
// ends when its output cannot be written, and messages that stay on one line.
#include "Kvw.h"
#include "KvwTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {
using namespace kvwtest;

struct TKvwRun {
    int Exit = -1;
    std::string Err;
};

TKvwRun RunIn(std::vector<std::string> Arguments, std::ostream& Out) {
    Arguments.insert(Arguments.begin(), "kvw");
    std::vector<char*> argv;
    for (std::string& word : Arguments)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::ostringstream err;
    const int exit = RunKvw(static_cast<int>(Arguments.size()), argv.data(), Out, err);
    return {exit, err.str()};
}

std::string Words(const std::vector<std::string>& Arguments) {
    std::string text = "kvw";
    for (const std::string& word : Arguments)
        text += " " + word;
    return text;
}

// Takes Room bytes, then refuses every write, as a disk that fills up does.
class TFillingBuffer : public std::streambuf {
public:
    explicit TFillingBuffer(std::size_t Room) : FRoom(Room) {
        setp(FRoom.data(), FRoom.data() + Room);
    }

protected:
    int_type overflow(int_type) override { return traits_type::eof(); }

private:
    std::vector<char> FRoom;
};

std::string Data(const std::string& Name) {
    const std::u8string text = (DataDir() / Name).u8string();
    return {text.begin(), text.end()};
}

TEST(KvwOutputErrors, EveryCommandFailsWhenItsOutputCannotBeWritten) {
    const std::vector<std::vector<std::string>> commands{
        {"list", Data("traps.dat")},
        {"list", Data("traps.dat"), "--gun-aiming"},
        {"show", Data("traps.dat"), "SPITTER"},
        {"get", Data("traps.dat"), "SPITTER", "damage"},
        {"export", Data("traps.dat")},
        {"export", Data("traps.dat"), "--format", "json"},
        {"export", Data("traps.dat"), "--textconv"},
        {"diff", Data("traps.dat"), Data("traps_new.dat")},
        {"diff", Data("traps.dat"), Data("traps_new.dat"), "--json"},
        {"check", Data("check.dat")},
        {"--help"},
    };
    for (const std::size_t room : {std::size_t{0}, std::size_t{2}}) {
        for (const auto& arguments : commands) {
            SCOPED_TRACE(Words(arguments) + ", room for " + std::to_string(room) + " bytes");
            TFillingBuffer buffer(room);
            std::ostream out(&buffer);
            const TKvwRun run = RunIn(arguments, out);
            EXPECT_EQ(run.Exit, 2);
            EXPECT_EQ(run.Err, "kvw: cannot write the output\n");
        }
    }
    // The same commands with room for everything succeed: the failure is the output's.
    for (const auto& arguments : commands) {
        std::ostringstream out;
        EXPECT_NE(RunIn(arguments, out).Exit, 2) << Words(arguments);
    }
}

// What a user typed or a file held comes back on one line of stderr, control characters
// escaped, numbers as they were given.
TEST(KvwMessages, EchoedTextStaysOnOneLine) {
    struct TCase {
        std::vector<std::string> Arguments;
        std::string Says; // a part of the one line
    };
    const std::string traps = Data("traps.dat");
    const std::vector<TCase> cases{
        {{"get", traps, "A\nB", "name"}, "no weapon entry \"A\\x0AB\""},
        {{"get", traps, "SPITTER", "da\rmage"}, "unknown field \"da\\x0Dmage\""},
        {{"show", traps, "SPIT\tTER"}, "\"SPIT\\x09TER\""},
        {{"set", traps, "SPITTER", "damage=1\r\nENDWEAPONDATA", "-o", "-"},
         "1\\x0D\\x0AENDWEAPONDATA"},
        {{"get", traps, "SPITTER", "99999999999999999999"}, "\"99999999999999999999\""},
        {{"import", Data("small.dat"), Data("bad_line_huge.csv"), "-o", "-"},
         "no line 99999999999999999999"},
        {{"patch", traps, Data("patch_huge_line.json"), "-o", "-"}, "old_line 1e+20"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(Words(c.Arguments));
        std::ostringstream out;
        const TKvwRun run = RunIn(c.Arguments, out);
        EXPECT_EQ(run.Exit, 2);
        EXPECT_EQ(run.Err.rfind("kvw: ", 0), 0u) << run.Err;
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
        EXPECT_NE(run.Err.find(c.Says), std::string::npos) << run.Err;
        EXPECT_EQ(run.Err.find("line 0"), std::string::npos) << run.Err;
    }
}
} // namespace

// A conflict names the entry, the field and where it is in the patch's old file and in the
// file patched; the last line says that nothing was written and what --force would make.
TEST(KvwPatchConflicts, NameTheEntryTheFieldAndTheLines) {
    struct TCase {
        std::string File, Patch;
        std::vector<std::string> Conflicts;
        std::string Last;
    };
    const std::vector<TCase> cases{
        // Forced it makes patch_forced.dat: SIDEARM[1]'s accuracy, the comment edited, BLOWER.
        {"traps.dat",
         "patch_conflict.json",
         {"gun-aiming SPITTER aim_x (line 9 of the old file, line 9 here): is \"0.5\", the "
          "patch changes \"0.4\" to \"0.6\""},
         "kvw: patch: 1 conflict; nothing written; --force makes the rest (1 field of 1 entry "
         "changed, 2 lines added, 1 line removed)\n"},
        {"traps_run_top_edited.dat",
         "patch_run.json",
         {"SIDEARM[1] skill_level_to_get (line 5 of the old file, line 4 here): no line of "
          "\"SIDEARM\" here is its old line"},
         "kvw: patch: 1 conflict; nothing written\n"},
        {"knives_blade.dat",
         "patch_rename.json",
         {"AXE (renamed HATCHET) name (line 7 of the old file): no line of \"AXE\" here is its "
          "old line"},
         "kvw: patch: 1 conflict; nothing written\n"},
        {"run_mine.dat",
         "patch_run_member.json",
         {"SIDEARM[2] accuracy (line 5 of the old file, line 5 here): is \"1.75\", the patch "
          "changes \"1.25\" to \"1.5\""},
         "kvw: patch: 1 conflict; nothing written\n"},
        {"small.dat",
         "patch_apply.json",
         {"SIDEARM[1] accuracy (line 5 of the old file): no such entry here",
          "gun-aiming SPITTER aim_x (line 9 of the old file): no such entry here",
          "added line \"# a comment inside the run, edited\" (line 4 of the new file): the lines "
          "around it are not here (near line 4)",
          "added weapon entry BLOWER (line 7 of the new file): the lines around it are not here "
          "(near line 5)"},
         "kvw: patch: 4 conflicts; nothing written\n"},
    };
    for (const TCase& c : cases) {
        const std::vector<std::string> arguments{"patch", Data(c.File), Data(c.Patch), "-o", "-"};
        SCOPED_TRACE(Words(arguments));
        std::ostringstream out;
        const TKvwRun run = RunIn(arguments, out);
        EXPECT_EQ(run.Exit, 1);
        std::string expected;
        for (const std::string& conflict : c.Conflicts)
            expected += Data(c.File) + ": conflict: " + conflict + "\n";
        expected += c.Last;
        EXPECT_EQ(run.Err, expected);
        EXPECT_EQ(out.str(), "");
    }
}

// A command that reads a table or a patch does not write its result over it: the table the
// user edited, or the patch, would be lost for a copy of the weapon file.
TEST(KvwOutputs, ATableOrPatchReadIsNotTheOutput) {
    TTempDir dir;
    const std::string weapons = (dir / "weapon.dat").string();
    const std::string table = (dir / "table.csv").string();
    const std::string patch = (dir / "patch.json").string();
    WriteBytes(weapons, ReadBytes(DataDir() / "traps.dat"));
    WriteBytes(patch, ReadBytes(DataDir() / "patch_apply.json"));
    std::ostringstream exported;
    ASSERT_EQ(RunIn({"export", weapons, "-o", table}, exported).Exit, 0);
    std::string edited = ReadBytes(table);
    const std::size_t at = edited.find(",SPITTER,PROJECTILE,40.0,");
    ASSERT_NE(at, std::string::npos);
    edited.replace(at, 25, ",SPITTER,PROJECTILE,41,");
    WriteBytes(table, edited);
    const std::string weaponBytes = ReadBytes(weapons);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"import", weapons, table, "-o", table},
          {"patch", "--force", weapons, patch, "-o", patch}}) {
        SCOPED_TRACE(Words(arguments));
        const std::string input = ReadBytes(arguments.back());
        std::ostringstream out;
        const TKvwRun run = RunIn(arguments, out);
        EXPECT_EQ(run.Exit, 2);
        EXPECT_NE(run.Err.find("is the input"), std::string::npos) << run.Err;
        EXPECT_EQ(ReadBytes(arguments.back()), input);
        EXPECT_EQ(ReadBytes(weapons), weaponBytes);
    }
}
