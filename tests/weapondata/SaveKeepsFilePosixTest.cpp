// What a save keeps of the file the user has on POSIX: its other names, its owner and
// group, the usual mode of a new file, and the old bytes when an in-place write fails.
#include "ChildProcess.h"
#include "Errors.h"
#include "FailingAllocation.h"
#include "LineList.h"
#include "SyncProbe.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <grp.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
using namespace kvtest;
using namespace std::string_literals;

const std::string kOld = "$ OLD 1\r\n# kept\xA3\r\n"s;
const std::string kNew = "$ NEW 2\r\n";

struct stat StatOf(const fs::path& Path) {
    struct stat info {};
    EXPECT_EQ(stat(Path.c_str(), &info), 0) << Path;
    return info;
}

class SaveKeepsFile : public testing::Test {
protected:
    void TearDown() override { SyncProbe = nullptr; }
    TTempDir Dir;
};

struct TLinkCase {
    const char* Name;
    std::vector<std::string> Names; // the first is saved; a name with a folder makes it
};

void PrintTo(const TLinkCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class HardLinks : public SaveKeepsFile, public testing::WithParamInterface<TLinkCase> {};

TEST_P(HardLinks, EveryNameShowsTheSavedBytes) {
    const auto& names = GetParam().Names;
    const auto first = Dir / names.front();
    WriteBytes(first, kOld);
    for (std::size_t i = 1; i < names.size(); ++i) {
        fs::create_directories((Dir / names[i]).parent_path());
        fs::create_hard_link(first, Dir / names[i]);
    }
    const ino_t inode = StatOf(first).st_ino;

    Make(kNew).SaveToFile(first.string());

    for (const auto& name : names) {
        EXPECT_EQ(ReadBytes(Dir / name), kNew) << name;
        EXPECT_EQ(StatOf(Dir / name).st_ino, inode) << name;
        EXPECT_EQ(StatOf(Dir / name).st_nlink, names.size()) << name;
    }
    // No copy or temporary file is left beside any name.
    for (const auto& entry : fs::recursive_directory_iterator(Dir.Path()))
        EXPECT_EQ(entry.path().filename().string().rfind(".kv-", 0), std::string::npos)
            << entry.path();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HardLinks,
    testing::Values(TLinkCase{"two_names", {"weapon.dat", "w2.dat"}},
                    TLinkCase{"three_names", {"weapon.dat", "w2.dat", "w3.dat"}},
                    TLinkCase{"other_folder", {"weapon.dat", "backup/weapon.dat"}}),
    [](const testing::TestParamInfo<TLinkCase>& Info) { return std::string(Info.param.Name); });

// A file of one name, ours, is still replaced in one step: a new inode.
TEST_F(SaveKeepsFile, FileWithOneNameIsReplacedWhole) {
    const auto path = Dir / "weapon.dat";
    WriteBytes(path, kOld);
    const ino_t inode = StatOf(path).st_ino;
    Make(kNew).SaveToFile(path.string());
    EXPECT_EQ(ReadBytes(path), kNew);
    EXPECT_NE(StatOf(path).st_ino, inode);
}

// The save through a symbolic link to a file with two names reaches both.
TEST_F(SaveKeepsFile, LinkToFileWithTwoNamesIsWrittenThrough) {
    const auto path = Dir / "weapon.dat";
    WriteBytes(path, kOld);
    fs::create_hard_link(path, Dir / "w2.dat");
    fs::create_symlink("weapon.dat", Dir / "link.dat");
    Make(kNew).SaveToFile((Dir / "link.dat").string());
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Dir / "link.dat")));
    EXPECT_EQ(ReadBytes(Dir / "w2.dat"), kNew);
    EXPECT_EQ(Dir.Entries(), (std::set<std::string>{"link.dat", "w2.dat", "weapon.dat"}));
}

struct TOwnerCase {
    const char* Name;
    uid_t Saver;
    std::vector<gid_t> SaverGroups; // the first is the saver's own group
};

