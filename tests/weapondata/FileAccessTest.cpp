#include "Errors.h"
#include "LineList.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
using namespace kvtest;
using namespace std::string_literals;

LineList Make(std::string_view text) {
    LineList list;
    list.SetText(text);
    return list;
}

class FileAccess : public testing::Test {
protected:
    TTempDir Dir;
};

TEST_F(FileAccess, SavesANewFileWithCrLfAfterEveryLine) {
    const auto path = Dir / "new.dat";
    Make("$ ZAPPER 1\n# note\r\xE9").SaveToFile(path.string());
    EXPECT_EQ(ReadBytes(path), "$ ZAPPER 1\r\n# note\r\n\xE9\r\n");
    EXPECT_EQ(Dir.Entries(), (std::set<std::string>{"new.dat"}));
}

TEST_F(FileAccess, MissingFileKeepsTheLoadedLines) {
    LineList list = Make("kept\n");
    const auto missing = Dir / "missing.dat";
    try {
        list.LoadFromFile(missing.string());
        FAIL() << "loaded a missing file";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot open file \"" + missing.string() + "\". No such file or directory");
    }
    EXPECT_EQ(list.Lines(), std::vector<std::string>{"kept"});
}

TEST_F(FileAccess, ErrorNamesTheNormalAbsolutePathOfARelativeName) {
    const auto previous = fs::current_path();
    fs::current_path(Dir.Path());
    LineList list;
    std::string message;
    try {
        list.LoadFromFile("./sub/../missing.dat");
    } catch (const EFOpenError& e) {
        message = e.what();
    }
    fs::current_path(previous);
    EXPECT_EQ(message, "Cannot open file \"" +
                           (fs::canonical(Dir.Path()) / "missing.dat").string() +
                           "\". No such file or directory");
}

TEST_F(FileAccess, LoadingAFolderFails) {
    LineList list = Make("kept");
    EXPECT_THROW(list.LoadFromFile(Dir.Path().string()), EFOpenError);
    EXPECT_EQ(list.Lines(), std::vector<std::string>{"kept"});
}

TEST_F(FileAccess, SavingOverAFolderFails) {
    const auto folder = Dir / "folder";
    fs::create_directory(folder);
    try {
        Make("x").SaveToFile(folder.string());
        FAIL() << "saved over a folder";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot create file \"" + folder.string() + "\". Is a directory");
    }
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_EQ(Dir.Entries(), (std::set<std::string>{"folder"}));
}

TEST_F(FileAccess, SavingBelowARegularFileFails) {
    const auto file = Dir / "plain";
    WriteBytes(file, "plain\r\n");
    EXPECT_THROW(Make("x").SaveToFile((file / "weapon.dat").string()), EFCreateError);
    EXPECT_EQ(ReadBytes(file), "plain\r\n");
    EXPECT_EQ(Dir.Entries(), (std::set<std::string>{"plain"}));
}

TEST_F(FileAccess, NonRegularTargetIsRefused) {
    const auto fifo = Dir / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_THROW(Make("x").SaveToFile(fifo.string()), EFCreateError);
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
    EXPECT_EQ(Dir.Entries(), (std::set<std::string>{"pipe"}));
}

