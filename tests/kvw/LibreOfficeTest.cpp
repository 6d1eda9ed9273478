// Tables through LibreOffice as a user's spreadsheet, headless and with a fresh profile
// (default settings): the README's recipe. kvw exports, a cell is edited in the file,
// LibreOffice opens and saves it, kvw imports: exactly the edited field changes, or the
// import refuses, naming the cell, what LibreOffice converted. Exits 77 (skipped) where
// LibreOffice is missing.
#include "KvwTestFiles.h"
#include "RunProgram.h"

#include <gtest/gtest.h>

#include <zip.h>

#include <cstdlib>
#include <sstream>

namespace {
using namespace kvwtest;

std::string FindSoffice() {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && fs::exists(fs::path(folder) / "soffice"))
            return (fs::path(folder) / "soffice").string();
    return {};
}

std::string Replaced(std::string Text, const std::string& From, const std::string& To) {
    const std::size_t at = Text.find(From);
    EXPECT_NE(at, std::string::npos) << From;
    if (at != std::string::npos)
        Text.replace(at, From.size(), To);
    return Text;
}

// Replaces the first From in a part of the workbook at Path, as an edit of one cell.
void EditZipPart(const fs::path& Path, const char* Part, const std::string& From,
                 const std::string& To) {
    int error = 0;
    zip_t* zip = zip_open(Path.c_str(), 0, &error);
    ASSERT_NE(zip, nullptr);
    std::string text;
    zip_file_t* file = zip_fopen(zip, Part, 0);
    ASSERT_NE(file, nullptr) << Part;
    char buffer[4096];
    for (zip_int64_t read; (read = zip_fread(file, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(read));
    zip_fclose(file);
    text = Replaced(text, From, To);
    // zip_close reads the buffer, so it lives until then.
    zip_source_t* source = zip_source_buffer(zip, text.data(), text.size(), 0);
    ASSERT_GE(zip_file_add(zip, Part, source, ZIP_FL_OVERWRITE), 0);
    ASSERT_EQ(zip_close(zip), 0);
}

// Weapons of sheet_exponent.dat (line, the cell the refusal names) whose text LibreOffice
// reads as a number in exponent form or with a thousands separator and saves as that number.
struct TExponentTrap {
    int Line;
    const char* Cell;
};
const std::vector<TExponentTrap> kExponentTraps{
    {1, "entry \"NAILGUN\", column flags"},          // 3E03 saved as 3000
    {2, "entry \"KNIFE\", column flags"},            // 5E2 as 500
    {3, "entry \"SPITTER\", column flags"},          // 3E004 as 30000
    {4, "entry \"1E2\", column entry"},              // the name 1E2 as 100
    {5, "entry \"BOLTER\", column animation_group"}, // 1e5 as 100000
    {6, "entry \"1,000\", column entry"},            // 1,000 as 1000
};

// The comment, the trap's line and the end marker.
std::string ExponentFile(std::size_t Trap) {
    std::vector<std::string> lines;
    std::stringstream in(ReadBytes(DataDir() / "sheet_exponent.dat"));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line + "\n");
    return lines.front() + lines[static_cast<std::size_t>(kExponentTraps[Trap].Line)] +
           lines.back();
}

class LibreOffice : public testing::Test {
protected:
    static void SetUpTestSuite() {
        Dir = new TTempDir;
        for (const char* name : {"sheet.dat", "sheet_plain.dat"})
            WriteBytes(*Dir / name, ReadBytes(DataDir() / name));
        WriteBytes(*Dir / "sample.dat", ReadBytes(fs::path(KV_EXAMPLES_DIR) / "weapon.dat"));

        // The README's exports.
        Kvw({"export", "sample.dat", "-o", "sample.csv"});
        Kvw({"export", "sheet_plain.dat", "-o", "sheet_plain.csv"});
        Kvw({"export", "sample.dat", "--format", "xlsx", "-o", "sample.xlsx"});
        Kvw({"export", "sheet.dat", "--format", "xlsx", "-o", "sheet.xlsx"});
        // One file for each weapon whose text LibreOffice reads as a number, so that each
        // refusal is seen.
        for (std::size_t i = 0; i < kExponentTraps.size(); ++i) {
            const std::string name = "exponent" + std::to_string(i);
            WriteBytes(*Dir / (name + ".dat"), ExponentFile(i));
            Kvw({"export", name + ".dat", "-o", name + ".csv"});
        }
        // One cell edited: NAILGUN's target range, 25.0 to 26.5.
        const fs::path csv = *Dir / "sheet_plain.csv";
        WriteBytes(csv, Replaced(ReadBytes(csv), ",INSTANT_HIT,25.0,", ",INSTANT_HIT,26.5,"));
        EditZipPart(*Dir / "sample.xlsx", "xl/worksheets/sheet1.xml", "<t>25.0</t>", "<t>26.5</t>");

        // Opened and saved by LibreOffice: two starts for the four tables.
        fs::create_directory(*Dir / "saved");
        std::vector<std::string> csvFiles{"sample.csv", "sheet_plain.csv"};
        for (std::size_t i = 0; i < kExponentTraps.size(); ++i)
            csvFiles.push_back("exponent" + std::to_string(i) + ".csv");
        for (const auto& [format, files] :
             {std::pair<std::string, std::vector<std::string>>{"csv", csvFiles},
              {"xlsx", {"sample.xlsx", "sheet.xlsx"}}}) {
            std::vector<std::string> arguments{"-env:UserInstallation=file://" +
                                                   (Dir->Path() / "profile").string(),
                                               "--headless",
                                               "--convert-to",
                                               format,
                                               "--outdir",
                                               (Dir->Path() / "saved").string()};
            for (const std::string& file : files)
                arguments.push_back((Dir->Path() / file).string());
            const TProgramRun run = RunProgram(Soffice, arguments, Dir->Path());
            ASSERT_EQ(run.Failure, "");
            ASSERT_EQ(run.Exit, 0) << run.Err;
        }
    }
    static void TearDownTestSuite() {
        delete Dir;
        Dir = nullptr;
    }

    static TProgramRun Kvw(std::vector<std::string> Arguments) {
        for (std::string& argument : Arguments)
            if (argument.ends_with(".dat") || argument.ends_with(".csv") ||
                argument.ends_with(".xlsx"))
                argument = (Dir->Path() / argument).string();
        TProgramRun run = RunProgram(KVW_PATH, Arguments, Dir->Path());
        EXPECT_EQ(run.Failure, "");
        return run;
    }

    static std::string Original(const char* Name) {
        return Name == std::string("sample.dat")
                   ? ReadBytes(fs::path(KV_EXAMPLES_DIR) / "weapon.dat")
                   : ReadBytes(DataDir() / Name);
    }

    static inline TTempDir* Dir = nullptr;

public:
    static inline std::string Soffice;
};

TEST_F(LibreOffice, XlsxEditedCellIsTheOnlyChange) {
    const TProgramRun run = Kvw({"import", "sample.dat", "saved/sample.xlsx"});
    EXPECT_EQ(run.Exit, 0) << run.Err;
    EXPECT_EQ(run.Err, "kvw: import: 1 field of 1 entry changed\n");
    EXPECT_EQ(ReadBytes(*Dir / "sample.dat"),
              Replaced(Original("sample.dat"), "$ NAILGUN INSTANT_HIT 25.0 ",
                       "$ NAILGUN INSTANT_HIT 26.5 "));
}

TEST_F(LibreOffice, XlsxKeepsFlagsNamesAndHighBytes) {
    // 0110 and 0E10 flags, the name 007, the byte 0xA3 as marker and in a name.
    const TProgramRun run = Kvw({"import", "sheet.dat", "saved/sheet.xlsx"});
    EXPECT_EQ(run.Exit, 0) << run.Err;
    EXPECT_EQ(run.Err, "kvw: import: nothing changed\n");
    EXPECT_EQ(ReadBytes(*Dir / "sheet.dat"), Original("sheet.dat"));
}

// The workbook keeps what it was exported from through LibreOffice's save: imported into
// a later version of that file it is refused and asks for the original, with which its
// (no) changes merge and the later version's own stays.
TEST_F(LibreOffice, XlsxKeepsWhatItWasMadeFrom) {
    const std::string later = Replaced(Original("sheet.dat"), "$ NAILGUN INSTANT_HIT 25.0 30.0 510",
                                       "$ NAILGUN INSTANT_HIT 25.0 31.0 510");
    WriteBytes(*Dir / "sheet_later.dat", later);
    const TProgramRun refused = Kvw({"import", "sheet_later.dat", "saved/sheet.xlsx"});
    EXPECT_EQ(refused.Exit, 2) << refused.Err;
    EXPECT_NE(refused.Err.find("give --base"), std::string::npos) << refused.Err;
    EXPECT_EQ(ReadBytes(*Dir / "sheet_later.dat"), later);
    const TProgramRun merged =
        Kvw({"import", "sheet_later.dat", "saved/sheet.xlsx", "--base", "sheet.dat"});
    EXPECT_EQ(merged.Exit, 0) << merged.Err;
    EXPECT_EQ(ReadBytes(*Dir / "sheet_later.dat"), later);
}

TEST_F(LibreOffice, CsvEditedCellIsTheOnlyChangeAndReformattedNumbersAreKept) {
    const TProgramRun run = Kvw({"import", "sheet_plain.dat", "saved/sheet_plain.csv"});
    EXPECT_EQ(run.Exit, 0) << run.Err;
    EXPECT_NE(run.Err.find("kept"), std::string::npos) << "LibreOffice wrote 25 for 25.0";
    EXPECT_EQ(ReadBytes(*Dir / "sheet_plain.dat"),
              Replaced(Original("sheet_plain.dat"), "$ NAILGUN INSTANT_HIT 25.0 ",
                       "$ NAILGUN INSTANT_HIT 26.5 "));
}

TEST_F(LibreOffice, CsvFlagsReadAsNumbersAreRefusedByCell) {
    // The sample's DETONATOR has the flags 0000, which LibreOffice saves as 0.
    WriteBytes(*Dir / "sample_csv.dat", Original("sample.dat"));
    const TProgramRun run = Kvw({"import", "sample_csv.dat", "saved/sample.csv"});
    EXPECT_EQ(run.Exit, 2);
    EXPECT_NE(run.Err.find("entry \"DETONATOR\", column flags"), std::string::npos) << run.Err;
    EXPECT_EQ(ReadBytes(*Dir / "sample_csv.dat"), Original("sample.dat"));
}
TEST_F(LibreOffice, CsvTextReadAsExponentNumbersIsRefusedByCell) {
    for (std::size_t i = 0; i < kExponentTraps.size(); ++i) {
        SCOPED_TRACE(kExponentTraps[i].Cell);
        const std::string name = "exponent" + std::to_string(i);
        const TProgramRun run = Kvw({"import", name + ".dat", "saved/" + name + ".csv"});
        EXPECT_EQ(run.Exit, 2);
        EXPECT_NE(run.Err.find(kExponentTraps[i].Cell), std::string::npos) << run.Err;
        EXPECT_EQ(ReadBytes(*Dir / (name + ".dat")), ExponentFile(i));
    }
}
} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    LibreOffice::Soffice = FindSoffice();
    if (LibreOffice::Soffice.empty()) {
        std::cout << "skipped: LibreOffice (soffice) is not installed; Debian's "
                     "libreoffice-calc-nogui has it\n";
        return 77;
    }
    return RUN_ALL_TESTS();
}