void PrintTo(const TOwnerCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class OwnerKept : public SaveKeepsFile, public testing::WithParamInterface<TOwnerCase> {};

// The file belongs to user 2001 and group 3000, mode 664. Someone else saves it.
TEST_P(OwnerKept, WhenAnotherUserSaves) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to hand files to other users";
    constexpr uid_t kOwner = 2001;
    constexpr gid_t kGroup = 3000;
    const auto path = Dir / "weapon.dat";
    WriteBytes(path, kOld);
    ASSERT_EQ(chown(path.c_str(), kOwner, kGroup), 0);
    ASSERT_EQ(chmod(path.c_str(), 0664), 0);
    // The folder open to all, as a shared game folder would be.
    ASSERT_EQ(chmod(Dir.Path().c_str(), 0777), 0);

    const auto& saver = GetParam();
    const std::string report = InChild([&] {
        if (setgroups(saver.SaverGroups.size(), saver.SaverGroups.data()) != 0 ||
            setgid(saver.SaverGroups.front()) != 0 || setuid(saver.Saver) != 0)
            return "cannot become the saver"s;
        return SaveError(Make(kNew), path);
    });
    EXPECT_EQ(report, "saved");
    const struct stat info = StatOf(path);
    EXPECT_EQ(info.st_uid, kOwner);
    EXPECT_EQ(info.st_gid, kGroup);
    EXPECT_EQ(info.st_mode & 07777, 0664u);
    EXPECT_EQ(ReadBytes(path), kNew);
    EXPECT_EQ(Dir.Entries(), (std::set<std::string>{"weapon.dat"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OwnerKept,
    testing::Values(
        // A member of the file's group, who may write it but not give a file away.
        TOwnerCase{"group_member", 2002, {2002, 3000}},
        // The owner, no longer in the file's group: cannot give a new file that group.
        TOwnerCase{"owner_outside_group", 2001, {2001}}),
    [](const testing::TestParamInfo<TOwnerCase>& Info) { return std::string(Info.param.Name); });

struct TMaskCase {
    mode_t Mask;
    mode_t Mode;
};

class NewFileMode : public SaveKeepsFile, public testing::WithParamInterface<TMaskCase> {};

TEST_P(NewFileMode, IsTheUsualModeLessTheMask) {
    const auto path = Dir / "new.dat";
    const std::string report = InChild([&] {
        umask(GetParam().Mask);
        const std::string saved = SaveError(Make(kNew), path);
        // The mask is the user's again afterwards.
        const mode_t after = umask(0);
        return after == GetParam().Mask ? saved : "mask changed"s;
    });
    EXPECT_EQ(report, "saved");
    EXPECT_EQ(StatOf(path).st_mode & 07777, GetParam().Mode);
    EXPECT_EQ(ReadBytes(path), kNew);
}

INSTANTIATE_TEST_SUITE_P(Masks, NewFileMode,
                         testing::Values(TMaskCase{022, 0644}, TMaskCase{077, 0600},
                                         TMaskCase{002, 0664}),
                         [](const testing::TestParamInfo<TMaskCase>& Info) {
                             return "umask_0" + std::to_string(Info.param.Mask / 8) +
                                    std::to_string(Info.param.Mask % 8);
                         });

// An existing file keeps its own mode, whatever the mask.
TEST_F(SaveKeepsFile, ExistingFileKeepsItsMode) {
    const auto path = Dir / "weapon.dat";
    WriteBytes(path, kOld);
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    const std::string report = InChild([&] {
        umask(0);
        return SaveError(Make(kNew), path);
    });
    EXPECT_EQ(report, "saved");
    EXPECT_EQ(StatOf(path).st_mode & 07777, 0640u);
}

// The bits beyond the permissions (set-user-ID, set-group-ID, sticky) are the file's too: a
// save that dropped them would change what the file does for every user of it.
TEST_F(SaveKeepsFile, ExistingFileKeepsItsSpecialBits) {
    for (const mode_t mode : {04755, 02750, 01644, 07775}) {
        SCOPED_TRACE(std::to_string(mode));
        const auto path = Dir / ("special" + std::to_string(mode) + ".dat");
        WriteBytes(path, kOld);
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        ASSERT_EQ(StatOf(path).st_mode & 07777, mode) << "the system keeps no such bits";
        EXPECT_EQ(SaveError(Make(kNew), path), "saved");
        EXPECT_EQ(StatOf(path).st_mode & 07777, mode);
        EXPECT_EQ(ReadBytes(path), kNew);
    }
}

// The target with two names is overwritten in place; the file size limit stops the write
// part way, and the old bytes come back from the copy.
TEST_F(SaveKeepsFile, WriteFailingPartWayInPlacePutsTheOldBytesBack) {
    const auto path = Dir / "weapon.dat";
    WriteBytes(path, kOld);
    fs::create_hard_link(path, Dir / "w2.dat");
    const LineList list = Make(BigText());
    const std::string report = SaveUnderFileSizeLimit(list, path);
    EXPECT_EQ(report, "Cannot create file \"" + path.string() + "\". File too large");
    EXPECT_EQ(ReadBytes(path), kOld);
    EXPECT_EQ(StatOf(path).st_nlink, 2u);
    EXPECT_EQ(Dir.Entries(), (std::set<std::string>{"w2.dat", "weapon.dat"}));
}

struct TFlushFailure {
    const char* Name;
    int FirstFailing; // 1-based count of the file flush that fails first; later ones fail too
    int LastFailing;
    bool CopyKept;
    bool OutOfMemory = false; // every allocation fails from the first failing flush on
};

void PrintTo(const TFlushFailure& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class InPlaceFlushFailure : public SaveKeepsFile,
                            public testing::WithParamInterface<TFlushFailure> {};

// The flushes of an in-place save: the copy, the overwritten target, the target put back.
TEST_P(InPlaceFlushFailure, OldBytesAreBackOrTheMessageNamesTheCopy) {
    const auto path = Dir / "weapon.dat";
    WriteBytes(path, kOld);
    fs::create_hard_link(path, Dir / "w2.dat");
    int flushes = 0;
    SyncProbe = [&](int Descriptor) {
        ++flushes;
        if (flushes >= GetParam().FirstFailing && flushes <= GetParam().LastFailing) {
            FailAllocations = GetParam().OutOfMemory;
            errno = EIO;
            return -1;
        }
        return RealSync(Descriptor);
    };
    const LineList list = Make(kNew);
    std::string message = "saved";
    try {
        list.SaveToFile(path.string());
    } catch (const std::bad_alloc&) {
        FailAllocations = false;
        message = "out of memory";
    } catch (const EFCreateError& e) {
        message = e.what();
    }
    FailAllocations = false;
    SyncProbe = nullptr;

    std::set<std::string> copies;
    for (const auto& name : Dir.Entries())
        if (name.rfind(".kv-", 0) == 0)
            copies.insert(name);
    const std::string expected =
        GetParam().OutOfMemory ? "out of memory"
                               : "Cannot create file \"" + path.string() + "\". Input/output error";
    if (GetParam().CopyKept && GetParam().OutOfMemory) {
        // No message can be made: the copy is kept all the same.
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(message, expected);
        EXPECT_EQ(ReadBytes(Dir / *copies.begin()), kOld);
    } else if (GetParam().CopyKept) {
        ASSERT_EQ(copies.size(), 1u);
        const auto copy = Dir / *copies.begin();
        EXPECT_EQ(message,
                  expected + ". The file's previous contents are in \"" + copy.string() + "\"");
        EXPECT_EQ(ReadBytes(copy), kOld);
    } else {
        EXPECT_EQ(message, expected);
        EXPECT_TRUE(copies.empty());
        EXPECT_EQ(ReadBytes(path), kOld);
    }
    EXPECT_EQ(StatOf(path).st_nlink, 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InPlaceFlushFailure,
    testing::Values(
        // The copy cannot be flushed: the target is never touched.
        TFlushFailure{"copy", 1, 1, false},
        // The overwritten target cannot be flushed: the copy puts the old bytes back.
        TFlushFailure{"target", 2, 2, false},
        // Neither can the bytes put back: the copy stays, and the message names it.
        TFlushFailure{"target_and_put_back", 2, 3, true},
        // Memory runs out as the target's flush fails: the old bytes still come back.
        TFlushFailure{"target_out_of_memory", 2, 2, false, true},
        // And as the bytes put back cannot be flushed either: the copy stays.
        TFlushFailure{"target_and_put_back_out_of_memory", 2, 3, true, true}),
    [](const testing::TestParamInfo<TFlushFailure>& Info) { return std::string(Info.param.Name); });
} // namespace
