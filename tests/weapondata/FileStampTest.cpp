// The stamp of what was read, and the save that refuses to write over another program's
// changes.
#include "FileStamp.h"
#include "Errors.h"
#include "LineList.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>

#include <string>
#include <vector>

namespace {
using namespace kvtest;
using namespace std::string_literals;

// Each piece goes into one Feed call, so the vector says where the input is cut. {""} still makes
// one call, with no bytes.
std::uint64_t HashOf(const std::vector<std::string>& Pieces) {
    TStampHasher hasher;
    for (const auto& piece : Pieces)
        hasher.Feed(piece);
    return hasher.Value();
}

TEST(StampHasher, GivesOneValueHoweverTheBytesAreCut) {
    const std::string text = "$ PISTOL 1 2 3\r\n% AIM 4 5\r\n\xA3 LANCE 9\r\n"s;
    const std::uint64_t whole = HashOf({text});
    // The 38 bytes are cut into pieces of 3, 9 and 26. A hash that mixed in the length of each
    // call, or padded each piece by itself, would differ from the whole.
    EXPECT_EQ(HashOf({text.substr(0, 3), text.substr(3, 9), text.substr(12)}), whole);
    std::vector<std::string> bytes;
    for (const char c : text)
        bytes.emplace_back(1, c);
    EXPECT_EQ(HashOf(bytes), whole);
}

TEST(StampHasher, TellsApartBytesThatDiffer) {
    // The s suffix keeps the NULs. Without it "\0" would become another "" and its pair would fail
    // as equal. "12345678" and "12345678\0" differ only in a trailing zero byte, so a hash that
    // pads with zeros must also count the length.
    const std::vector<std::string> texts = {"",
                                            "\0"s,
                                            "\0\0"s,
                                            "a",
                                            "b",
                                            "ab",
                                            "ba",
                                            "$ PISTOL 1 2 3",
                                            "$ PISTOL 1 2 4",
                                            "12345678",
                                            "123456789",
                                            "12345678\0"s};
    // Starting j at i + 1 compares each pair once and no text with itself: 66 pairs for the 12
    // texts.
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_NE(HashOf({texts[i]}), HashOf({texts[j]}))
                << '"' << texts[i] << "\" and \"" << texts[j] << '"';
}

class FileStampTest : public testing::Test {
protected:
    TTempDir Dir;
    // Built from Dir, so it must stay declared after it: members are initialized in declaration
    // order.
    fs::path Path = Dir / "weapon.dat";
    TFileStamp Loaded;

