// kvw as a process among others: another program changing the file while kvw works on it,
// and an interruption in the middle of a save.
#include "KvwTestFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
using namespace kvwtest;
using namespace std::chrono_literals;

// kvw started with Arguments and Extra in its environment, its output in files of Scratch.
pid_t StartKvw(const std::vector<std::string>& Arguments, const std::vector<std::string>& Extra,
               const fs::path& Scratch) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (Scratch / "stdout").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, (Scratch / "stderr").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> words{KVW_PATH};
    words.insert(words.end(), Arguments.begin(), Arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables(Extra);
    for (char** variable = environ; *variable; ++variable)
        variables.emplace_back(*variable);
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_t child = -1;
    const int error = posix_spawn(&child, KVW_PATH, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(error, 0) << std::strerror(error);
    return error == 0 ? child : -1;
}

int WaitFor(pid_t Child) {
    int status = 0;
    EXPECT_EQ(waitpid(Child, &status, 0), Child);
    return status;
}

// Names in the work folder other than those a test put there.
std::vector<std::string> LeftOver(const fs::path& Folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder))
        if (entry.path().filename().string().rfind(".kv-", 0) == 0)
            names.push_back(entry.path().filename().string());
    return names;
}

class SaveGuard : public testing::Test {
protected:
    TTempDir Scratch;
    fs::path Work = Scratch / "work";
    fs::path Weapons = Work / "w.dat";

    void SetUp() override {
        fs::create_directory(Work);
        fs::copy_file(DataDir() / "traps.dat", Weapons);
    }
};

class ChangedWhileWorking : public SaveGuard, public testing::WithParamInterface<bool> {};

// kvw reads the patch from a pipe after it has read the weapon file, so the test knows
// when to play the other program: once kvw opens the pipe.
TEST_P(ChangedWhileWorking, IsRefusedWithTheOtherProgramsBytesKept) {
    const bool changed = GetParam();
    const fs::path pipe = Scratch / "patch.json";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const pid_t kvw = StartKvw({"patch", Weapons.string(), pipe.string()}, {}, Scratch.Path());
    ASSERT_GT(kvw, 0);
    const int writer = open(pipe.c_str(), O_WRONLY | O_CLOEXEC); // waits for kvw to read
    ASSERT_GE(writer, 0);
    const std::string other = "$ OTHER INSTANT_HIT 1\r\nENDWEAPONDATA\r\n";
    if (changed)
        WriteBytes(Weapons, other);
    const std::string patch = ReadBytes(DataDir() / "patch_apply.json");
    ASSERT_EQ(write(writer, patch.data(), patch.size()), static_cast<ssize_t>(patch.size()));
    close(writer);
    const int status = WaitFor(kvw);

    ASSERT_TRUE(WIFEXITED(status)) << status;
    if (changed) {
        EXPECT_EQ(WEXITSTATUS(status), 2);
        EXPECT_EQ(ReadBytes(Scratch / "stderr"),
                  "kvw: Cannot create file \"" + Weapons.string() +
                      "\". The file has changed on disk since it was read\n");
        EXPECT_EQ(ReadBytes(Weapons), other);
    } else {
        EXPECT_EQ(WEXITSTATUS(status), 0) << ReadBytes(Scratch / "stderr");
        EXPECT_EQ(ReadBytes(Weapons), ReadBytes(ExpectedDir() / "patch_traps.dat"));
    }
    EXPECT_TRUE(LeftOver(Work).empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ChangedWhileWorking, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& Info) {
                             return std::string(Info.param ? "changed" : "unchanged");
                         });

class Interrupted : public SaveGuard, public testing::WithParamInterface<int> {};

// A large file, so the save has much to write; the preloaded flush holds kvw once every
// byte is in its temporary file, and the signal comes from outside, as a user's would.
TEST_P(Interrupted, SaveLeavesNoTemporaryFileAndTheOriginalIntact) {
    std::string big = ReadBytes(Weapons);
    for (int i = 0; i < 200000; ++i)
        big += "# filler line " + std::to_string(i) + " of a large weapon file\r\n";
    WriteBytes(Weapons, big);
    const fs::path mark = Scratch / "flushing";
    std::string asan = "ASAN_OPTIONS=verify_asan_link_order=0";
    if (const char* options = std::getenv("ASAN_OPTIONS"))
        asan += std::string(":") + options;
    const pid_t kvw = StartKvw(
        {"set", Weapons.string(), "SIDEARM", "damage=26"},
        {"LD_PRELOAD=" KV_SLOW_FLUSH, "KV_TEST_FLUSH_MARK=" + mark.string(), asan}, Scratch.Path());
    ASSERT_GT(kvw, 0);
    for (int waited = 0; !fs::exists(mark) && waited < 3000; ++waited)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(fs::exists(mark)) << ReadBytes(Scratch / "stderr");
    ASSERT_EQ(LeftOver(Work).size(), 1u); // the temporary file being written
    kill(kvw, GetParam());
    const int status = WaitFor(kvw);

    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), GetParam());
    EXPECT_TRUE(LeftOver(Work).empty());
    EXPECT_EQ(ReadBytes(Weapons), big);
}

