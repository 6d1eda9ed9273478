// Runs the built kvw over the cases listed in cases.txt, one line each:
//   name | fixture | arguments | exit code | expected stdout | expected file
// The fixture is copied to {in}; {out} is a path in the same scratch folder and {data}
// the fixture folder. Arguments are split at spaces; \xHH stands for a byte. The expected
// stdout is a file under expected/, "-" for none. The expected file is a file under
// expected/ that the command must have written ({out} when the arguments name it, else
// {in}), or "=" when nothing may be written at all.
#include "KvwTestFiles.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {
using namespace kvwtest;

struct TGoldenCase {
    std::string Name, Fixture, Arguments, Stdout, File;
    int Exit = 0;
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

std::string ShellQuoted(const std::string& Text) {
    std::string quoted = "'";
    for (const char c : Text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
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
        if (parts.size() != 6) {
            ADD_FAILURE() << "cases.txt: not six columns: " << line;
            continue;
        }
        cases.push_back({parts[0], parts[1], parts[2], parts[4], parts[5], std::stoi(parts[3])});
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

        std::string command = ShellQuoted(KVW_PATH);
        std::stringstream words(FCase.Arguments);
        for (std::string word; words >> word;) {
            word = Replaced(word, "{in}", in.string());
            word = Replaced(word, "{out}", out.string());
            word = Replaced(word, "{data}", DataDir().string());
            command += " " + ShellQuoted(Unescaped(word));
        }
        command += " >" + ShellQuoted((dir / "stdout").string()) + " 2>" +
                   ShellQuoted((dir / "stderr").string());
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << command;
        const std::string err = ReadBytes(dir / "stderr");
        EXPECT_EQ(WEXITSTATUS(status), FCase.Exit) << command << "\nstderr: " << err;

        const std::string expectedOut =
            FCase.Stdout == "-" ? std::string() : ReadBytes(ExpectedDir() / FCase.Stdout);
        // Paths in the output stand as the case names them.
        const std::string output = Replaced(
            Replaced(ReadBytes(dir / "stdout"), in.string(), "{in}"), out.string(), "{out}");
        EXPECT_EQ(output, expectedOut) << command;

        if (FCase.Exit == 2) {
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
} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    for (const TGoldenCase& golden : ReadCases())
        testing::RegisterTest("KvwGolden", golden.Name.c_str(), nullptr, nullptr, __FILE__,
                              __LINE__,
                              [golden]() -> testing::Test* { return new GoldenTest(golden); });
    return RUN_ALL_TESTS();
}
