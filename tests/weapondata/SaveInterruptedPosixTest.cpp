// A save interrupted by a signal from outside, at any moment, in a process with several
// threads as the windows have: the target holds its old bytes or its new ones, whole, under
// every name, and no file of the save is left beside it.
#include "ChildProcess.h"
#include "FileAccess.h"
#include "InterruptionState.h"
#include "LineList.h"
#include "SaveInterruption.h"
#include "SyncProbe.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
using namespace kvtest;
using namespace std::chrono_literals;

// About 2.5 MB of entry lines, each version recognisable in every line.
std::string Version(const std::string& Name, int Lines) {
    std::string text;
    for (int i = 0; i < Lines; ++i)
        text += "$ " + Name + std::to_string(i) + " 1 2 3 4 5 6 7 8 9 10 11\r\n";
    return text;
}

const std::string kOld = Version("OLDGUN", 50000);
const std::string kNew = Version("NEWRIFLE", 48000);

// The names in Folder that a save made.
std::vector<std::string> SaveFiles(const fs::path& Folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder))
        if (entry.path().filename().string().rfind(".kv-", 0) == 0)
            names.push_back(entry.path().filename().string());
    return names;
}

struct TChild {
    pid_t Pid = -1;
    int Ready = -1; // one byte when the save starts, one when it has ended
};

// A child process that installs the handling a program installs, starts Threads threads
// that live through the save, then saves kNew to Path; once saved it waits to be ended.
TChild StartSaver(const fs::path& Path, int Threads, const std::function<void()>& Before = {}) {
    int channel[2];
    if (pipe(channel) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        RemoveTemporaryFileOnInterruption();
        std::atomic<bool> stop{false};
        std::vector<std::thread> threads;
        for (int i = 0; i < Threads; ++i)
            threads.emplace_back([&stop] {
                while (!stop)
                    std::this_thread::sleep_for(1ms);
            });
        if (Before)
            Before();
        const LineList list = Make(kNew);
        [[maybe_unused]] auto put = write(channel[1], "s", 1);
        list.SaveToFile(Utf8(Path));
        put = write(channel[1], "e", 1);
        for (;;)
            pause();
    }
    close(channel[1]);
    return {child, channel[0]};
}

bool ReadByte(int Channel) {
    char byte;
    return read(Channel, &byte, 1) == 1;
}

int EndChild(const TChild& Child) {
    kill(Child.Pid, SIGTERM);
    int status = 0;
    waitpid(Child.Pid, &status, 0);
    close(Child.Ready);
    return status;
}

struct TNames {
    const char* Name;
    bool HardLinked; // then the save overwrites the file in place
};

void PrintTo(const TNames& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class SaveInterrupted : public testing::TestWithParam<TNames> {
protected:
    void SetUp() override {
        WriteBytes(Target, kOld);
        if (GetParam().HardLinked)
            fs::create_hard_link(Target, Other);
    }

    // The target old or new, whole, the same under both names, and nothing else left.
    void ExpectWholeAndAlone(const std::string& Moment) {
        const std::string bytes = ReadBytes(Target);
        EXPECT_TRUE(bytes == kOld || bytes == kNew)
            << Moment << ": " << bytes.size() << " bytes of " << kOld.size() << " or "
            << kNew.size();
        if (GetParam().HardLinked) {
            EXPECT_EQ(fs::hard_link_count(Target), 2u) << Moment;
            EXPECT_TRUE(ReadBytes(Other) == bytes) << Moment;
        }
        EXPECT_EQ(SaveFiles(Dir.Path()), std::vector<std::string>{}) << Moment;
    }

    TTempDir Dir;
    fs::path Target = Dir / "weapon.dat";
    fs::path Other = Dir / "copy.dat";
};

// SIGTERM from outside at moments spread over the whole save, a save's length measured first.
TEST_P(SaveInterrupted, AtAnyMomentLeavesTheTargetWholeAndNoFile) {
    const TChild timed = StartSaver(Target, 4);
    ASSERT_TRUE(ReadByte(timed.Ready));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(ReadByte(timed.Ready));
    const auto length = std::chrono::steady_clock::now() - start;
    EndChild(timed);
    ASSERT_EQ(ReadBytes(Target), kNew);

    constexpr int kMoments = 40;
    for (int moment = 0; moment <= kMoments; ++moment) {
        WriteBytes(Target, kOld); // in place: both names keep the one file
        const auto delay = length * moment * 11 / 10 / kMoments;
        const std::string shown =
            "after " +
            std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(delay).count()) +
            " us";
        const TChild child = StartSaver(Target, 4);
        ASSERT_TRUE(ReadByte(child.Ready));
        std::this_thread::sleep_for(delay);
        const int status = EndChild(child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << shown << ": " << status;
        ExpectWholeAndAlone(shown);
    }
}

// The one moment the spread may miss: the save's file exists and its name is not yet noted.
TEST_P(SaveInterrupted, RightAfterItsFileIsCreatedLeavesNoFile) {
    const TChild child =
        StartSaver(Target, 4, [] { CreateProbe = [](const char*) { kill(getpid(), SIGTERM); }; });
    ASSERT_TRUE(ReadByte(child.Ready));
    int status = 0;
    waitpid(child.Pid, &status, 0);
    close(child.Ready);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(ReadBytes(Target), kOld);
    ExpectWholeAndAlone("at the file's creation");
}

// A handler that waits for the saves (the console's, on Windows) decides to end the program
// in the same step that checks no hold is open: no save can start its write in between.
TEST(InterruptionClaim, IsRefusedWhileAHoldIsOpenAndStopsEveryLaterHold) {
    TTempDir dir;
    const fs::path noted = dir / "noted.tmp";
    WriteBytes(noted, "x");
    const std::string report = InChild([&] {
        std::string steps;
        TNotedFile file;
        file.Note(Utf8(noted));
        std::atomic<int> phase{0};
        std::thread holder([&phase] {
            const TInterruptionHold hold;
            phase = 1;
            while (phase != 2)
                std::this_thread::sleep_for(1ms);
        });
        while (phase != 1)
            std::this_thread::sleep_for(1ms);
        steps += interruption::ClaimEnding() ? "claimed while held;" : "refused while held;";
        phase = 2;
        holder.join();
        steps += interruption::ClaimEnding() ? "claimed;" : "refused;";
        interruption::RemoveNotedFiles();
        steps += fs::exists(noted) ? "file kept;" : "file removed;";
        std::atomic<bool> opened{false};
        std::thread late([&opened] {
            const TInterruptionHold hold;
            opened = true;
        });
        late.detach();
        std::this_thread::sleep_for(200ms);
        steps += opened ? "late hold opened" : "late hold waits";
        return steps;
    });
    EXPECT_EQ(report, "refused while held;claimed;file removed;late hold waits");
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveInterrupted,
                         testing::Values(TNames{"one_name", false}, TNames{"hard_linked", true}),
                         [](const testing::TestParamInfo<TNames>& Info) {
                             return std::string(Info.param.Name);
                         });
} // namespace
