// The safe save's Windows paths: attributes, files other programs hold open, names beyond
// the local code page.
#include "Errors.h"
#include "FileAccess.h"
#include "LineList.h"
#include "SystemTexts.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <windows.h>

namespace {
using namespace kvtest;
using namespace std::string_literals;

LineList Make(std::string_view text) {
    LineList list;
    list.SetText(text);
    return list;
}

std::string SaveError(const LineList& List, const fs::path& Path) {
    try {
        List.SaveToFile(Utf8(Path));
    } catch (const EFCreateError& e) {
        return e.what();
    } catch (...) {
        return "other error";
    }
    return "saved";
}

std::string CreateError(const fs::path& Path, const std::string& Reason) {
    return "Cannot create file \"" + Utf8(Path) + "\". " + Reason;
}

class FileAccessWindows : public testing::Test {
protected:
    TTempDir Dir;
};

TEST_F(FileAccessWindows, ReadOnlyAttributeIsRefused) {
    const auto path = Dir / "weapon.dat";
    WriteBytes(path, "$ OLD 1\r\n");
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(SaveError(Make("$ NEW 2"), path), CreateError(path, AccessDeniedText()));
    EXPECT_TRUE(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(ReadBytes(path), "$ OLD 1\r\n");
    EXPECT_EQ(Dir.Entries(), (std::set<std::string>{"weapon.dat"}));
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Another program holds the file without letting it be deleted: the one-step replace cannot
// happen, and nothing changes, not even a file the system's replace would leave.
class HeldOpen : public FileAccessWindows, public testing::WithParamInterface<DWORD> {};

TEST_P(HeldOpen, SaveFailsAndLeavesEverything) {
    const auto path = Dir / "weapon.dat";
    WriteBytes(path, "$ OLD 1\r\n");
    const HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, GetParam(), nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const std::string message = SaveError(Make("$ NEW 2"), path);
    CloseHandle(held);
    EXPECT_EQ(message, CreateError(path, WindowsText(ERROR_SHARING_VIOLATION)));
    EXPECT_EQ(ReadBytes(path), "$ OLD 1\r\n");
    EXPECT_EQ(Dir.Entries(), (std::set<std::string>{"weapon.dat"}));
}

INSTANTIATE_TEST_SUITE_P(Sharing, HeldOpen,
                         testing::Values(DWORD{FILE_SHARE_READ},
                                         DWORD{FILE_SHARE_READ | FILE_SHARE_WRITE}));

TEST_F(FileAccessWindows, TemporaryIsHiddenOnlyWhileWritten) {
    const auto path = Dir / "weapon.dat";
    WriteBytes(path, "$ OLD 1\r\n");
    DWORD temporary = 0;
    bool done = false;
    ReplaceFileContents(Utf8(path), [&]() -> std::string_view {
        if (done)
            return {};
        done = true;
        for (const auto& entry : fs::directory_iterator(Dir.Path()))
            if (entry.path().filename() != "weapon.dat")
                temporary = GetFileAttributesW(entry.path().c_str());
        return "$ NEW 2\r\n";
    });
    EXPECT_TRUE(temporary & FILE_ATTRIBUTE_HIDDEN) << temporary;
    EXPECT_FALSE(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(ReadBytes(path), "$ NEW 2\r\n");
}

TEST_F(FileAccessWindows, ReplacedFileKeepsItsAttributes) {
    const auto path = Dir / "weapon.dat";
    WriteBytes(path, "$ OLD 1\r\n");
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    Make("$ NEW 2").SaveToFile(Utf8(path));
    EXPECT_EQ(ReadBytes(path), "$ NEW 2\r\n");
    EXPECT_EQ(GetFileAttributesW(path.c_str()) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY),
              DWORD{FILE_ATTRIBUTE_HIDDEN});
    EXPECT_EQ(Dir.Entries(), (std::set<std::string>{"weapon.dat"}));
}

// Letters no single-byte code page holds all of.
TEST_F(FileAccessWindows, FolderWithNonAsciiLettersWorks) {
    const auto folder = Dir / FromUtf8("Waffen \xC3\xA9\xC3\xBC \xD0\xB6\xD0\xB0 \xCE\xB1");
    ASSERT_TRUE(fs::create_directory(folder));
    const auto path = folder / "weapon.dat";

    Make("$ NEW 1").SaveToFile(Utf8(path));
    Make("$ NEWER 2\n$ MORE 3").SaveToFile(Utf8(path));
    LineList list;
    list.LoadFromFile(Utf8(path));
    EXPECT_EQ(list.Lines(), (std::vector<std::string>{"$ NEWER 2", "$ MORE 3"}));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

    const auto missing = folder / "missing.dat";
    try {
        list.LoadFromFile(Utf8(missing));
        FAIL() << "loaded a missing file";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot open file \"" + Utf8(missing) + "\". " + NoSuchFileText());
    }
}
} // namespace
