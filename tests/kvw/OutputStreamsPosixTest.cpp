// Outputs that are streams, as a shell hands them to kvw: -o /dev/stdout into a file the shell
// appends to or writes on, into a pipe, /dev/fd/N and /dev/stderr, a FIFO and a device. Each
// is written in place, where the shell left it; the file behind it is never replaced.
#include "KvwTestFiles.h"
#include "RunProgram.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {
using namespace kvwtest;

// Runs Script with /bin/sh in Dir, where $K is kvw; what the script itself writes (not kvw)
// and how it ends.
TProgramRun Shell(const TTempDir& Dir, const std::string& Script) {
    return RunProgram(
        "/bin/sh",
        {"-c", "cd '" + Dir.Path().string() + "' || exit 9; K='" + KVW_PATH + "'; " + Script},
        Dir.Path());
}

ino_t InodeOf(const fs::path& Path) {
    struct stat info {};
    EXPECT_EQ(stat(Path.c_str(), &info), 0) << Path;
    return info.st_ino;
}

class OutputStreams : public testing::Test {
protected:
    void SetUp() override {
        WriteBytes(Dir / "w.dat", ReadBytes(DataDir() / "traps.dat"));
        WriteBytes(Dir / "new.dat", ReadBytes(DataDir() / "traps_new.dat"));
        WriteBytes(Dir / "small.dat", ReadBytes(DataDir() / "small.dat"));
    }
    // What the command writes with -o to a file of its own: the bytes a stream must get.
    std::string Made(const std::string& Command) {
        const TProgramRun run = Shell(Dir, Command + " -o made.out");
        EXPECT_LE(run.Exit, 1) << Command << ": " << run.Err;
        const std::string made = ReadBytes(Dir / "made.out");
        fs::remove(Dir / "made.out");
        return made;
    }
    TTempDir Dir;
};

// Every command that writes, each into a file the shell appends to: the log keeps what it
// had, gets the result after it, and is the same file.
TEST_F(OutputStreams, AnAppendedFileIsAppendedTo) {
    // Appended piece by piece: GCC 12 at -O3 misreads "'" + ... as overlapping copies.
    std::string data(1, '\'');
    data += DataDir().string();
    data += '\'';
    const std::string commands[] = {
        "\"$K\" export w.dat --no-bom",
        "\"$K\" export w.dat --format json",
        "\"$K\" export w.dat --textconv",
        "\"$K\" set w.dat SPITTER damage=81",
        "\"$K\" import small.dat " + data + "/small_edit.csv",
        "\"$K\" patch w.dat " + data + "/patch_apply.json",
        "\"$K\" diff w.dat new.dat",
        "\"$K\" diff w.dat new.dat --json",
    };
    std::vector<std::string> all(std::begin(commands), std::end(commands));
    // A workbook too, where this kvw has xlsx.
    if (Shell(Dir, "\"$K\" export w.dat --format xlsx -o probe.xlsx").Exit == 0)
        all.push_back("\"$K\" export w.dat --format xlsx");
    for (const std::string& command : all) {
        SCOPED_TRACE(command);
        const std::string result = Made(command);
        ASSERT_FALSE(result.empty());
        for (const char* output : {"/dev/stdout", "log.txt"}) {
            SCOPED_TRACE(output);
            WriteBytes(Dir / "log.txt", "old log\n");
            const ino_t inode = InodeOf(Dir / "log.txt");
            const TProgramRun run =
                Shell(Dir, command + " -o " + output + " >> log.txt; echo $? > status");
            ASSERT_EQ(run.Failure, "");
            EXPECT_LE(std::stoi(ReadBytes(Dir / "status")), 1) << run.Err;
            const std::string log = ReadBytes(Dir / "log.txt");
            if (command.find("xlsx") != std::string::npos) {
                // A workbook holds the moment it was made, and compresses it to a byte more or
                // less: the whole workbook is after the old log when it starts there and ends
                // with its zip's closing record.
                ASSERT_GT(log.size(), 8u + 22u);
                EXPECT_EQ(log.substr(0, 12), std::string("old log\nPK\x03\x04", 12));
                EXPECT_EQ(log.substr(log.size() - 22, 4), std::string("PK\x05\x06", 4));
                EXPECT_NEAR(static_cast<double>(log.size()), static_cast<double>(8 + result.size()),
                            8.0);
            } else {
                EXPECT_EQ(log, "old log\n" + result);
            }
            EXPECT_EQ(InodeOf(Dir / "log.txt"), inode) << "the log was replaced";
        }
    }
}

// Output the shell writes around kvw's stays, in order.
TEST_F(OutputStreams, AFileTheShellWritesKeepsWhatComesBeforeAndAfter) {
    const std::string table = Made("\"$K\" export w.dat --no-bom");
    const TProgramRun run = Shell(
        Dir, "{ echo header; \"$K\" export w.dat -o /dev/stdout; echo footer; } > out; echo $?");
    EXPECT_EQ(run.Out, "0\n") << run.Err;
    EXPECT_EQ(ReadBytes(Dir / "out"), "header\n" + table + "footer\n");
}

