/*
 * Exercises loading and saving of line files on a real disk, through LineList and, where a test
 * must act in the middle of a save, through ReplaceFileContents directly. A save writes a
 * temporary in the target's folder and then puts it in the target's place, so the tests compare
 * the error text, the target's bytes and the folder's entries: a forgotten temporary shows up as
 * an extra name. The fixtures build on one another: FileAccess supplies the folder, Links adds the
 * skip on Windows, and BadLink adds the cases. The golden tests compare against stored files
 * instead of literals.
 */
#include "FileAccess.h"
#include "Errors.h"
#include "LineList.h"
#include "SystemTexts.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
using namespace kvtest;
using namespace std::string_literals;

// Builds the full text of a refused save. Comparing it whole with what SaveError returns also
// catches a save that wrongly succeeds, since that gives another text.
std::string CreateError(const fs::path& Path, const std::string& Reason) {
    return "Cannot create file \"" + Utf8(Path) + "\". " + Reason;
}

// GoogleTest builds a new fixture object for each test and each parameter, so no test sees files
// another one left in Dir.
class FileAccess : public testing::Test {
protected:
    TTempDir Dir;
};

TEST_F(FileAccess, SavesANewFileWithCrLfAfterEveryLine) {
    const auto path = Dir / "new.dat";
    // The input mixes a line feed, a lone carriage return and a last line with no break at all.
    // All three lines must come out ended by CR LF, and the byte E9, which is not valid UTF-8
    // here, must pass through unchanged.
    Make("$ ZAPPER 1\n# note\r\xE9").SaveToFile(path.string());
    EXPECT_EQ(ReadBytes(path), "$ ZAPPER 1\r\n# note\r\n\xE9\r\n");
    EXPECT_EQ(Dir.Entries(), (std::set<std::string>{"new.dat"}));
}

TEST_F(FileAccess, MissingFileKeepsTheLoadedLines) {
    // The list starts with a line in it so that a load which clears the list before it has opened
    // the file would be noticed.
    LineList list = Make("kept\n");
    const auto missing = Dir / "missing.dat";
    try {
        list.LoadFromFile(missing.string());
        FAIL() << "loaded a missing file";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot open file \"" + missing.string() + "\". " + NoSuchFileText());
    }
    EXPECT_EQ(list.Lines(), std::vector<std::string>{"kept"});
}

TEST_F(FileAccess, ErrorNamesTheNormalAbsolutePathOfARelativeName) {
    // The current folder belongs to the whole process, so it is put back before the message is
    // checked. The text is copied out of the handler for that reason.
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
    // The folder "sub" does not exist, yet "sub/.." must be gone from the message. The expected
    // folder goes through canonical because the temporary folder's own path may contain a link,
    // which the current folder would show resolved.
    EXPECT_EQ(message, "Cannot open file \"" +
                           (fs::canonical(Dir.Path()) / "missing.dat").string() + "\". " +
                           NoSuchFileText());
}

TEST_F(FileAccess, LoadingAFolderFails) {
    LineList list = Make("kept");
    // On POSIX a folder can be opened for reading and fails only once it is read, so a load that
    // checks just the opening would pass this by and empty the list.
    EXPECT_THROW(list.LoadFromFile(Dir.Path().string()), EFOpenError);
    EXPECT_EQ(list.Lines(), std::vector<std::string>{"kept"});
}

TEST_F(FileAccess, SavingOverAFolderFails) {
    const auto folder = Dir / "folder";
    fs::create_directory(folder);
    EXPECT_EQ(SaveError(Make("x"), folder), CreateError(folder, "Is a directory"));
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_EQ(Dir.Entries(), (std::set<std::string>{"folder"}));
}

TEST_F(FileAccess, SavingBelowARegularFileFails) {
    const auto file = Dir / "plain";
    WriteBytes(file, "plain\r\n");
    // The parent of the target is a file, so no temporary can be created beside the target. Only
    // the kind of error is checked, not its wording.
    EXPECT_THROW(Make("x").SaveToFile((file / "weapon.dat").string()), EFCreateError);
    EXPECT_EQ(ReadBytes(file), "plain\r\n");
    EXPECT_EQ(Dir.Entries(), (std::set<std::string>{"plain"}));
}

