// The README's merge driver run with the real git: weapon.dat changed on two branches of a
// scratch repository and brought together by git merge, rebase and cherry-pick through
// kvw merge-file.
#include "GitProgram.h"
#include "KvwTestFiles.h"
#include "RunProgram.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {
using namespace kvwtest;

#ifndef _WIN32
// A weapon line: clip is field 10, damage field 11, accuracy field 17.
std::string Gun(const std::string& Name, const std::string& Clip = "12",
                const std::string& Damage = "20", const std::string& Accuracy = "1.0") {
    return "$ " + Name + " INSTANT_HIT 30.0 35.0 303 -1 4 8 " + Clip + " " + Damage +
           " 0.4 0.5 0.6 1 50 " + Accuracy + " 1.0 11 21 16 31 41 36 500 3E21";
}

// The repository's own line breaks: LF.
std::string File(const std::string& Rifle) {
    return "# Weapons of the team\n" + Rifle + "\n" + Gun("PISTOL") + "\n" +
           "% RIFLE 0.5 0.2 0.3 0.4 5 6 7 8\nENDWEAPONDATA\n";
}

std::vector<std::string> LinesOf(const std::string& Text) {
    std::vector<std::string> lines;
    std::stringstream in(Text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class KvwGitMergeDriver : public testing::Test {
protected:
    void SetUp() override {
        FGit = FindGit();
        ASSERT_FALSE(FGit.empty()) << "git is not installed";
        FRepo = FScratch / "repo";
        fs::create_directory(FRepo);
        // Built piece by piece: GCC 12 takes "'" + a string for an overlapping copy (bug 105651).
        std::string driver(1, '\'');
        driver += KVW_PATH;
        driver += "' merge-file -L ours -L base -L theirs --marker-size %L %A %O %B";
        for (const std::vector<std::string>& step : std::vector<std::vector<std::string>>{
                 {"init", "-q", "--initial-branch=main"},
                 {"config", "user.name", "Test"},
                 {"config", "user.email", "test@example.invalid"},
                 {"config", "commit.gpgsign", "false"},
                 {"config", "core.autocrlf", "false"},
                 // The README's recipe, with the path of the kvw under test.
                 {"config", "merge.kvw.name", "weapon files, field by field"},
                 {"config", "merge.kvw.driver", driver},
             })
            ASSERT_EQ(Git(step).Exit, 0) << step.front();
        WriteBytes(FRepo / ".gitattributes", "*.dat merge=kvw\n");
        Commit(File(Gun("RIFLE")), "weapons");
    }

    TProgramRun Git(std::vector<std::string> Arguments) {
        Arguments.insert(Arguments.begin(), {"-C", Utf8(FRepo)});
        TProgramRun run = RunProgram(FGit.string(), Arguments, FScratch.Path());
        EXPECT_EQ(run.Failure, "");
        return run;
    }

    void Commit(const std::string& Text, const std::string& Message) {
        WriteBytes(FRepo / "weapon.dat", Text);
        ASSERT_EQ(Git({"add", "."}).Exit, 0);
        const TProgramRun commit = Git({"commit", "-q", "-m", Message});
        ASSERT_EQ(commit.Exit, 0) << commit.Err;
    }

    // main changes the RIFLE's accuracy, the branch topic its damage.
    void TwoBranches() {
        ASSERT_EQ(Git({"checkout", "-q", "-b", "topic"}).Exit, 0);
        Commit(File(Gun("RIFLE", "12", "25")), "more damage");
        ASSERT_EQ(Git({"checkout", "-q", "main"}).Exit, 0);
        Commit(File(Gun("RIFLE", "12", "20", "1.5")), "better aim");
    }

    std::string Worktree() { return ReadBytes(FRepo / "weapon.dat"); }

    fs::path FGit;
    TTempDir FScratch;
    fs::path FRepo;
};

TEST_F(KvwGitMergeDriver, TwoFieldsOfOneLineChangedOnTwoBranchesMergeClean) {
    TwoBranches();
    const TProgramRun merge = Git({"merge", "-q", "--no-edit", "topic"});
    EXPECT_EQ(merge.Exit, 0) << merge.Out << merge.Err;
    // Both changes, and every other byte as the repository has it: LF breaks stay LF.
    EXPECT_EQ(Worktree(), File(Gun("RIFLE", "12", "25", "1.5")));
    EXPECT_EQ(Git({"status", "--porcelain"}).Out, "");
    EXPECT_EQ(Git({"show", "HEAD:weapon.dat"}).Out, File(Gun("RIFLE", "12", "25", "1.5")));

    // git's own merge of lines cannot: the one line changed on both sides conflicts.
    WriteBytes(FScratch / "base.dat", File(Gun("RIFLE")));
    WriteBytes(FScratch / "ours.dat", File(Gun("RIFLE", "12", "20", "1.5")));
    WriteBytes(FScratch / "theirs.dat", File(Gun("RIFLE", "12", "25")));
    EXPECT_EQ(Git({"merge-file", "-p", Utf8(FScratch / "ours.dat"), Utf8(FScratch / "base.dat"),
                   Utf8(FScratch / "theirs.dat")})
                  .Exit,
              1);
}

TEST_F(KvwGitMergeDriver, RebaseAndCherryPickCarryAFieldOntoALineChangedElsewhere) {
    TwoBranches();
    ASSERT_EQ(Git({"checkout", "-q", "topic"}).Exit, 0);
    const TProgramRun rebase = Git({"rebase", "-q", "main"});
    EXPECT_EQ(rebase.Exit, 0) << rebase.Out << rebase.Err;
    EXPECT_EQ(Worktree(), File(Gun("RIFLE", "12", "25", "1.5")));

    ASSERT_EQ(Git({"checkout", "-q", "-b", "picked", "main~1"}).Exit, 0);
    Commit(File(Gun("RIFLE", "16")), "a bigger clip");
    const TProgramRun pick = Git({"cherry-pick", "main"});
    EXPECT_EQ(pick.Exit, 0) << pick.Out << pick.Err;
    EXPECT_EQ(Worktree(), File(Gun("RIFLE", "16", "20", "1.5")));
    EXPECT_EQ(Git({"status", "--porcelain"}).Out, "");
}

TEST_F(KvwGitMergeDriver, OneFieldChangedTwoWaysIsMarkedOnItsLineAndTheUserSettlesIt) {
    ASSERT_EQ(Git({"checkout", "-q", "-b", "topic"}).Exit, 0);
    Commit(File(Gun("RIFLE", "16", "30")), "more damage, a bigger clip");
    ASSERT_EQ(Git({"checkout", "-q", "main"}).Exit, 0);
    Commit(File(Gun("RIFLE", "12", "25", "1.5")), "some damage, better aim");
    const TProgramRun merge = Git({"merge", "--no-edit", "topic"});
    EXPECT_NE(merge.Exit, 0);
    EXPECT_NE(merge.Out.find("CONFLICT"), std::string::npos) << merge.Out << merge.Err;

    // One line a side, each with the other side's field that merged; the base line between.
    const std::vector<std::string> lines = LinesOf(Worktree());
    ASSERT_EQ(lines.size(), 11u) << Worktree();
    EXPECT_EQ(lines[0], "# Weapons of the team");
    EXPECT_EQ(lines[1], "<<<<<<< ours");
    EXPECT_EQ(lines[2], Gun("RIFLE", "16", "25", "1.5"));
    EXPECT_EQ(lines[3], "||||||| base");
    EXPECT_EQ(lines[4], Gun("RIFLE"));
    EXPECT_EQ(lines[5], "=======");
    EXPECT_EQ(lines[6], Gun("RIFLE", "16", "30", "1.5"));
    EXPECT_EQ(lines[7], ">>>>>>> theirs");
    EXPECT_EQ(lines[8], Gun("PISTOL"));
    EXPECT_EQ(Worktree().find('\r'), std::string::npos);

    // The user keeps one side's line, changes the damage there, and commits the merge.
    const std::string settled = File(Gun("RIFLE", "16", "28", "1.5"));
    WriteBytes(FRepo / "weapon.dat", settled);
    ASSERT_EQ(Git({"add", "weapon.dat"}).Exit, 0);
    const TProgramRun commit = Git({"commit", "-q", "--no-edit"});
    EXPECT_EQ(commit.Exit, 0) << commit.Err;
    EXPECT_EQ(Git({"show", "HEAD:weapon.dat"}).Out, settled);
    EXPECT_EQ(Git({"rev-list", "--count", "--merges", "HEAD"}).Out, "1\n");
}
#endif
} // namespace
