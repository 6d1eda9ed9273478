/*
 * Loads the whole document, runs the line checks over it and prints each finding with its path and
 * line, leaving an exit code that tells a script whether there were any.
 */
#include "Document.h"
#include "LineCheck.h"

namespace {
void Check(TRun& Run, const std::string& Path) {
    const LineList lines = LoadDocument(Path);
    std::string text;
    const std::vector<TFinding> findings = CheckLines(lines);
    for (const TFinding& finding : findings)
        text += Path + ":" + std::to_string(finding.Line + 1) + ": " + finding.Message + "\n";
    Run.Out << text;
    Run.Exit = findings.empty() ? 0 : 1;
}
} // namespace

void AddCheckCommand(CLI::App& App, TRun& Run) {
    auto file = std::make_shared<std::string>();
    CLI::App* check =
        App.add_subcommand("check", "Findings as FILE:LINE: message; exit 1 when there are any");
    check->add_option("FILE", *file, "weapon file")->required();
    check->callback([&Run, file] { Check(Run, *file); });
}
