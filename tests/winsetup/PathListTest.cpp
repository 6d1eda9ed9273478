#include "PathList.h"

#include <gtest/gtest.h>

#include <string>

namespace {
const std::wstring kFolder = L"C:\\Users\\Ann\\AppData\\Local\\Programs\\Kv Weapon Editor\\cmd";

std::string Narrow(const std::wstring& Text) {
    return {Text.begin(), Text.end()};
}

struct AddCase {
    std::wstring List;
    std::wstring Expected;
};

class PathListAddTest : public testing::TestWithParam<AddCase> {};

TEST_P(PathListAddTest, AppendsOnceKeepingTheRest) {
    const auto& c = GetParam();
    const std::wstring added = PathListAdd(c.List, kFolder);
    EXPECT_EQ(added, c.Expected) << "list '" << Narrow(c.List) << "'";
    EXPECT_TRUE(PathListHolds(added, kFolder));
    EXPECT_EQ(PathListAdd(added, kFolder), added) << "a second add changes nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Lists, PathListAddTest,
    testing::Values(
        AddCase{L"", kFolder}, AddCase{L"C:\\Tools", L"C:\\Tools;" + kFolder},
        // a trailing separator is used, not doubled
        AddCase{L"C:\\Tools;", L"C:\\Tools;" + kFolder},
        // empty entries and variables stay as they are
        AddCase{L"%SystemRoot%;;C:\\A", L"%SystemRoot%;;C:\\A;" + kFolder},
        // already there in another spelling: Windows finds it the same
        AddCase{L"C:\\A;c:\\users\\ann\\appdata\\local\\programs\\KV WEAPON EDITOR\\CMD\\",
                L"C:\\A;c:\\users\\ann\\appdata\\local\\programs\\KV WEAPON EDITOR\\CMD\\"},
        AddCase{L"\"" + kFolder + L"\";C:\\A", L"\"" + kFolder + L"\";C:\\A"},
        // a folder whose name merely starts or ends like it is another folder
        AddCase{kFolder + L"2", kFolder + L"2;" + kFolder},
        AddCase{L"D:" + kFolder.substr(2), L"D:" + kFolder.substr(2) + L";" + kFolder}));

struct RemoveCase {
    std::wstring List;
    std::wstring Expected;
};

class PathListRemoveTest : public testing::TestWithParam<RemoveCase> {};

TEST_P(PathListRemoveTest, RemovesEveryEntryOfTheFolderOnly) {
    const auto& c = GetParam();
    const std::wstring removed = PathListRemove(c.List, kFolder);
    EXPECT_EQ(removed, c.Expected) << "list '" << Narrow(c.List) << "'";
    EXPECT_FALSE(PathListHolds(removed, kFolder));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, PathListRemoveTest,
    testing::Values(RemoveCase{kFolder, L""}, RemoveCase{L"", L""},
                    RemoveCase{L"C:\\A;" + kFolder, L"C:\\A"},
                    RemoveCase{kFolder + L";C:\\A", L"C:\\A"},
                    RemoveCase{L"C:\\A;" + kFolder + L";C:\\B", L"C:\\A;C:\\B"},
                    // the neighbours' own empty entries and trailing separator stay
                    RemoveCase{L"C:\\A;;" + kFolder + L";", L"C:\\A;;"},
                    // every spelling of it, twice over
                    RemoveCase{L"C:\\A;" + kFolder + L"\\;\"" + kFolder + L"\";C:\\B",
                               L"C:\\A;C:\\B"},
                    // not a prefix, not a longer name
                    RemoveCase{kFolder + L"2;" + kFolder.substr(0, kFolder.size() - 4),
                               kFolder + L"2;" + kFolder.substr(0, kFolder.size() - 4)}));

TEST(PathListTest, RoundTripGivesBackALongPathByteForByte) {
    // Longer than any fixed buffer of the installer's: the whole value comes back as it was.
    std::wstring list;
    for (int i = 0; i < 300; ++i)
        list += L"C:\\Program Files\\Tool " + std::to_wstring(i) + L"\\bin;";
    list += L"%USERPROFILE%\\.local\\bin";
    ASSERT_GT(list.size(), 8192u);
    const std::wstring added = PathListAdd(list, kFolder);
    EXPECT_EQ(added.substr(0, list.size()), list);
    EXPECT_EQ(PathListRemove(added, kFolder), list);
}
} // namespace
