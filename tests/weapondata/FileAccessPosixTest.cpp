// The safe save's POSIX mechanisms: special files, failing writes and flushes, the
// kernel's own write permission.
#include "ChildProcess.h"
#include "EntryLists.h"
#include "EntryStream.h"
#include "Errors.h"
#include "FileAccess.h"
#include "LineList.h"
#include "SyncProbe.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
using namespace kvtest;
using namespace std::string_literals;

class FileAccessPosix : public testing::Test {
protected:
    void TearDown() override { SyncProbe = nullptr; }
    TTempDir Dir;
};

// The bytes this process has read so far, as the kernel counts them.
long long BytesRead() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return -1;
}

// An entry near the top of a file of 20 MB is found without the file read to its end.
TEST_F(FileAccessPosix, EntrySearchStopsReadingAtTheEntry) {
    const auto path = Dir / "weapon.dat";
    std::string text = "$ ZAP 1\r\n";
    while (text.size() < (20 << 20))
        text += "$ FILLER" + std::to_string(text.size()) + " 1 2 3 4 5 6 7 8 9 10\r\n";
    text += "ENDWEAPONDATA\r\n";
    WriteBytes(path, text);
    const long long before = BytesRead();
    ASSERT_GE(before, 0) << "no /proc/self/io";
    const auto found = FindFileEntry(Utf8(path), WeaponListing(), "ZAP");
    const long long read = BytesRead() - before;
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->Text, "$ ZAP 1");
    EXPECT_LT(read, 1 << 20) << "of " << text.size();
}

TEST_F(FileAccessPosix, NonRegularTargetIsRefused) {
    const auto fifo = Dir / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_THROW(Make("x").SaveToFile(fifo.string()), EFCreateError);
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
    EXPECT_EQ(Dir.Entries(), (std::set<std::string>{"pipe"}));
}

// The file size limit makes the write fail part way.
TEST_F(FileAccessPosix, FailedWriteLeavesTheOldFileAlone) {
    const auto path = Dir / "weapon.dat";
    const std::string old = "$ OLD 1\r\n\xE9\0\r\n"s;
    WriteBytes(path, old);
    const std::string report = SaveUnderFileSizeLimit(Make(BigText()), path);
    EXPECT_EQ(report, "Cannot create file \"" + path.string() + "\". File too large");
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(Dir.Entries(), (std::set<std::string>{"weapon.dat"}));
}

// The file has a write bit, just not for its owner, who saves it. A privileged test run
// hands the file and the save to an unprivileged user, for whom the kernel decides.
TEST_F(FileAccessPosix, FileItsOwnerMayNotWriteIsRefused) {
    const auto path = Dir / "weapon.dat";
    WriteBytes(path, "$ OLD 1\r\n");
    fs::permissions(path, static_cast<fs::perms>(0466));
    const bool privileged = geteuid() == 0;
    constexpr uid_t kNobody = 65534;
    if (privileged) {
        // The folder open to all, so only the file's own bits can stop the save.
        fs::permissions(Dir.Path(), fs::perms::all);
        ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
    }
    const std::string report = InChild([&] {
        if (privileged && (setgid(kNobody) != 0 || setuid(kNobody) != 0))
            return "cannot become nobody"s;
        return SaveError(Make("$ NEW 2"), path);
    });
    EXPECT_EQ(report, "Cannot create file \"" + path.string() + "\". Permission denied");
    EXPECT_EQ(ReadBytes(path), "$ OLD 1\r\n");
    EXPECT_EQ(Dir.Entries(), (std::set<std::string>{"weapon.dat"}));
}

bool IsFolder(int Descriptor) {
    struct stat info {};
    return fstat(Descriptor, &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsFolder(int Descriptor, const fs::path& Folder) {
    struct stat info {
    }, folder{};
    return fstat(Descriptor, &info) == 0 && stat(Folder.c_str(), &folder) == 0 &&
           S_ISDIR(info.st_mode) && info.st_ino == folder.st_ino && info.st_dev == folder.st_dev;
}

// Without the folder on the disk, a power cut after the save may bring back the old file.
TEST_F(FileAccessPosix, FolderIsFlushedOnceTheNewFileHasItsName) {
    const auto path = Dir / "weapon.dat";
    WriteBytes(path, "$ OLD 1\r\n");
    std::vector<std::string> flushed;
    SyncProbe = [&](int Descriptor) {
        if (IsFolder(Descriptor, Dir.Path()))
            flushed.push_back("folder holding " + ReadBytes(path));
        else
            flushed.push_back(IsFolder(Descriptor) ? "another folder" : "file");
        return RealSync(Descriptor);
    };
    Make("$ NEW 2").SaveToFile(path.string());
    EXPECT_EQ(flushed, (std::vector<std::string>{"file", "folder holding $ NEW 2\r\n"}));
}

struct TSyncFailure {
    const char* Name;
    bool OfFolder; // else of the file
    int Error;
    std::string Message; // after the path; empty when the save succeeds
    std::string Kept;    // the target's bytes afterwards
};

void PrintTo(const TSyncFailure& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class SyncFailure : public FileAccessPosix, public testing::WithParamInterface<TSyncFailure> {};

TEST_P(SyncFailure, IsReportedUnlessTheFolderCannotBeFlushedAtAll) {
    const auto path = Dir / "weapon.dat";
    WriteBytes(path, "$ OLD 1\r\n");
    SyncProbe = [&](int Descriptor) {
        if (IsFolder(Descriptor) == GetParam().OfFolder) {
            errno = GetParam().Error;
            return -1;
        }
        return RealSync(Descriptor);
    };
    const std::string expected =
        GetParam().Message.empty()
            ? "saved"
            : "Cannot create file \"" + path.string() + "\". " + GetParam().Message;
    EXPECT_EQ(SaveError(Make("$ NEW 2"), path), expected);
    SyncProbe = nullptr;
    EXPECT_EQ(ReadBytes(path), GetParam().Kept);
    EXPECT_EQ(Dir.Entries(), (std::set<std::string>{"weapon.dat"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SyncFailure,
    testing::Values(
        TSyncFailure{"file_io", false, EIO, "Input/output error", "$ OLD 1\r\n"},
        TSyncFailure{"file_full", false, ENOSPC, "No space left on device", "$ OLD 1\r\n"},
        // The new file has its name by then: it stays, and the user hears the disk's doubt.
        TSyncFailure{"folder_io", true, EIO, "Input/output error", "$ NEW 2\r\n"},
        // A file system that cannot flush a folder has nothing to confirm.
        TSyncFailure{"folder_unsupported", true, EINVAL, "", "$ NEW 2\r\n"}),
    [](const testing::TestParamInfo<TSyncFailure>& Info) { return std::string(Info.param.Name); });
} // namespace
