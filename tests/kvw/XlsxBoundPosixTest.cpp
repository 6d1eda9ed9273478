// A workbook of a few hundred kilobytes may unpack to gigabytes. kvw reads its parts as they
// unpack, within bounds, and refuses one past them with a message: its memory stays far below
// what the workbook claims, measured as the peak of the process.
#include "KvwTestFiles.h"

#include <gtest/gtest.h>

#include <zip.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {
using namespace kvwtest;

// The text Count times Item, made as libzip reads it: the test never holds it whole.
struct TRepeated {
    std::string Head, Item, Tail;
    std::uint64_t Count = 0;
    std::uint64_t At = 0; // bytes given

    std::uint64_t Size() const { return Head.size() + Item.size() * Count + Tail.size(); }
    std::size_t Give(char* Buffer, std::size_t Room) {
        std::size_t given = 0;
        while (given < Room && At < Size()) {
            std::string_view from;
            std::uint64_t offset = At;
            if (offset < Head.size()) {
                from = std::string_view(Head).substr(offset);
            } else if ((offset -= Head.size()) < Item.size() * Count) {
                from = std::string_view(Item).substr(offset % Item.size());
            } else {
                from = std::string_view(Tail).substr(offset - Item.size() * Count);
            }
            const std::size_t take = std::min(from.size(), Room - given);
            std::memcpy(Buffer + given, from.data(), take);
            given += take;
            At += take;
        }
        return given;
    }
};

zip_int64_t Source(void* State, void* Data, zip_uint64_t Length, zip_source_cmd_t Command) {
    auto& text = *static_cast<TRepeated*>(State);
    switch (Command) {
    case ZIP_SOURCE_OPEN:
        text.At = 0;
        return 0;
    case ZIP_SOURCE_READ:
        return static_cast<zip_int64_t>(text.Give(static_cast<char*>(Data), Length));
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* stat = static_cast<zip_stat_t*>(Data);
        zip_stat_init(stat);
        stat->size = text.Size();
        stat->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return 2 * sizeof(int);
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              -1);
    default:
        return -1;
    }
}

// A workbook of one sheet whose header row names small.dat's columns by shared strings, and
// whose shared strings then go on for Strings.Count more items.
void WriteWorkbook(const fs::path& Path, TRepeated& Strings, const std::string& Sheet) {
    int error = 0;
    zip_t* zip = zip_open(Path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    const std::vector<std::pair<const char*, std::string>> parts{
        {"[Content_Types].xml", "<?xml version=\"1.0\"?><Types/>"},
        {"xl/workbook.xml",
         "<?xml version=\"1.0\"?><workbook xmlns:r=\"r\"><sheets><sheet name=\"entries\" "
         "sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<?xml version=\"1.0\"?><Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" "
         "Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"x/sharedStrings\" "
         "Target=\"sharedStrings.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", Sheet},
    };
    for (const auto& [name, text] : parts) {
        zip_source_t* source = zip_source_buffer(zip, text.data(), text.size(), 0);
        ASSERT_GE(zip_file_add(zip, name, source, ZIP_FL_OVERWRITE), 0) << name;
    }
    zip_source_t* strings = zip_source_function(zip, &Source, &Strings);
    ASSERT_GE(zip_file_add(zip, "xl/sharedStrings.xml", strings, ZIP_FL_OVERWRITE), 0);
    zip_set_file_compression(zip, 4, ZIP_CM_DEFLATE, 9);
    ASSERT_EQ(zip_close(zip), 0) << zip_strerror(zip);
}

struct TPeakRun {
    int Exit = -1;
    long PeakKiB = 0;
    std::string Err;
};

// kvw with Arguments, its peak resident memory from wait4.
TPeakRun RunMeasured(const std::vector<std::string>& Arguments, const fs::path& Scratch) {
    std::vector<std::string> words{KVW_PATH};
    words.insert(words.end(), Arguments.begin(), Arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string err = (Scratch / "stderr").string();
    // fork, not posix_spawn: a child that shares our memory until exec would report our
    // peak as its own.
    const pid_t child = fork();
    if (child == 0) {
        const int file = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(file, 2);
#ifdef __SANITIZE_ADDRESS__
        // Freed memory AddressSanitizer holds back to catch late uses is not the program's.
        std::string options = "quarantine_size_mb=0";
        if (const char* given = std::getenv("ASAN_OPTIONS"))
            options = std::string(given) + ":" + options;
        setenv("ASAN_OPTIONS", options.c_str(), 1);
#endif
        execv(KVW_PATH, argv.data());
        _exit(127);
    }
    TPeakRun run;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) == child && WIFEXITED(status))
        run.Exit = WEXITSTATUS(status);
    run.PeakKiB = usage.ru_maxrss;
    run.Err = ReadBytes(err);
    return run;
}