TEST_F(OutputStreams, APipeGetsTheResult) {
    const std::string edited = Made("\"$K\" set w.dat SPITTER damage=81");
    for (const char* output : {"/dev/stdout", "-", "/dev/fd/1"}) {
        SCOPED_TRACE(output);
        const TProgramRun run =
            Shell(Dir, "{ \"$K\" set w.dat SPITTER damage=81 -o " + std::string(output) +
                           "; echo $? > status; } | cat > piped");
        ASSERT_EQ(run.Failure, "");
        EXPECT_EQ(ReadBytes(Dir / "status"), "0\n") << run.Err;
        EXPECT_EQ(ReadBytes(Dir / "piped"), edited);
    }
    EXPECT_EQ(ReadBytes(Dir / "w.dat"), ReadBytes(DataDir() / "traps.dat"));
}

TEST_F(OutputStreams, AnyDescriptorAndStandardErrorAreWrittenWhereTheyStand) {
    const std::string changes = Made("\"$K\" diff w.dat new.dat");
    WriteBytes(Dir / "log.txt", "old log\n");
    Shell(Dir, "\"$K\" diff w.dat new.dat -o /dev/fd/3 3>>log.txt");
    EXPECT_EQ(ReadBytes(Dir / "log.txt"), "old log\n" + changes);
    Shell(Dir, "\"$K\" diff w.dat new.dat -o /dev/stderr 2>err.txt");
    EXPECT_EQ(ReadBytes(Dir / "err.txt"), changes);
    // A descriptor that is not open, or open for reading only, is no output.
    for (const char* script : {"\"$K\" diff w.dat new.dat -o /dev/fd/7",
                               "\"$K\" diff w.dat new.dat -o /dev/fd/4 4<w.dat"}) {
        SCOPED_TRACE(script);
        const TProgramRun run = Shell(Dir, script);
        EXPECT_EQ(run.Exit, 2);
        EXPECT_EQ(run.Err.rfind("kvw: cannot write to \"/dev/fd/", 0), 0u) << run.Err;
    }
}

TEST_F(OutputStreams, AFifoIsWrittenAndStaysAFifo) {
    const std::string edited = Made("\"$K\" set w.dat SPITTER damage=81");
    ASSERT_EQ(mkfifo((Dir / "fifo").c_str(), 0600), 0);
    // The reader gives up in time should kvw never open the FIFO.
    const TProgramRun run = Shell(Dir, "timeout 20 cat fifo > from-fifo & \"$K\" set w.dat "
                                       "SPITTER damage=81 -o fifo; echo $?; wait");
    EXPECT_EQ(run.Out, "0\n") << run.Err;
    EXPECT_EQ(ReadBytes(Dir / "from-fifo"), edited);
    EXPECT_TRUE(fs::is_fifo(Dir / "fifo"));
    EXPECT_EQ(ReadBytes(Dir / "w.dat"), ReadBytes(DataDir() / "traps.dat"));
}

TEST_F(OutputStreams, ADeviceIsWrittenAndItsFailureTold) {
    TProgramRun run = Shell(Dir, "\"$K\" export w.dat -o /dev/null");
    EXPECT_EQ(run.Exit, 0) << run.Err;
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    run = Shell(Dir, "\"$K\" export w.dat -o /dev/full");
    EXPECT_EQ(run.Exit, 2);
    EXPECT_EQ(run.Err, "kvw: cannot write to \"/dev/full\": No space left on device\n");
}

// The file standard output appends to is not the file to save over: replacing it would cut
// the shell's stream off.
TEST_F(OutputStreams, TheFileStandardOutputWritesIsNotSavedOver) {
    const ino_t inode = InodeOf(Dir / "w.dat");
    const TProgramRun run = Shell(Dir, "\"$K\" set w.dat SPITTER damage=81 >> w.dat");
    EXPECT_EQ(run.Exit, 2);
    EXPECT_NE(run.Err.find("is where standard output goes"), std::string::npos) << run.Err;
    EXPECT_EQ(ReadBytes(Dir / "w.dat"), ReadBytes(DataDir() / "traps.dat"));
    EXPECT_EQ(InodeOf(Dir / "w.dat"), inode);
    // Nor is the file read written by another name through the stream.
    for (const char* script : {"\"$K\" export w.dat -o /dev/stdout >> w.dat",
                               "\"$K\" set w.dat SPITTER damage=81 -o - >> w.dat",
                               "\"$K\" patch w.dat '" KV_TEST_DATA_DIR "/kvw/patch_apply.json' -o "
                               "/dev/stdout >> w.dat"}) {
        SCOPED_TRACE(script);
        const TProgramRun onto = Shell(Dir, script);
        EXPECT_EQ(onto.Exit, 2);
        EXPECT_NE(onto.Err.find("is the input"), std::string::npos) << onto.Err;
        EXPECT_EQ(ReadBytes(Dir / "w.dat"), ReadBytes(DataDir() / "traps.dat"));
    }
}
} // namespace
