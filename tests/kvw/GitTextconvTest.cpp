// The README's git recipe run with the real git: weapon.dat committed in a scratch
// repository, changed, and shown by git diff through kvw export --textconv.
#include "GitProgram.h"
#include "KvwTestFiles.h"
#include "RunProgram.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {
using namespace kvwtest;

#ifndef _WIN32
// The hunks of a diff: "@@ -a +b @@" without the context text git adds, and the lines.
std::string Hunks(const std::string& Diff) {
    std::stringstream lines(Diff);
    std::string hunks;
    bool inHunk = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("@@ ", 0) == 0) {
            inHunk = true;
            line = line.substr(0, line.find(" @@", 3) + 3);
        }
        if (inHunk)
            hunks += line + "\n";
    }
    return hunks;
}

#endif

TEST(KvwGitTextconv, GitDiffShowsEveryChangedLineAndNothingElse) {
#ifdef _WIN32
    GTEST_SKIP() << "git runs with the Linux build";
#else
    const fs::path git = FindGit();
    ASSERT_FALSE(git.empty()) << "git is not installed";
    TTempDir scratch;
    const fs::path repo = scratch / "repo";
    fs::create_directory(repo);
    // Built piece by piece: GCC 12 takes "'" + a string for an overlapping copy (bug 105651).
    std::string textconv(1, '\'');
    textconv += KVW_PATH;
    textconv += "' export --textconv";
    const auto runGit = [&](std::vector<std::string> Arguments) {
        Arguments.insert(Arguments.begin(), {"-C", Utf8(repo)});
        TProgramRun run = RunProgram(git.string(), Arguments, scratch.Path());
        EXPECT_EQ(run.Failure, "");
        return run;
    };
    for (const std::vector<std::string>& step : std::vector<std::vector<std::string>>{
             {"init", "-q"},
             {"config", "user.name", "Test"},
             {"config", "user.email", "test@example.invalid"},
             {"config", "commit.gpgsign", "false"},
             {"config", "core.autocrlf", "false"},
             // The README's recipe, with the path of the kvw under test.
             {"config", "diff.weapon.textconv", textconv},
         })
        ASSERT_EQ(runGit(step).Exit, 0) << step.front();
    WriteBytes(repo / ".gitattributes", "*.dat diff=weapon\n");
    WriteBytes(repo / "weapon.dat", ReadBytes(DataDir() / "traps.dat"));
    ASSERT_EQ(runGit({"add", "."}).Exit, 0);
    ASSERT_EQ(runGit({"commit", "-q", "-m", "weapons"}).Exit, 0);

    // A comment inserted at the top, an entry respaced, a comment inside a run changed,
    // a field changed and the line after the end marker changed.
    WriteBytes(repo / "weapon.dat", ReadBytes(DataDir() / "traps_git.dat"));
    const TProgramRun diff = runGit({"diff", "--no-color", "--no-ext-diff", "-U0"});
    ASSERT_EQ(diff.Exit, 0) << diff.Err;
    EXPECT_EQ(diff.Err, "");
    EXPECT_EQ(Hunks(diff.Out), ReadBytes(ExpectedDir() / "git_diff_traps.out")) << diff.Out;
    EXPECT_EQ(diff.Out.find('\r'), std::string::npos) << "git would mark CR as whitespace";

#endif
}
} // namespace