constexpr long kPeakBoundKiB = 256 * 1024;

TEST(XlsxBound, SharedStringsOfHundredsOfMebibytesAreRefusedWithinTheBound) {
    TTempDir dir;
    WriteBytes(dir / "small.dat", ReadBytes(DataDir() / "small.dat"));
    // 300 MiB of strings of 1 KiB each, after the 45 the header uses.
    TRepeated strings;
    strings.Head = "<?xml version=\"1.0\"?><sst>";
    for (int i = 0; i < 45; ++i)
        strings.Head += "<si><t>c" + std::to_string(i) + "</t></si>";
    strings.Item = "<si><t>" + std::string(1024 - 16, 'A') + "</t></si>";
    strings.Count = (300ull << 20) / strings.Item.size();
    strings.Tail = "</sst>";
    std::string sheet = "<?xml version=\"1.0\"?><worksheet><sheetData><row r=\"1\">";
    for (int i = 0; i < 45; ++i)
        sheet += "<c t=\"s\"><v>" + std::to_string(i) + "</v></c>";
    sheet += "</row></sheetData></worksheet>";
    const fs::path workbook = dir / "bomb.xlsx";
    WriteWorkbook(workbook, strings, sheet);
    ASSERT_LT(fs::file_size(workbook), 2u << 20) << "the workbook is not small";

    const TPeakRun run =
        RunMeasured({"import", (dir / "small.dat").string(), workbook.string()}, dir.Path());
    EXPECT_EQ(run.Exit, 2);
    EXPECT_NE(run.Err.find("bad table: the workbook's shared strings part (xl/sharedStrings.xml) "
                           "unpacks to more than 128 MiB"),
              std::string::npos)
        << run.Err;
    EXPECT_LT(run.PeakKiB, kPeakBoundKiB) << "peak " << run.PeakKiB / 1024 << " MiB";
    std::printf("peak memory of a workbook whose strings unpack to 300 MiB: %.1f MiB\n",
                run.PeakKiB / 1024.0);
    EXPECT_EQ(ReadBytes(dir / "small.dat"), ReadBytes(DataDir() / "small.dat"));
}

// One row that repeats one long string in every cell: 16384 cells of 32 KiB unpack to half
// a gibibyte from a sheet of a few hundred kilobytes.
TEST(XlsxBound, ARowThatRepeatsALongStringIsRefusedWithinTheBound) {
    TTempDir dir;
    WriteBytes(dir / "small.dat", ReadBytes(DataDir() / "small.dat"));
    TRepeated strings;
    strings.Head = "<?xml version=\"1.0\"?><sst>";
    strings.Item = "<si><t>" + std::string(32 << 10, 'B') + "</t></si>";
    strings.Count = 1;
    strings.Tail = "</sst>";
    std::string sheet = "<?xml version=\"1.0\"?><worksheet><sheetData><row r=\"1\">";
    for (int i = 0; i < 16384; ++i)
        sheet += "<c t=\"s\"><v>0</v></c>";
    sheet += "</row></sheetData></worksheet>";
    const fs::path workbook = dir / "row.xlsx";
    WriteWorkbook(workbook, strings, sheet);

    const TPeakRun run =
        RunMeasured({"import", (dir / "small.dat").string(), workbook.string()}, dir.Path());
    EXPECT_EQ(run.Exit, 2);
    EXPECT_NE(run.Err.find("bad table: row 1 unpacks to more than 16 MiB"), std::string::npos)
        << run.Err;
    EXPECT_LT(run.PeakKiB, kPeakBoundKiB) << "peak " << run.PeakKiB / 1024 << " MiB";
}
} // namespace
