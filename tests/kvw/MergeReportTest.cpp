// kvw merge --report: the JSON a mod manager reads, run in-process over hand-written mods.
#include "Kvw.h"
#include "KvwTestFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace {
using namespace kvwtest;
using nlohmann::json;

// Copies the UTF-8 bytes of the path into a plain string. The tests pass this spelling as an
// argument and compare it with the report's file names, so both sides must come from here to match
// exactly.
std::string Path(const char* Name) {
    const std::u8string text = (DataDir() / Name).u8string();
    return {text.begin(), text.end()};
}

struct TReport {
    int Exit = -1;
    json Report;
    std::string Err;
};

// Runs the merge through RunKvw with the merged file sent to a scratch folder and the report to
// stdout ("-"). The two inserts at the front go in reverse, so "kvw" ends up first and "merge"
// second, as on a real command line.
TReport MergeWithReport(std::vector<std::string> Arguments) {
    TTempDir dir;
    const std::u8string out = (dir / "out.dat").u8string();
    Arguments.insert(Arguments.begin(), "merge");
    Arguments.insert(Arguments.begin(), "kvw");
    Arguments.insert(Arguments.end(), {"-o", std::string(out.begin(), out.end()), "--report", "-"});
    // The pointers refer into the strings of Arguments, so they are collected after the last
    // insert; a later one could move the strings and leave them dangling.
    std::vector<char*> argv;
    for (std::string& word : Arguments)
        argv.push_back(word.data());
    std::ostringstream stdoutText, err;
    TReport report;
    report.Exit = RunKvw(static_cast<int>(argv.size()), argv.data(), stdoutText, err);
    report.Err = err.str();
    // parse throws unless stdout holds exactly one JSON document, so a stray message there fails
    // the test too.
    report.Report = json::parse(stdoutText.str());
    return report;
}

TEST(KvwMergeReport, TellsEachModsChangesAndEveryConflictWithEachModsValue) {
    const TReport run = MergeWithReport(
        {Path("merge_base.dat"), Path("merge_mod_damage.dat"), Path("merge_mod_damage30.dat")});
    EXPECT_EQ(run.Exit, 1) << run.Err;
    const json& report = run.Report;
    EXPECT_EQ(report["base"], Path("merge_base.dat"));
    EXPECT_EQ(report["prefer"], "none");
    EXPECT_EQ(report["merged"], false);
    // The size is asserted before indexing because operator[] on a const json array does not check
    // its range.
    ASSERT_EQ(report["mods"].size(), 2u);
    const json& first = report["mods"][0];
    EXPECT_EQ(first["file"], Path("merge_mod_damage.dat"));
    ASSERT_EQ(first["changed"].size(), 1u);
    EXPECT_EQ(first["changed"][0]["entry"],
              json({{"list", "weapon"}, {"name", "RIFLE"}, {"nth", 1}}));
    // Field values are JSON strings, "20" and not 20; a number would compare unequal.
    EXPECT_EQ(first["changed"][0]["fields"],
              json::parse(R"([{"field": "damage", "base": "20", "value": "25"}])"));
    EXPECT_TRUE(first["added"].empty());
    const json& second = report["mods"][1];
    ASSERT_EQ(second["added"].size(), 1u);
    EXPECT_EQ(second["added"][0]["line"], 4);
    // rfind from position 0 can match only at the start, so this checks the prefix and leaves the
    // rest of the line open.
    EXPECT_EQ(second["added"][0]["text"].get<std::string>().rfind("$ BOW ", 0), 0u);

    ASSERT_EQ(report["conflicts"].size(), 1u);
    const json& conflict = report["conflicts"][0];
    EXPECT_EQ(conflict["kind"], "field");
    EXPECT_EQ(conflict["entry"]["name"], "RIFLE");
    EXPECT_EQ(conflict["field"], "damage");
    EXPECT_EQ(conflict["base_line"], 2);
    EXPECT_EQ(conflict["base"], "20");
    // Arrays compare in order, so the mods must appear in the order of the arguments.
    const json values = json::array({json{{"file", Path("merge_mod_damage.dat")},
                                          {"value", "25"},
                                          {"line", 2},
                                          {"removed", false}},
                                     json{{"file", Path("merge_mod_damage30.dat")},
                                          {"value", "30"},
                                          {"line", 2},
                                          {"removed", false}}});
    EXPECT_EQ(conflict["values"], values);
    EXPECT_TRUE(conflict["taken"].is_null());
}

TEST(KvwMergeReport, NamesTheModAPreferenceTookAndAnEntryARemovalMet) {
    // The same three files as above, now with a preference: the exit code drops from 1 to 0, yet
    // the conflict is still listed.
    const TReport later = MergeWithReport({Path("merge_base.dat"), Path("merge_mod_damage.dat"),
                                           Path("merge_mod_damage30.dat"), "--prefer", "later"});
    EXPECT_EQ(later.Exit, 0) << later.Err;
    EXPECT_EQ(later.Report["merged"], true);
    ASSERT_EQ(later.Report["conflicts"].size(), 1u);
    EXPECT_EQ(later.Report["conflicts"][0]["taken"], Path("merge_mod_damage30.dat"));

    // The removing mod is given first, so values[0] is the removal, with no line to point to, and
    // values[1] the change.
    const TReport removed = MergeWithReport(
        {Path("merge_base.dat"), Path("merge_mod_no_pistol.dat"), Path("merge_mod_pistol.dat")});
    ASSERT_EQ(removed.Report["conflicts"].size(), 1u);
    const json& conflict = removed.Report["conflicts"][0];
    EXPECT_EQ(conflict["kind"], "changed and removed");
    EXPECT_EQ(conflict["entry"]["name"], "PISTOL");
    EXPECT_TRUE(conflict["field"].is_null());
    EXPECT_EQ(conflict["values"][0]["removed"], true);
    EXPECT_TRUE(conflict["values"][0]["line"].is_null());
    EXPECT_EQ(conflict["values"][1]["removed"], false);
    EXPECT_EQ(conflict["values"][1]["line"], 3);
}
} // namespace