// Whatever stops the writing part way, the old file stays and the new one goes.
TEST_F(FileAccess, FailureWhileWritingLeavesTheOldFileAlone) {
    const auto path = Dir / "weapon.dat";
    WriteBytes(path, "$ OLD 1\r\n");
    int pieces = 0;
    // The save asks the callback for one piece after another. Calls 1 and 2 deliver text and call
    // 3 throws, so part of the new contents has been handed over by then. The exception must reach
    // the caller with its own type, not turned into an EFCreateError, and the count of 3 shows
    // that nothing asks for more after it.
    EXPECT_THROW(ReplaceFileContents(Utf8(path),
                                     [&]() -> std::string_view {
                                         if (++pieces == 3)
                                             throw std::runtime_error("stopped");
                                         return "$ NEW 2\r\n";
                                     }),
                 std::runtime_error);
    EXPECT_EQ(pieces, 3);
    EXPECT_EQ(ReadBytes(path), "$ OLD 1\r\n");
    EXPECT_EQ(Dir.Entries(), (std::set<std::string>{"weapon.dat"}));
}

// The name of the file being written, seen from inside the save.
std::set<std::string> NamesWhileWriting(const TTempDir& Dir, const fs::path& Target,
                                        const std::string& Bytes) {
    std::set<std::string> names;
    bool done = false;
    // The first call lists the folder while the save is under way and hands over all the bytes;
    // the second returns an empty view, which ends the contents. The view points into Bytes, which
    // outlives the call.
    ReplaceFileContents(Utf8(Target), [&]() -> std::string_view {
        if (done)
            return {};
        done = true;
        names = Dir.Entries();
        return Bytes;
    });
    return names;
}

// Names as long as a folder entry may be (255 bytes, or UTF-16 units on Windows).
class LongName : public FileAccess, public testing::WithParamInterface<std::string> {};

// The first save finds no target, so the folder holds just the temporary while writing. The second
// replaces the file, so both names are there at once.
TEST_P(LongName, SavesNewAndReplacesWithAHiddenTemporaryOfFixedLength) {
    const std::string name = GetParam();
    const auto path = Dir / FromUtf8(name);
    // The temporary's name is 14 characters whatever the target is called. One made by adding an
    // ending to a 255-byte name would be too long for the folder.
    const std::regex temporary(R"(\.kv-[A-Za-z0-9]{6}\.tmp)");

    std::set<std::string> during = NamesWhileWriting(Dir, path, "$ NEW 1\r\n");
    ASSERT_EQ(during.size(), 1u);
    EXPECT_TRUE(std::regex_match(*during.begin(), temporary)) << *during.begin();
    EXPECT_EQ(ReadBytes(path), "$ NEW 1\r\n");

    during = NamesWhileWriting(Dir, path, "$ NEWER 2\r\n");
    ASSERT_EQ(during.size(), 2u);
    // Were the target missing during the write, nothing would be erased here and the size check
    // below would fail.
    during.erase(name);
    ASSERT_EQ(during.size(), 1u);
    EXPECT_TRUE(std::regex_match(*during.begin(), temporary)) << *during.begin();
    EXPECT_EQ(ReadBytes(path), "$ NEWER 2\r\n");
    EXPECT_EQ(Dir.Entries(), (std::set<std::string>{name}));
}

std::string Repeated(const std::string& Piece, int Times) {
    std::string text;
    for (int i = 0; i < Times; ++i)
        text += Piece;
    return text;
}

// The first name is 251 + 4 = 255 characters in bytes and in UTF-16 units alike. The second
// reaches 255 only in bytes; in UTF-16 units it is 125 + 5 = 130.
INSTANTIATE_TEST_SUITE_P(Names, LongName,
                         testing::Values(Repeated("w", 251) + ".dat",
                                         // 2 bytes each: 250 + ".dat" + 1 = 255 bytes
                                         Repeated("\xC3\xA9", 125) + "x.dat"));

// The new contents arrive in a new file with a mode of its own, so the old file's bits survive
// only if the save carries them over.
class KeptPermissions : public FileAccess, public testing::WithParamInterface<fs::perms> {};