// The file size limit makes the write fail part way, in a child so the limit stays there.
TEST_F(FileAccess, FailedSaveLeavesTheOldFileAlone) {
    const auto path = Dir / "weapon.dat";
    const std::string old = "$ OLD 1\r\n\xE9\0\r\n"s;
    WriteBytes(path, old);
    std::string big;
    for (int i = 0; i < 20000; ++i)
        big += "$ FILLER" + std::to_string(i) + " 1 2 3 4 5 6 7 8 9 10 11 12\n";
    const LineList list = Make(big);

    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(channel[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64 * 1024, 64 * 1024};
        std::string report = "setrlimit failed";
        if (setrlimit(RLIMIT_FSIZE, &limit) == 0) {
            try {
                list.SaveToFile(path.string());
                report = "saved";
            } catch (const EFCreateError& e) {
                report = e.what();
            } catch (...) {
                report = "other exception";
            }
        }
        [[maybe_unused]] const auto written = write(channel[1], report.data(), report.size());
        _exit(0);
    }
    close(channel[1]);
    std::string report;
    char buffer[512];
    ssize_t got;
    while ((got = read(channel[0], buffer, sizeof buffer)) > 0)
        report.append(buffer, static_cast<std::size_t>(got));
    close(channel[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    EXPECT_EQ(report, "Cannot create file \"" + path.string() + "\". File too large");
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(Dir.Entries(), (std::set<std::string>{"weapon.dat"}));
}

class KeptPermissions : public FileAccess, public testing::WithParamInterface<fs::perms> {};

TEST_P(KeptPermissions, SaveKeepsThePermissionBits) {
    const auto path = Dir / "weapon.dat";
    WriteBytes(path, "$ OLD 1\r\n");
    fs::permissions(path, GetParam());
    Make("$ NEW 2").SaveToFile(path.string());
    EXPECT_EQ(ReadBytes(path), "$ NEW 2\r\n");
    EXPECT_EQ(fs::status(path).permissions(), GetParam());
    EXPECT_EQ(Dir.Entries(), (std::set<std::string>{"weapon.dat"}));
}

INSTANTIATE_TEST_SUITE_P(Modes, KeptPermissions,
                         testing::Values(static_cast<fs::perms>(0640), static_cast<fs::perms>(0444),
                                         static_cast<fs::perms>(0604)));

TEST_F(FileAccess, SaveThroughALinkUpdatesTheLinkedFile) {
    fs::create_directory(Dir / "real");
    const auto real = Dir / "real" / "weapon.dat";
    WriteBytes(real, "$ OLD 1\r\n");
    const auto link = Dir / "link.dat";
    fs::create_symlink(fs::path("real") / "weapon.dat", link);
    const auto chained = Dir / "chained.dat";
    fs::create_symlink("link.dat", chained);

    Make("$ NEW 2").SaveToFile(link.string());
    EXPECT_EQ(ReadBytes(real), "$ NEW 2\r\n");
    Make("$ NEWER 3").SaveToFile(chained.string());
    EXPECT_EQ(ReadBytes(real), "$ NEWER 3\r\n");

    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_symlink(chained));
    EXPECT_EQ(Dir.Entries(), (std::set<std::string>{"real", "link.dat", "chained.dat"}));
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir / "real"), fs::directory_iterator()), 1);
}

// Files that must come back as exactly the .expected bytes after a load and a save.
class GoldenFile : public FileAccess, public testing::WithParamInterface<std::string> {};

TEST_P(GoldenFile, SavesTheExpectedBytes) {
    LineList list;
    list.LoadFromFile(DataFile(GetParam() + ".dat").string());
    const auto saved = Dir / "saved.dat";
    list.SaveToFile(saved.string());
    EXPECT_EQ(ReadBytes(saved), ReadBytes(DataFile(GetParam() + ".expected")));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, GoldenFile,
                         testing::Values("roundtrip", "onlyblanks", "onlybreaks", "onlynuls"));

TEST(GoldenFixture, RoundTripFileHasTheTrickyLines) {
    LineList list;
    list.LoadFromFile(DataFile("roundtrip.dat").string());
    ASSERT_EQ(list.Count(), 9);
    EXPECT_EQ(list.Get(3), "");
    EXPECT_EQ(list.Get(4), "$ NUL\0AFTER 4 5"s);
    EXPECT_EQ(list.Get(5), "\xA3 CLUB\xE9 1 \x80\xFF");
    EXPECT_EQ(list.Get(6), "");
    EXPECT_EQ(list.Get(8), "ENDWEAPONDATA");
}

TEST_F(FileAccess, TenMegabyteLineSurvives) {
    std::string line(10 * 1024 * 1024, 'x');
    // every byte value but the breaks, spread over the line
    for (std::size_t i = 0; i < line.size(); i += 4099) {
        const char c = static_cast<char>(i % 256);
        line[i] = c == '\r' || c == '\n' ? '\0' : c;
    }
    const auto source = Dir / "big.dat";
    WriteBytes(source, line);
    LineList list;
    list.LoadFromFile(source.string());
    ASSERT_EQ(list.Count(), 1);
    EXPECT_TRUE(list.Get(0) == line);
    const auto saved = Dir / "saved.dat";
    list.SaveToFile(saved.string());
    EXPECT_TRUE(ReadBytes(saved) == line + "\r\n");
}
} // namespace
