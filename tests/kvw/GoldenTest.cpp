// Runs the built kvw over the cases listed in cases.txt, one line each:
//   name | fixture | arguments | exit code | expected stdout | expected file [| stderr]
// The fixture is copied to {in}; {out} is a path in the same scratch folder and {data}
// the fixture folder. Arguments are split at spaces; \xHH stands for a byte. The expected
// stdout is a file under expected/, "-" for none. The expected file is a file under
// expected/ that the command must have written ({out} when the arguments name it, else
// {in}), or "=" when nothing may be written at all. The stderr, where a case gives it, is
// what the run must say there, whole: a file under expected/ after "@", else the text
// itself, its lines apart at "\n" (each ended by a line break). Without it a run that fails
// says one line, and one that succeeds nothing.
#include "KvwTestFiles.h"
#include "RunProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

namespace {
using namespace kvwtest;

struct TGoldenCase {
    std::string Name, Fixture, Arguments, Stdout, File;
    int Exit = 0;
    std::optional<std::string> Stderr;
};

std::string Trimmed(const std::string& Text) {
    const auto first = Text.find_first_not_of(" \t");
    const auto last = Text.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : Text.substr(first, last - first + 1);
}

std::string Unescaped(const std::string& Text) {
    std::string bytes;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        if (Text.compare(i, 2, "\\x") == 0 && i + 3 < Text.size() + 0) {
            bytes += static_cast<char>(std::stoi(Text.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            bytes += Text[i];
        }
    }
    return bytes;
}

// Paths as kvw takes and prints them: UTF-8 on every system.
std::string Utf8(const fs::path& Path) {
    const std::u8string text = Path.u8string();
    return {text.begin(), text.end()};
}

std::string Replaced(std::string Text, const std::string& From, const std::string& To) {
    for (std::size_t at = Text.find(From); at != std::string::npos;
         at = Text.find(From, at + To.size()))
        Text.replace(at, From.size(), To);
    return Text;
}

std::vector<TGoldenCase> ReadCases() {
    std::vector<TGoldenCase> cases;
    std::ifstream in(DataDir() / "cases.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (Trimmed(line).empty() || Trimmed(line).front() == '#')
            continue;
        std::vector<std::string> parts;
        std::stringstream columns(line);
        for (std::string part; std::getline(columns, part, '|');)
            parts.push_back(Trimmed(part));
        if (parts.size() != 6 && parts.size() != 7) {
            ADD_FAILURE() << "cases.txt: not six or seven columns: " << line;
            continue;
        }
        TGoldenCase golden{parts[0],    parts[1], parts[2], parts[4], parts[5], std::stoi(parts[3]),
                           std::nullopt};
        if (parts.size() == 7)
            golden.Stderr = parts[6].starts_with("@")
                                ? ReadBytes(ExpectedDir() / parts[6].substr(1))
                                : Unescaped(Replaced(parts[6], "\\n", "\n")) + "\n";
        cases.push_back(std::move(golden));
    }
    return cases;
}

class GoldenTest : public testing::Test {
public:
    explicit GoldenTest(TGoldenCase Case) : FCase(std::move(Case)) {}

    void TestBody() override {
        TTempDir dir;
        const fs::path in = dir / "in.dat";
        const fs::path out = dir / "out.dat";
        const std::string fixture = ReadBytes(DataDir() / FCase.Fixture);
        WriteBytes(in, fixture);

        std::vector<std::string> arguments;
        std::stringstream words(FCase.Arguments);
        for (std::string word; words >> word;) {
            word = Replaced(word, "{in}", Utf8(in));
            word = Replaced(word, "{out}", Utf8(out));
            word = Replaced(word, "{data}", Utf8(DataDir()));
            arguments.push_back(Unescaped(word));
        }
        for (const std::string& argument : arguments)
            if (!CanPassArgument(argument))
                GTEST_SKIP() << "this system's command line cannot carry the bytes of "
                             << FCase.Arguments << " (not UTF-8)";
        const TProgramRun run = RunProgram(KVW_PATH, arguments, dir.Path());
        const std::string command = "kvw " + FCase.Arguments;
        ASSERT_EQ(run.Failure, "") << command;
        const std::string& err = run.Err;
        EXPECT_EQ(run.Exit, FCase.Exit) << command << "\nstderr: " << err;

        const std::string expectedOut =
            FCase.Stdout == "-" ? std::string() : ReadBytes(ExpectedDir() / FCase.Stdout);
        // Paths in the output stand as the case names them.
        const std::string output =
            Replaced(Replaced(run.Out, Utf8(in), "{in}"), Utf8(out), "{out}");
        EXPECT_EQ(output, expectedOut) << command;

        if (FCase.Stderr) {
            EXPECT_EQ(Replaced(Replaced(err, Utf8(in), "{in}"), Utf8(out), "{out}"),
                      Replaced(*FCase.Stderr, "{data}", Utf8(DataDir())))
                << command;
        } else if (FCase.Exit == 2) {
            EXPECT_EQ(err.rfind("kvw: ", 0), 0u) << err;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        } else if (FCase.Exit == 0) {
            EXPECT_EQ(err, "");
        }

        if (FCase.File == "=") {
            EXPECT_EQ(ReadBytes(in), fixture) << "the input was changed";
            EXPECT_FALSE(fs::exists(out)) << "an output was written";
        } else {
            const bool toOut = FCase.Arguments.find("{out}") != std::string::npos;
            EXPECT_EQ(ReadBytes(toOut ? out : in), ReadBytes(ExpectedDir() / FCase.File));
            if (toOut) {
                EXPECT_EQ(ReadBytes(in), fixture) << "the input was changed";
            }
        }
    }

private:
    TGoldenCase FCase;
};

// Folder names beyond ASCII and beyond any one code page: the paths reach kvw and the core
// as UTF-8, are read from and written to, and are printed back as given.
TEST(KvwPaths, NonAsciiFolders) {
    TTempDir dir;
    const fs::path from = dir.Path() / fs::path(u8"Waffen-\u00e4");
    const fs::path to = dir.Path() / fs::path(u8"\u6b66\u5668");
    ASSERT_TRUE(fs::create_directory(from));
    ASSERT_TRUE(fs::create_directory(to));
    const std::string fixture = ReadBytes(DataDir() / "small.dat");
    WriteBytes(from / "in.dat", fixture);

    TProgramRun run = RunProgram(
        KVW_PATH,
        {"set", Utf8(from / "in.dat"), "KNUCKLES", "target_range=2.0", "-o", Utf8(to / "out.dat")},
        dir.Path());
    ASSERT_EQ(run.Failure, "");
    EXPECT_EQ(run.Exit, 0) << run.Err;
    EXPECT_EQ(ReadBytes(to / "out.dat"), ReadBytes(ExpectedDir() / "set_lf_to_crlf.dat"));
    EXPECT_EQ(ReadBytes(from / "in.dat"), fixture);

    run =
        RunProgram(KVW_PATH, {"get", Utf8(to / "out.dat"), "KNUCKLES", "target_range"}, dir.Path());
    EXPECT_EQ(run.Exit, 0) << run.Err;
    EXPECT_EQ(run.Out, "2.0\n");

    // A missing file is named in the error as it was given.
    const std::string missing = Utf8(to / "missing.dat");
    run = RunProgram(KVW_PATH, {"list", missing}, dir.Path());
    EXPECT_EQ(run.Exit, 2);
    EXPECT_NE(run.Err.find(missing), std::string::npos) << run.Err;
}
// A table back from a spreadsheet with 25 for 25.0 and the like: the file keeps its bytes
// and stderr says, in one line, how many values were kept.
TEST(KvwSpreadsheet, ImportSaysHowManyValuesItKept) {
    TTempDir dir;
    const fs::path in = dir / "in.dat";
    const std::string fixture = ReadBytes(DataDir() / "sheet.dat");
    WriteBytes(in, fixture);
    const TProgramRun run = RunProgram(
        KVW_PATH, {"import", Utf8(in), Utf8(DataDir() / "sheet_numbers.csv")}, dir.Path());
    ASSERT_EQ(run.Failure, "");
    EXPECT_EQ(run.Exit, 0) << run.Err;
    EXPECT_EQ(ReadBytes(in), fixture);
    // 25, 30, 0.1 and 1 in place of 25.0, 30.0, 0.10 and 1.0; the table has NAILGUN's row
    // alone; then what changed: nothing.
    const std::size_t kept = run.Err.find("\n");
    EXPECT_NE(run.Err.substr(0, kept).find(" 4 "), std::string::npos) << run.Err;
    EXPECT_EQ(run.Err.substr(kept + 1),
              "kvw: 4 entries have no row in the table and are left as they are: KNUCKLES, "
              "007, CUCHILLO\xC2\xA3, % NAILGUN\nkvw: import: nothing changed\n");
}
} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    for (const TGoldenCase& golden : ReadCases())
        testing::RegisterTest("KvwGolden", golden.Name.c_str(), nullptr, nullptr, __FILE__,
                              __LINE__,
                              [golden]() -> testing::Test* { return new GoldenTest(golden); });
    return RUN_ALL_TESTS();
}