TEST_P(KeptPermissions, SaveKeepsThePermissionBits) {
    if (kWindows)
        GTEST_SKIP() << "Windows files have no POSIX permission bits";
    const auto path = Dir / "weapon.dat";
    WriteBytes(path, "$ OLD 1\r\n");
    fs::permissions(path, GetParam());
    Make("$ NEW 2").SaveToFile(path.string());
    EXPECT_EQ(ReadBytes(path), "$ NEW 2\r\n");
    EXPECT_EQ(fs::status(path).permissions(), GetParam());
    EXPECT_EQ(Dir.Entries(), (std::set<std::string>{"weapon.dat"}));
}

// Every mode here has the owner's write bit, without which the save would be refused. 0664 has a
// group write bit that a common umask of 022 would strip from a new file, and 0750 has execute
// bits.
INSTANTIATE_TEST_SUITE_P(Modes, KeptPermissions,
                         testing::Values(static_cast<fs::perms>(0600), static_cast<fs::perms>(0640),
                                         static_cast<fs::perms>(0664),
                                         static_cast<fs::perms>(0750)));

// No write bit at all: refused for everyone, a privileged user included, and told as what
// it is. On Windows these modes become the read-only attribute.
class WriteProtected : public FileAccess, public testing::WithParamInterface<fs::perms> {};

TEST_P(WriteProtected, SaveIsRefusedAndTheFileKept) {
    const auto path = Dir / "weapon.dat";
    WriteBytes(path, "$ OLD 1\r\n");
    fs::permissions(path, GetParam());
    // The kernel alone would not stop this save: renaming over a file needs write permission on
    // the folder, not on the file, and a privileged user passes either way. The save has to look
    // at the bits itself.
    EXPECT_EQ(SaveError(Make("$ NEW 2"), path),
              CreateError(path, "The file is read-only; nothing was written"));
    EXPECT_EQ(ReadBytes(path), "$ OLD 1\r\n");
    // Windows keeps just the read-only attribute, so the exact mode does not come back there.
    if (!kWindows) {
        EXPECT_EQ(fs::status(path).permissions(), GetParam());
    }
    EXPECT_EQ(Dir.Entries(), (std::set<std::string>{"weapon.dat"}));
    // Windows removes no read-only file, not even for the test's clean-up.
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
}

INSTANTIATE_TEST_SUITE_P(Modes, WriteProtected,
                         testing::Values(static_cast<fs::perms>(0444), static_cast<fs::perms>(0440),
                                         static_cast<fs::perms>(0400)));

class Links : public FileAccess {
protected:
    // A skip in SetUp keeps the test body from running, and BadLink inherits it.
    void SetUp() override {
        if (kWindows)
            GTEST_SKIP() << "symbolic links need a privilege on Windows";
    }
};

TEST_F(Links, SaveThroughALinkUpdatesTheLinkedFile) {
    fs::create_directory(Dir / "real");
    const auto real = Dir / "real" / "weapon.dat";
    WriteBytes(real, "$ OLD 1\r\n");
    const auto link = Dir / "link.dat";
    // A relative link is resolved from the folder that holds it, so "real/weapon.dat" is meant
    // below Dir, whatever the current folder is.
    fs::create_symlink(fs::path("real") / "weapon.dat", link);
    const auto chained = Dir / "chained.dat";
    fs::create_symlink("link.dat", chained);

    Make("$ NEW 2").SaveToFile(link.string());
    EXPECT_EQ(ReadBytes(real), "$ NEW 2\r\n");
    // Here the way leads over two links, chained.dat to link.dat to real/weapon.dat. A save that
    // followed just one would put a plain file in place of link.dat.
    Make("$ NEWER 3").SaveToFile(chained.string());
    EXPECT_EQ(ReadBytes(real), "$ NEWER 3\r\n");

    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_symlink(chained));
    EXPECT_EQ(Dir.Entries(), (std::set<std::string>{"real", "link.dat", "chained.dat"}));
    // The count of 1 shows that no temporary is left beside the linked file either.
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir / "real"), fs::directory_iterator()), 1);
}