    void SetUp() override {
        WriteBytes(Path, "$ OLD 1\r\n");
        // The stamp comes from the load itself, not from a second read of the file, because that
        // is the stamp a later save is given.
        LineList lines;
        Loaded = lines.LoadFromFile(Utf8(Path));
    }
    // Another program writes the file, without going through us.
    void ChangeOnDisk(const std::string& Bytes) {
        fs::remove(Path);
        WriteBytes(Path, Bytes);
    }
};

TEST_F(FileStampTest, LoadStampsTheBytesRead) {
    EXPECT_TRUE(Loaded.Exists);
    // Seven characters and the CR LF make 9: the size counts the bytes on disk, line ends
    // included.
    EXPECT_EQ(Loaded.Size, 9u);
    EXPECT_EQ(Loaded.Hash, HashOf({"$ OLD 1\r\n"}));
    EXPECT_EQ(StampFile(Utf8(Path)), Loaded);
    EXPECT_FALSE(ChangedOnDisk(Utf8(Path), Loaded));
    // A missing file gives a stamp that says so; it does not throw.
    EXPECT_FALSE(StampFile(Utf8(Dir / "missing.dat")).Exists);
}

struct TDiskChange {
    const char* Name;
    std::string Bytes; // what the other program leaves; "-" removes the file
    bool Changed;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TDiskChange. Without it a failure would print the struct's raw bytes.
void PrintTo(const TDiskChange& Case, std::ostream* Out) {
    *Out << Case.Name;
}

// FileStampTest already brings testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class DiskChange : public FileStampTest, public testing::WithParamInterface<TDiskChange> {};

TEST_P(DiskChange, IsFoundByTheBytes) {
    if (GetParam().Bytes == "-")
        fs::remove(Path);
    else
        ChangeOnDisk(GetParam().Bytes);
    // "$ NEW 2" has the same 9 bytes in length as "$ OLD 1", so size alone cannot find that
    // change. The file rewritten with equal bytes must count as unchanged although it was removed
    // and created anew.
    EXPECT_EQ(ChangedOnDisk(Utf8(Path), Loaded), GetParam().Changed);
}

TEST_P(DiskChange, RefusesASaveOverTheChange) {
    if (GetParam().Bytes == "-")
        fs::remove(Path);
    else
        ChangeOnDisk(GetParam().Bytes);
    LineList mine;
    mine.SetText("$ MINE 3");
    // Stays "saved" unless the save throws, so one string tells both outcomes apart.
    std::string message = "saved";
    try {
        mine.SaveToFile(Utf8(Path), &Loaded);
    } catch (const EFCreateError& e) {
        message = e.what();
    }
    if (GetParam().Changed) {
        EXPECT_EQ(message, "Cannot create file \"" + Utf8(Path) +
                               "\". The file has changed on disk since it was read");
        // A refused save must not bring back a file the other program removed.
        if (GetParam().Bytes == "-")
            EXPECT_FALSE(fs::exists(Path));
        else
            EXPECT_EQ(ReadBytes(Path), GetParam().Bytes);
    } else {
        EXPECT_EQ(message, "saved");
        EXPECT_EQ(ReadBytes(Path), "$ MINE 3\r\n");
    }
    // Whether the save was made or refused, no helper file may stay beside the target. Erasing the
    // name does nothing in the case where the file is gone.
    std::set<std::string> left = Dir.Entries();
    left.erase("weapon.dat");
    EXPECT_TRUE(left.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DiskChange,
    testing::Values(TDiskChange{"same_size_other_bytes", "$ NEW 2\r\n", true},
                    TDiskChange{"longer", "$ OLD 1\r\n$ MORE 2\r\n", true},
                    TDiskChange{"emptied", "", true}, TDiskChange{"removed", "-", true},
                    // Written again with the bytes it had: nothing of theirs would be lost.
                    TDiskChange{"same_bytes_rewritten", "$ OLD 1\r\n", false}),
    [](const testing::TestParamInfo<TDiskChange>& Info) { return std::string(Info.param.Name); });

// A file of two names is written in place, not replaced: a change another program made to
// it since it was read is found there too, and kept.
TEST_F(FileStampTest, RefusesAnInPlaceSaveOverTheChange) {
    fs::create_hard_link(Path, Dir / "other-name.dat");
    if (fs::hard_link_count(Path) != 2)
        GTEST_SKIP() << "this file system counts no second name (Wine)";
    {
        // Written where it is: both names show the other program's bytes.
        std::ofstream theirs(Path, std::ios::binary | std::ios::trunc);
        theirs << "$ THEIRS 2\r\n";
    }
    // If the write above had split the two names, the save would no longer meet a file of two
    // names and the test would prove nothing.
    ASSERT_EQ(fs::hard_link_count(Path), 2u);
    LineList mine;
    mine.SetText("$ MINE 3");
    std::string message = "saved";
    try {
        mine.SaveToFile(Utf8(Path), &Loaded);
    } catch (const EFCreateError& e) {
        message = e.what();
    }
    EXPECT_EQ(message, "Cannot create file \"" + Utf8(Path) +
                           "\". The file has changed on disk since it was read");
    EXPECT_EQ(ReadBytes(Path), "$ THEIRS 2\r\n");
    EXPECT_EQ(ReadBytes(Dir / "other-name.dat"), "$ THEIRS 2\r\n");
    // Still two names: the refused save neither wrote the file nor put a new one in place of this
    // name.
    EXPECT_EQ(fs::hard_link_count(Path), 2u);
}

TEST_F(FileStampTest, SaveReturnsTheStampOfWhatItWrote) {
    LineList mine;
    mine.SetText("$ MINE 3\n$ MORE 4");
    const TFileStamp written = mine.SaveToFile(Utf8(Path), &Loaded);
    EXPECT_EQ(written, StampFile(Utf8(Path)));
    // A second save over our own first one is no change by another program.
    mine.SetText("$ MINE 5");
    // The stamp must be the one the first save returned. Loaded still describes "$ OLD 1", so
    // passing it here would be refused as a change.
    mine.SaveToFile(Utf8(Path), &written);
    EXPECT_EQ(ReadBytes(Path), "$ MINE 5\r\n");
}
} // namespace
