// Inputs that are no regular files: every command that reads a file reads a FIFO (as a pipe,
// process substitution or /dev/stdin gives one) once and does what it does with the file, or
// refuses with a message; never an empty success, never a hang.
#include "KvwTestFiles.h"
#include "RunProgram.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace {
using namespace kvwtest;

std::string Replaced(std::string Text, const std::string& From, const std::string& To) {
    for (std::size_t at = Text.find(From); at != std::string::npos;
         at = Text.find(From, at + To.size()))
        Text.replace(at, From.size(), To);
    return Text;
}

// Feeds Bytes to the first reader of the FIFO at Path, as a pipe would, then gives every
// later reader an end of file at once: a program that opens its input twice sees nothing
// the second time instead of waiting for ever.
class TFifoWriter {
public:
    TFifoWriter(const fs::path& Path, std::string Bytes)
        : FThread([this, Path, Bytes = std::move(Bytes)] { Feed(Path, Bytes); }) {}
    ~TFifoWriter() {
        FDone = true;
        FThread.join();
    }

private:
    void Feed(const fs::path& Path, const std::string& Bytes) {
        bool fed = false;
        while (!FDone) {
            // Without a reader the open fails at once (ENXIO): tried again in a moment.
            const int fd = open(Path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd < 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            if (!fed) {
                fcntl(fd, F_SETFL, 0); // blocking, so that every byte goes
                for (std::size_t at = 0; at < Bytes.size();) {
                    const ssize_t wrote = write(fd, Bytes.data() + at, Bytes.size() - at);
                    if (wrote <= 0)
                        break;
                    at += static_cast<std::size_t>(wrote);
                }
                fed = true;
            }
            close(fd);
        }
    }

    std::atomic<bool> FDone{false};
    std::thread FThread;
};

// Writes Bytes to the first reader of the FIFO at Path in the pieces Cuts gives (where each
// piece ends), a pause between them, as a slow program or a network gives its output.
class TDribblingWriter {
public:
    TDribblingWriter(const fs::path& Path, std::string Bytes, std::vector<std::size_t> Cuts)
        : FThread([Path, Bytes = std::move(Bytes), Cuts = std::move(Cuts)] {
              const int fd = open(Path.c_str(), O_WRONLY);
              if (fd < 0)
                  return;
              std::size_t from = 0;
              for (std::size_t cut : Cuts) {
                  cut = std::min(cut, Bytes.size());
                  for (std::size_t at = from; at < cut;) {
                      const ssize_t wrote = write(fd, Bytes.data() + at, cut - at);
                      if (wrote <= 0)
                          break;
                      at += static_cast<std::size_t>(wrote);
                  }
                  from = cut;
                  std::this_thread::sleep_for(std::chrono::milliseconds(60));
              }
              close(fd);
          }) {}
    ~TDribblingWriter() { FThread.join(); }

private:
    std::thread FThread;
};

struct TFifoCase {
    std::vector<std::string> Arguments; // {fifo} is the FIFO, {file} the same bytes in a file
    const char* Fed;                    // the fixture the FIFO and the file hold
};

TEST(KvwFifoInput, EveryCommandReadsAFifoAsItReadsTheFile) {
    TTempDir dir;
    const std::string traps = (dir / "traps.dat").string();
    const std::string newer = (dir / "traps_new.dat").string();
    const std::string table = (dir / "table.csv").string();
    const std::string patch = (dir / "patch.json").string();
    WriteBytes(traps, ReadBytes(DataDir() / "traps.dat"));
    WriteBytes(newer, ReadBytes(DataDir() / "traps_new.dat"));
    WriteBytes(patch, ReadBytes(DataDir() / "patch_apply.json"));
    ASSERT_EQ(RunProgram(KVW_PATH, {"export", traps, "-o", table}, dir.Path()).Exit, 0);
    // An edited table: import has something to write.
    WriteBytes(table,
               Replaced(ReadBytes(table), ",SPITTER,PROJECTILE,40.0,", ",SPITTER,PROJECTILE,41,"));

    const TFifoCase cases[] = {
        {{"list", "{fifo}"}, "traps.dat"},
        {{"list", "{fifo}", "--gun-aiming"}, "traps.dat"},
        {{"get", "{fifo}", "SPITTER", "damage"}, "traps.dat"},
        {{"show", "{fifo}", "SPITTER"}, "traps.dat"},
        {{"export", "{fifo}"}, "traps.dat"},
        {{"export", "{fifo}", "--format", "json"}, "traps.dat"},
        {{"export", "{fifo}", "--textconv"}, "traps.dat"},
        {{"export", "{fifo}", "-o", "{out}"}, "traps.dat"},
        {{"check", "{fifo}"}, "traps.dat"},
        {{"diff", "{fifo}", newer}, "traps.dat"},
        {{"diff", traps, "{fifo}", "--json"}, "traps_new.dat"},
        {{"set", "{fifo}", "SPITTER", "damage=3", "-o", "{out}"}, "traps.dat"},
        {{"import", "{fifo}", table, "-o", "{out}"}, "traps.dat"},
        {{"import", traps, "{fifo}", "-o", "{out}"}, "table.csv"},
        {{"patch", "{fifo}", patch, "-o", "{out}"}, "traps.dat"},
        {{"patch", traps, "{fifo}", "-o", "{out}"}, "patch.json"},
    };
    for (const TFifoCase& c : cases) {
        std::string command = "kvw";
        for (const std::string& word : c.Arguments)
            command += " " + word;
        SCOPED_TRACE(command);
        const std::string fed = ReadBytes(dir / c.Fed);
        const fs::path fifo = dir / "input.fifo";
        const fs::path file = dir / "input.file";
        fs::remove(fifo);
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        WriteBytes(file, fed);

        const auto run = [&](const fs::path& Input, const fs::path& Out) {
            std::vector<std::string> arguments;
            for (const std::string& word : c.Arguments)
                arguments.push_back(
                    Replaced(Replaced(word, "{fifo}", Input.string()), "{out}", Out.string()));
            TProgramRun result = RunProgram(KVW_PATH, arguments, dir.Path());
            result.Out = Replaced(result.Out, Input.string(), "{input}");
            return result;
        };
        const TProgramRun expected = run(file, dir / "expected.out");
        TProgramRun got;
        {
            const TFifoWriter writer(fifo, fed);
            got = run(fifo, dir / "got.out");
        }
        ASSERT_EQ(got.Failure, "");
        EXPECT_EQ(got.Exit, expected.Exit) << got.Err;
        EXPECT_EQ(got.Out, expected.Out);
        EXPECT_EQ(got.Err, expected.Err);
        EXPECT_NE(expected.Out.size() + fs::exists(dir / "expected.out"), 0u)
            << "a case that shows nothing";
        if (fs::exists(dir / "expected.out")) {
            EXPECT_EQ(ReadBytes(dir / "got.out"), ReadBytes(dir / "expected.out"));
        }
        fs::remove(dir / "expected.out");
        fs::remove(dir / "got.out");
    }
}

// The start of a table decides how it is read (a byte-order mark, a workbook's "PK", a
// JSON "["): a FIFO that gives it a byte at a time is read as the file would be.
TEST(KvwFifoInput, ATableThatComesInSmallPiecesIsReadAsTheFile) {
    TTempDir dir;
    const std::string weapons = (dir / "small.dat").string();
    WriteBytes(weapons, ReadBytes(DataDir() / "small.dat"));
    const std::string csv = ReadBytes(DataDir() / "small_edit.csv");
    const std::string json = "  \n" + ReadBytes(DataDir() / "bom_small.json").substr(3);
    for (const std::string& table : {"\xEF\xBB\xBF" + csv, json}) {
        SCOPED_TRACE(table.substr(0, 8));
        const fs::path file = dir / "table.file";
        WriteBytes(file, table);
        const TProgramRun expected =
            RunProgram(KVW_PATH, {"import", weapons, file.string(), "-o", "-"}, dir.Path());
        ASSERT_EQ(expected.Exit, 0) << expected.Err;
        const fs::path fifo = dir / "table.fifo";
        fs::remove(fifo);
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        TProgramRun got;
        {
            const TDribblingWriter writer(fifo, table, {1, 2, 3, 4, table.size()});
            got = RunProgram(KVW_PATH, {"import", weapons, fifo.string(), "-o", "-"}, dir.Path());
        }
        ASSERT_EQ(got.Failure, "");
        EXPECT_EQ(got.Exit, 0) << got.Err;
        EXPECT_EQ(got.Err, expected.Err);
        EXPECT_EQ(got.Out, expected.Out);
    }
}

TEST(KvwFifoInput, ASaveOverAFifoIsRefusedWithAMessage) {
    TTempDir dir;
    const fs::path fifo = dir / "weapon.dat";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string table = (dir / "table.csv").string();
    const std::string patch = (dir / "patch.json").string();
    WriteBytes(dir / "traps.dat", ReadBytes(DataDir() / "traps.dat"));
    ASSERT_EQ(
        RunProgram(KVW_PATH, {"export", (dir / "traps.dat").string(), "-o", table}, dir.Path())
            .Exit,
        0);
    WriteBytes(table,
               Replaced(ReadBytes(table), ",SPITTER,PROJECTILE,40.0,", ",SPITTER,PROJECTILE,41,"));
    WriteBytes(patch, ReadBytes(DataDir() / "patch_apply.json"));
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"set", fifo.string(), "SPITTER", "damage=3"},
          {"import", fifo.string(), table},
          {"patch", fifo.string(), patch}}) {
        SCOPED_TRACE(arguments.front());
        TProgramRun run;
        {
            const TFifoWriter writer(fifo, ReadBytes(DataDir() / "traps.dat"));
            run = RunProgram(KVW_PATH, arguments, dir.Path());
        }
        ASSERT_EQ(run.Failure, "");
        EXPECT_EQ(run.Exit, 2);
        EXPECT_NE(run.Err.find("not a regular file"), std::string::npos) << run.Err;
        EXPECT_NE(run.Err.find("-o"), std::string::npos) << run.Err;
    }
}

// One FIFO named as both inputs gives its bytes to the first read only: the second input
// would be empty, and a diff of a file against nothing lists every line as removed.
TEST(KvwFifoInput, OneFifoNamedAsTwoInputsIsRefused) {
    TTempDir dir;
    const fs::path fifo = dir / "input.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"diff", fifo.string(), fifo.string()},
          {"diff", "--json", fifo.string(), fifo.string()},
          {"import", fifo.string(), fifo.string(), "-o", (dir / "out.dat").string()},
          {"patch", fifo.string(), fifo.string(), "-o", (dir / "out.dat").string()}}) {
        SCOPED_TRACE(arguments.front());
        TProgramRun run;
        {
            const TFifoWriter writer(fifo, ReadBytes(DataDir() / "traps.dat"));
            run = RunProgram(KVW_PATH, arguments, dir.Path());
        }
        ASSERT_EQ(run.Failure, "");
        EXPECT_EQ(run.Exit, 2) << run.Out;
        EXPECT_EQ(run.Out, "");
        EXPECT_NE(run.Err.find("read only once"), std::string::npos) << run.Err;
        EXPECT_FALSE(fs::exists(dir / "out.dat"));
    }
}
} // namespace