// As an editor writing through a link would: the file the link names is created there.
TEST_F(Links, DanglingLinkIntoAnExistingFolderCreatesTheNamedFile) {
    fs::create_directory(Dir / "real");
    const auto link = Dir / "link.dat";
    fs::create_symlink(fs::path("real") / "new.dat", link);

    Make("$ NEW 2").SaveToFile(link.string());
    EXPECT_EQ(ReadBytes(Dir / "real" / "new.dat"), "$ NEW 2\r\n");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), fs::path("real") / "new.dat");
    EXPECT_EQ(Dir.Entries(), (std::set<std::string>{"real", "link.dat"}));
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir / "real"), fs::directory_iterator()), 1);
}

struct TBadLink {
    const char* Name;
    std::vector<std::pair<std::string, std::string>> Links; // link, what it names
    std::string Saved;                                      // below the folder
    std::string Reason;
};

// GoogleTest finds this by its name and the argument's type, and then prints the case's name in
// place of its raw bytes.
void PrintTo(const TBadLink& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class BadLink : public Links, public testing::WithParamInterface<TBadLink> {};

TEST_P(BadLink, IsAnErrorAndTheLinksStay) {
    // Creating a link does not check what it names, so loops and links to nothing can be set up in
    // any order.
    for (const auto& [link, target] : GetParam().Links)
        fs::create_symlink(target, Dir / link);
    const std::set<std::string> before = Dir.Entries();
    const auto saved = Dir / GetParam().Saved;

    // The message carries the path as the caller gave it, not the place where the links lead.
    EXPECT_EQ(SaveError(Make("$ NEW 2"), saved), CreateError(saved, GetParam().Reason));
    EXPECT_EQ(Dir.Entries(), before);
    for (const auto& [link, target] : GetParam().Links) {
        EXPECT_TRUE(fs::is_symlink(Dir / link)) << link;
        EXPECT_EQ(fs::read_symlink(Dir / link), target);
    }
}

const char* const kLoop = "Too many levels of symbolic links";

// In "folder that loops" the fault lies in the parent folder's path, not in the last name. "into a
// missing folder" is the counterpart of the dangling link that works: a missing file is created, a
// missing folder is not.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadLink,
    testing::Values(TBadLink{"itself", {{"a.dat", "a.dat"}}, "a.dat", kLoop},
                    TBadLink{"in a ring", {{"a.dat", "b.dat"}, {"b.dat", "a.dat"}}, "a.dat", kLoop},
                    TBadLink{"folder that loops", {{"dir", "dir"}}, "dir/weapon.dat", kLoop},
                    TBadLink{"into a missing folder",
                             {{"a.dat", "missing/weapon.dat"}},
                             "a.dat",
                             "No such file or directory"}),
    [](const testing::TestParamInfo<TBadLink>& Info) {
        // GoogleTest allows only letters, digits and underscores in these names, so "in a ring"
        // becomes "in_a_ring".
        std::string name = Info.param.Name;
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

// Files that must come back as exactly the .expected bytes after a load and a save.
class GoldenFile : public FileAccess, public testing::WithParamInterface<std::string> {};

TEST_P(GoldenFile, SavesTheExpectedBytes) {
    LineList list;
    list.LoadFromFile(DataFile(GetParam() + ".dat").string());
    // The result goes to the temporary folder so that the stored fixture stays as it is.
    const auto saved = Dir / "saved.dat";
    list.SaveToFile(saved.string());
    EXPECT_EQ(ReadBytes(saved), ReadBytes(DataFile(GetParam() + ".expected")));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, GoldenFile,
                         testing::Values("roundtrip", "onlyblanks", "onlybreaks", "onlynuls"));

// Pins the fixture's own contents. If roundtrip.dat and its .expected file both lost their odd
// bytes, GoldenFile would still pass while testing little.
TEST(GoldenFixture, RoundTripFileHasTheTrickyLines) {
    LineList list;
    list.LoadFromFile(DataFile("roundtrip.dat").string());
    ASSERT_EQ(list.Count(), 9);
    EXPECT_EQ(list.Get(3), "");
    // The s suffix keeps the whole literal; without it the string would end at the NUL.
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
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both 10 MB strings on a failure.
    EXPECT_TRUE(list.Get(0) == line);
    const auto saved = Dir / "saved.dat";
    list.SaveToFile(saved.string());
    EXPECT_TRUE(ReadBytes(saved) == line + "\r\n");
}
} // namespace
