// The safe save's Windows paths: attributes, files other programs hold open, names beyond
// the local code page.
#include "Errors.h"
#include "FileAccess.h"
#include "LineList.h"
#include "SystemTexts.h"
#include "TestFiles.h"
#include "WindowsSaveCalls.h"

#include <gtest/gtest.h>

#include <string>
#include <windows.h>

namespace {
using namespace kvtest;
using namespace std::string_literals;

// The path enters the message as UTF-8, so names beyond the local code page can be compared too.
std::string CreateError(const fs::path& Path, const std::string& Reason) {
    return "Cannot create file \"" + Utf8(Path) + "\". " + Reason;
}

// The tests derived from this class share its temporary folder setup, with a new folder for each
// test and parameter.
class FileAccessWindows : public testing::Test {
protected:
    TTempDir Dir;
};

TEST_F(FileAccessWindows, ReadOnlyAttributeIsRefused) {
    const auto path = Dir / "weapon.dat";
    WriteBytes(path, "$ OLD 1\r\n");
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(SaveError(Make("$ NEW 2"), path),
              CreateError(path, "The file is read-only; nothing was written"));
    EXPECT_TRUE(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(ReadBytes(path), "$ OLD 1\r\n");
    EXPECT_EQ(Dir.Entries(), (std::set<std::string>{"weapon.dat"}));
    // Windows deletes no read-only file, so the attribute has to go before the temporary folder
    // can be cleared away.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Another program holds the file without letting it be deleted: the one-step replace cannot
// happen, and nothing changes, not even a file the system's replace would leave.
class HeldOpen : public FileAccessWindows, public testing::WithParamInterface<DWORD> {};

TEST_P(HeldOpen, SaveFailsAndLeavesEverything) {
    const auto path = Dir / "weapon.dat";
    WriteBytes(path, "$ OLD 1\r\n");
    // The parameter is the share mode. Neither value includes FILE_SHARE_DELETE, so while this
    // handle is open Windows refuses to rename or delete the file, and the replace with it.
    const HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, GetParam(), nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const std::string message = SaveError(Make("$ NEW 2"), path);
    // Closed before the checks, so that a failing one cannot leave the file locked when the folder
    // is removed.
    CloseHandle(held);
    // The reason is looked up, not spelled out, because Windows words its errors in the language
    // of the system.
    EXPECT_EQ(message, CreateError(path, WindowsText(ERROR_SHARING_VIOLATION)));
    EXPECT_EQ(ReadBytes(path), "$ OLD 1\r\n");
    EXPECT_EQ(Dir.Entries(), (std::set<std::string>{"weapon.dat"}));
}

// The second mode lets others write to the file as well, which still does not permit replacing it.
INSTANTIATE_TEST_SUITE_P(Sharing, HeldOpen,
                         testing::Values(DWORD{FILE_SHARE_READ},
                                         DWORD{FILE_SHARE_READ | FILE_SHARE_WRITE}));

TEST_F(FileAccessWindows, TemporaryIsHiddenOnlyWhileWritten) {
    const auto path = Dir / "weapon.dat";
    WriteBytes(path, "$ OLD 1\r\n");
    // Stays 0 if no second file turns up during the write, and then the check for the hidden
    // attribute fails.
    DWORD temporary = 0;
    bool done = false;
    ReplaceFileContents(Utf8(path), [&]() -> std::string_view {
        if (done)
            return {};
        done = true;
        // Runs in the first call for contents, when the temporary exists beside the target. The
        // next call returns an empty view and so ends the contents.
        for (const auto& entry : fs::directory_iterator(Dir.Path()))
            if (entry.path().filename() != "weapon.dat")
                temporary = GetFileAttributesW(entry.path().c_str());
        return "$ NEW 2\r\n";
    });
    EXPECT_TRUE(temporary & FILE_ATTRIBUTE_HIDDEN) << temporary;
    // The old file was not hidden, so the attribute must not come along with the temporary that
    // takes its place.
    EXPECT_FALSE(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(ReadBytes(path), "$ NEW 2\r\n");
}

TEST_F(FileAccessWindows, ReplacedFileKeepsItsAttributes) {
    const auto path = Dir / "weapon.dat";
    WriteBytes(path, "$ OLD 1\r\n");
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    Make("$ NEW 2").SaveToFile(Utf8(path));
    EXPECT_EQ(ReadBytes(path), "$ NEW 2\r\n");
    // The archive attribute is left out of the comparison because Windows sets it by itself when a
    // file is written. What remains must be the old file's hidden attribute, without the read-only
    // one.
    EXPECT_EQ(GetFileAttributesW(path.c_str()) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY),
              DWORD{FILE_ATTRIBUTE_HIDDEN});
    EXPECT_EQ(Dir.Entries(), (std::set<std::string>{"weapon.dat"}));
}

// Letters no single-byte code page holds all of.
TEST_F(FileAccessWindows, FolderWithNonAsciiLettersWorks) {
    const auto folder = Dir / FromUtf8("Waffen \xC3\xA9\xC3\xBC \xD0\xB6\xD0\xB0 \xCE\xB1");
    ASSERT_TRUE(fs::create_directory(folder));
    const auto path = folder / "weapon.dat";

    // The first save creates the file and the second replaces it, so both ways are tried with this
    // folder name. The load then reads through the same path.
    Make("$ NEW 1").SaveToFile(Utf8(path));
    Make("$ NEWER 2\n$ MORE 3").SaveToFile(Utf8(path));
    LineList list;
    list.LoadFromFile(Utf8(path));
    EXPECT_EQ(list.Lines(), (std::vector<std::string>{"$ NEWER 2", "$ MORE 3"}));
    // One entry means that neither a temporary nor a backup stayed behind.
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

// The rare half-way failures of the system's replace, played by a stand-in for it.
struct TReplaceFailure {
    // Also serves as the test's name, so it keeps to letters and underscores.
    const char* Name;
    DWORD ReplaceError;   // what the replace reports
    bool MovesTargetAway; // it moved the target to the backup name before it stopped
    bool MoveFails;       // the plain move tried next fails too
};

// Found by GoogleTest through the argument's type; a failure then shows the case's name, not its
// bytes.
void PrintTo(const TReplaceFailure& Case, std::ostream* Out) {
    *Out << Case.Name;
}

TReplaceFailure Playing;
int Moves = 0;

// Takes the parameters of ReplaceFileW and fails on demand. With MovesTargetAway it first does the
// real half of the work, leaving the old file under the backup name and nothing under the
// target's.
BOOL WINAPI FailingReplace(LPCWSTR Target, LPCWSTR, LPCWSTR Backup, DWORD, LPVOID, LPVOID) {
    if (Playing.MovesTargetAway && !MoveFileW(Target, Backup))
        return TRUE; // let the test see that the stand-in could not play its part
    // Set last, since the MoveFileW above may change the error code that the save is going to
    // read.
    SetLastError(Playing.ReplaceError);
    return FALSE;
}

// Counts every attempt, failed ones included. Unless the case wants a failure, it passes the
// caller's flags on to the real move, so the files on the disk do change.
BOOL WINAPI CountedMove(LPCWSTR From, LPCWSTR To, DWORD Flags) {
    ++Moves;
    if (Playing.MoveFails) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return MoveFileExW(From, To, Flags);
}

class ReplaceFailure : public FileAccessWindows,
                       public testing::WithParamInterface<TReplaceFailure> {
protected:
    void SetUp() override {
        Playing = GetParam();
        Moves = 0;
        WindowsSaveCalls().Replace = &FailingReplace;
        WindowsSaveCalls().Move = &CountedMove;
    }
    void TearDown() override { WindowsSaveCalls() = TWindowsSaveCalls(); }

    // The one file in the folder whose name ends so.
    std::string Named(const std::string& Ending) {
        std::string found;
        for (const auto& name : Dir.Entries())
            if (name.size() > Ending.size() && name.ends_with(Ending))
                found = name;
        // An EXPECT and not an ASSERT, because the ASSERT macros return without a value and this
        // method returns a string.
        EXPECT_FALSE(found.empty()) << "no " << Ending << " file";
        return found;
    }
};

// There are three outcomes: no second try and the old file untouched, a second try that completes
// the save, or a second try that fails and leaves both files in place with their names in the
// message.
TEST_P(ReplaceFailure, NeverLosesEitherFile) {
    const auto path = Dir / "weapon.dat";
    WriteBytes(path, "$ OLD 1\r\n");
    const std::string message = SaveError(Make("$ NEW 2"), path);
    const auto& failure = GetParam();
    // These two codes say that the replacement could not be moved into place; with the second, the
    // target already bears the backup name. In both cases a plain move may still finish the job.
    const bool retried = failure.ReplaceError == ERROR_UNABLE_TO_MOVE_REPLACEMENT ||
                         failure.ReplaceError == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2;
    EXPECT_EQ(Moves, retried ? 1 : 0);
    if (!retried) {
        EXPECT_EQ(message, CreateError(path, WindowsText(failure.ReplaceError)));
        EXPECT_EQ(ReadBytes(path), "$ OLD 1\r\n");
        EXPECT_EQ(Dir.Entries(), (std::set<std::string>{"weapon.dat"}));
    } else if (!failure.MoveFails) {
        EXPECT_EQ(message, "saved");
        EXPECT_EQ(ReadBytes(path), "$ NEW 2\r\n");
        EXPECT_EQ(Dir.Entries(), (std::set<std::string>{"weapon.dat"}));
    } else {
        // The temporary is now the only copy of the new contents, so it must be kept and named.
        // For "target_moved_away_then_stuck" the folder holds a .tmp and a .bak and no weapon.dat;
        // for "unable_to_move_then_stuck" it holds the .tmp and the untouched weapon.dat.
        const auto temporary = Dir / Named(".tmp");
        const auto old = failure.MovesTargetAway ? Dir / Named(".bak") : path;
        EXPECT_EQ(message,
                  CreateError(path, WindowsText(ERROR_ACCESS_DENIED) +
                                        ". The new contents are in \"" + Utf8(temporary) +
                                        "\", the previous contents in \"" + Utf8(old) + "\""));
        EXPECT_EQ(ReadBytes(temporary), "$ NEW 2\r\n");
        EXPECT_EQ(ReadBytes(old), "$ OLD 1\r\n");
        EXPECT_EQ(Dir.Entries().size(), 2u); // the new file and the old, nothing else
        EXPECT_EQ(fs::exists(path), !failure.MovesTargetAway);
    }
}

// Both retry codes appear with a move that works and one that fails. Only the second code goes
// with a target moved away, as the system's replace defines it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceFailure,
    testing::Values(
        TReplaceFailure{"unable_to_move_then_moved", ERROR_UNABLE_TO_MOVE_REPLACEMENT, false,
                        false},
        TReplaceFailure{"unable_to_move_then_stuck", ERROR_UNABLE_TO_MOVE_REPLACEMENT, false, true},
        TReplaceFailure{"target_moved_away_then_moved", ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, true,
                        false},
        TReplaceFailure{"target_moved_away_then_stuck", ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, true,
                        true},
        // Any other failure leaves the files as they were: no second try.
        TReplaceFailure{"other_failure", ERROR_UNABLE_TO_REMOVE_REPLACED, false, false}),
    [](const testing::TestParamInfo<TReplaceFailure>& Info) {
        return std::string(Info.param.Name);
    });
} // namespace