// Started to ignore SIGHUP (nohup), kvw leaves it ignored: a terminal closed during a save
// does not stop it. SIGTERM still does, and cleans up.
TEST_F(SaveGuard, StartedToIgnoreHangUpItSavesOn) {
    std::string big = ReadBytes(Weapons);
    for (int i = 0; i < 200000; ++i)
        big += "# filler line " + std::to_string(i) + " of a large weapon file\r\n";
    WriteBytes(Weapons, big);
    const fs::path mark = Scratch / "flushing";
    std::string asan = "ASAN_OPTIONS=verify_asan_link_order=0";
    if (const char* options = std::getenv("ASAN_OPTIONS"))
        asan += std::string(":") + options;
    // Ignored signals stay ignored in a child, as nohup has it.
    struct sigaction ignore {};
    struct sigaction before {};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(sigaction(SIGHUP, &ignore, &before), 0);
    const pid_t kvw = StartKvw(
        {"set", Weapons.string(), "SIDEARM", "damage=26"},
        {"LD_PRELOAD=" KV_SLOW_FLUSH, "KV_TEST_FLUSH_MARK=" + mark.string(), asan}, Scratch.Path());
    sigaction(SIGHUP, &before, nullptr);
    ASSERT_GT(kvw, 0);
    for (int waited = 0; !fs::exists(mark) && waited < 3000; ++waited)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(fs::exists(mark)) << ReadBytes(Scratch / "stderr");
    kill(kvw, SIGHUP);
    std::this_thread::sleep_for(300ms);
    int status = 0;
    EXPECT_EQ(waitpid(kvw, &status, WNOHANG), 0) << "ended by SIGHUP, status " << status;
    EXPECT_EQ(LeftOver(Work).size(), 1u); // the temporary file, still being saved
    kill(kvw, SIGTERM);
    status = WaitFor(kvw);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_TRUE(LeftOver(Work).empty());
    EXPECT_EQ(ReadBytes(Weapons), big);
}

// export -o writes its table to a scratch file in the temporary folder first; an
// interruption while that goes to its place leaves neither file.
TEST_F(SaveGuard, InterruptedExportLeavesNoScratchFile) {
    std::string big = ReadBytes(Weapons);
    for (int i = 0; i < 100000; ++i)
        big += "$ FILLER" + std::to_string(i) + " 1 2 3 4 5 6 7 8 9 10 11 12\r\n";
    big += "ENDWEAPONDATA\r\n";
    WriteBytes(Weapons, big);
    const fs::path temporary = Scratch / "tmp";
    fs::create_directory(temporary);
    const fs::path mark = Scratch / "flushing";
    const fs::path table = Work / "table.csv";
    const pid_t kvw =
        StartKvw({"export", Weapons.string(), "-o", table.string()},
                 {"LD_PRELOAD=" KV_SLOW_FLUSH, "KV_TEST_FLUSH_MARK=" + mark.string(),
                  "TMPDIR=" + temporary.string(), "ASAN_OPTIONS=verify_asan_link_order=0"},
                 Scratch.Path());
    ASSERT_GT(kvw, 0);
    for (int waited = 0; !fs::exists(mark) && waited < 3000; ++waited)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(fs::exists(mark)) << ReadBytes(Scratch / "stderr");
    ASSERT_FALSE(fs::is_empty(temporary)); // the scratch file, whole by now
    kill(kvw, SIGTERM);
    const int status = WaitFor(kvw);

    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_TRUE(fs::is_empty(temporary));
    EXPECT_TRUE(LeftOver(Work).empty());
    EXPECT_FALSE(fs::exists(table));
}

INSTANTIATE_TEST_SUITE_P(Signals, Interrupted, testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const testing::TestParamInfo<int>& Info) {
                             return std::string(sigabbrev_np(Info.param));
                         });
struct TNewFileCase {
    const char* Name;
    std::vector<std::string> Command; // {in} and {out} stand for the files
    mode_t Mask;
    mode_t Mode;
};

void PrintTo(const TNewFileCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class NewFile : public SaveGuard, public testing::WithParamInterface<TNewFileCase> {};

// A file kvw creates gets the mode every other program's new files get.
TEST_P(NewFile, GetsTheUsualModeLessTheMask) {
    const fs::path out = Work / "new.out";
    std::vector<std::string> arguments;
    for (const std::string& word : GetParam().Command)
        arguments.push_back(word == "{in}"    ? Weapons.string()
                            : word == "{out}" ? out.string()
                                              : word);
    const mode_t before = umask(GetParam().Mask); // the child inherits it
    const pid_t kvw = StartKvw(arguments, {}, Scratch.Path());
    umask(before);
    ASSERT_GT(kvw, 0);
    const int status = WaitFor(kvw);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadBytes(Scratch / "stderr");
    struct stat info {};
    ASSERT_EQ(stat(out.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, GetParam().Mode);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NewFile,
    testing::Values(
        TNewFileCase{"set_022", {"set", "{in}", "SIDEARM", "damage=26", "-o", "{out}"}, 022, 0644},
        TNewFileCase{"set_077", {"set", "{in}", "SIDEARM", "damage=26", "-o", "{out}"}, 077, 0600},
        TNewFileCase{"export_022", {"export", "{in}", "-o", "{out}"}, 022, 0644},
        TNewFileCase{"export_077", {"export", "{in}", "-o", "{out}"}, 077, 0600}),
    [](const testing::TestParamInfo<TNewFileCase>& Info) { return std::string(Info.param.Name); });
} // namespace
