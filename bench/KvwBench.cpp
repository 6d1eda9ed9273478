// kvw list and kvw export (CSV and JSON) over generated weapon files of 1,000 to 1,000,000
// lines, timed side by side with awk over the same file: '{print $2}' for list, every field
// printed for export. Each command runs in turn, the best of several runs counts. Prints the
// ratios to awk, each command's peak memory (from wait4) against the file's size, and each
// command's growth per line from the smallest file to the largest. Then kvw get beside grep -m1
// and kvw diff beside GNU diff at 1,000,000 lines (an update's few changed lines, and one field
// in a hundred changed), with each one's peak memory (alone with --get-and-diff). Then kvw
// import of an unchanged CSV and JSON table with its peak memory against the file's (alone
// with --import). Last, three versions merged beside GNU diff3 -m (alone with --merge).
#include "SmokeRun.h"
#include "WeaponFileMaker.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
struct TCommand {
    const char* Name;
    std::vector<std::string> Arguments; // the program first; {file} stands for the file
};

struct TRunCost {
    double Seconds = 1e9;
    long PeakKiB = 0;
};

// Runs the command with stdout to /dev/null: its time and its peak resident memory. An exit
// code above MaxExit fails the bench (diff's 1 says the files differ).
TRunCost Run(const std::vector<std::string>& Arguments, int MaxExit = 0) {
    std::vector<char*> argv;
    for (const std::string& argument : Arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    // fork, not posix_spawn: a child that shares our memory until exec would report our
    // peak as its own.
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    if (child < 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    TRunCost cost;
    cost.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cost.PeakKiB = usage.ru_maxrss;
    if (!WIFEXITED(status) || WEXITSTATUS(status) > MaxExit) {
        std::fprintf(stderr, "failed: %s\n", Arguments.front().c_str());
        std::exit(1);
    }
    return cost;
}

// The best time of Runs runs of each command, taken in turn; the largest peak.
std::vector<TRunCost> Best(const std::vector<std::vector<std::string>>& Commands, int Runs,
                           int MaxExit = 0) {
    std::vector<TRunCost> best(Commands.size());
    for (int run = 0; run < Runs; ++run)
        for (std::size_t c = 0; c < Commands.size(); ++c) {
            const TRunCost cost = Run(Commands[c], MaxExit);
            best[c].Seconds = std::min(best[c].Seconds, cost.Seconds);
            best[c].PeakKiB = std::max(best[c].PeakKiB, cost.PeakKiB);
        }
    return best;
}

// The file's next version as a game update makes it: some lines changed, some inserted,
// some removed, spread over the whole file.
void WriteNextVersion(const std::filesystem::path& From, const std::filesystem::path& To) {
    std::ifstream in(From, std::ios::binary);
    std::ofstream out(To, std::ios::binary | std::ios::trunc);
    std::string line;
    for (long number = 0; std::getline(in, line); ++number) {
        if (number % 20011 == 7)
            continue;
        if (number % 30011 == 5)
            out << "# inserted by the update\r\n";
        if (number % 10007 == 3 && line.size() > 1)
            line.insert(line.size() - 1, " 7");
        out << line << '\n';
    }
}

// The file with one field in Every of its entries' fields changed, as a balance pass over
// the weapons would change them: the last field of a line gets another digit. Two passes of
// another Start (fields counted before the first line) and Digit change other lines, and
// other fields of the same lines.
void WriteChangedFields(const std::filesystem::path& From, const std::filesystem::path& To,
                        long Every, long Start = 0, char Digit = '7') {
    std::ifstream in(From, std::ios::binary);
    std::ofstream out(To, std::ios::binary | std::ios::trunc);
    std::string line;
    long fields = Start;
    while (std::getline(in, line)) {
        const bool entry = !line.empty() && line.find_first_of("#%") == std::string::npos;
        if (entry)
            fields += std::count(line.begin(), line.end(), ' ') + 1;
        if (entry && fields >= Every && line.size() > 1) {
            fields -= Every;
            // The last field for Digit '7', the one before it for any other.
            const std::size_t at = Digit == '7' ? line.size() - 1 : line.rfind(' ');
            line.insert(line.begin() + static_cast<std::ptrdiff_t>(at), Digit);
        }
        out << line << '\n';
    }
}

double MegaBytes(const std::filesystem::path& Path) {
    return static_cast<double>(std::filesystem::file_size(Path)) / (1024.0 * 1024.0);
}

// kvw get of the middle entry beside grep -m1 finding its line, kvw diff beside GNU diff.
void BenchGetAndDiff(const TScratchFolder& Folder, int Lines, int Runs) {
    const std::filesystem::path file = Folder.Path() / "weapon.dat";
    const std::filesystem::path next = Folder.Path() / "next.dat";
    const std::filesystem::path tuned = Folder.Path() / "tuned.dat";
    WriteWeaponFile(file, Lines);
    WriteNextVersion(file, next);
    WriteChangedFields(file, tuned, 100);
    // The generator's blocks of eight lines name their records STEM_BLOCK.
    static const char* const kStems[] = {"HOOKSPEAR", "RIVETGUN",    "SANDTHROWER", "FLAREBOW",
                                         "COILRIFLE", "BRICKHAMMER", "PELLETCANNON"};
    const int block = Lines / 2 / 8;
    const std::string name = std::string(kStems[block % 7]) + "_" + std::to_string(block);
    const std::vector<TRunCost> get = Best({{"grep", "-m1", " " + name + " ", file.string()},
                                            {KVW_PATH, "get", file.string(), name, "damage"}},
                                           Runs);
    const std::vector<TRunCost> diff = Best(
        {{"diff", file.string(), next.string()}, {KVW_PATH, "diff", file.string(), next.string()}},
        Runs, 1);
    const std::vector<TRunCost> tunedDiff =
        Best({{"diff", file.string(), tuned.string()},
              {KVW_PATH, "diff", file.string(), tuned.string()}},
             Runs, 1);
    const double one = MegaBytes(file);
    const double both = one + MegaBytes(next);
    const double bothTuned = one + MegaBytes(tuned);
    std::printf("\nat %d lines (%.0f MB), best of %d; goals: get within 1.5x grep -m1, diff within "
                "1.5x GNU diff, peak memory within 2x the input files\n",
                Lines, one, Runs);
    std::printf("%-16s %10s %10s %8s %12s %12s %12s\n", "", "tool ms", "kvw ms", "ratio",
                "kvw peak MB", "inputs MB", "peak/inputs");
    const auto row = [](const char* Name, const std::vector<TRunCost>& Costs, double Inputs) {
        const double peak = Costs[1].PeakKiB / 1024.0;
        std::printf("%-16s %10.1f %10.1f %8.2f %12.1f %12.1f %12.2f\n", Name,
                    Costs[0].Seconds * 1e3, Costs[1].Seconds * 1e3,
                    Costs[1].Seconds / Costs[0].Seconds, peak, Inputs, peak / Inputs);
    };
    row("get / grep -m1", get, one);
    row("diff / diff", diff, both);
    // One field in a hundred changed.
    row("diff 1% / diff", tunedDiff, bothTuned);

    // The patches of both, and each carried onto the file: peak memory against the inputs,
    // the patch's size beside.
    const std::filesystem::path update = Folder.Path() / "update.json";
    const std::filesystem::path tunedPatch = Folder.Path() / "tuned.json";
    const std::filesystem::path patched = Folder.Path() / "patched.dat";
    const std::vector<TRunCost> json = Best(
        {{KVW_PATH, "diff", "--json", file.string(), tuned.string(), "-o", tunedPatch.string()},
         {KVW_PATH, "diff", "--json", file.string(), next.string(), "-o", update.string()}},
        Runs, 1);
    const std::vector<TRunCost> patch =
        Best({{KVW_PATH, "patch", file.string(), update.string(), "-o", patched.string()},
              {KVW_PATH, "patch", file.string(), tunedPatch.string(), "-o", patched.string()}},
             Runs);
    std::printf("\n%-22s %10s %12s %12s %12s\n", "", "kvw ms", "kvw peak MB", "inputs MB",
                "peak/inputs");
    const auto peak = [](const char* Name, const TRunCost& Cost, double Inputs) {
        std::printf("%-22s %10.1f %12.1f %12.1f %12.2f\n", Name, Cost.Seconds * 1e3,
                    Cost.PeakKiB / 1024.0, Inputs, Cost.PeakKiB / 1024.0 / Inputs);
    };
    peak("diff --json 1%", json[0], bothTuned);
    peak("diff --json update", json[1], both);
    // The goal is twice the file; the patch itself counts beside it.
    peak("patch update / file", patch[0], one);
    peak("patch 1% / file", patch[1], one);
    std::printf("(patches: update %.1f MB, 1%% %.1f MB)\n", MegaBytes(update),
                MegaBytes(tunedPatch));
}

// Three versions merged, each side with one field in a hundred changed (other fields of
// other lines, and of some of the same lines): the core's merge beside GNU diff3 -m, with
// each one's peak memory against the three files. Goals: 1.5x diff3's time, twice the
// inputs.
void BenchMerge(const TScratchFolder& Folder, int Lines, int Runs) {
    const std::filesystem::path base = Folder.Path() / "base.dat";
    const std::filesystem::path mine = Folder.Path() / "mine.dat";
    const std::filesystem::path theirs = Folder.Path() / "theirs.dat";
    const std::filesystem::path merged = Folder.Path() / "merged.dat";
    WriteWeaponFile(base, Lines);
    WriteChangedFields(base, mine, 100);
    WriteChangedFields(base, theirs, 100, 50, '3');
    const std::vector<TRunCost> costs =
        Best({{"diff3", "-m", mine.string(), base.string(), theirs.string()},
              {MERGE_FILES_PATH, base.string(), mine.string(), theirs.string(), merged.string()}},
             Runs, 1);
    const double inputs = MegaBytes(base) + MegaBytes(mine) + MegaBytes(theirs);
    std::printf("\nmerge of three files of %d lines (%.0f MB), each side one field in a hundred "
                "changed, best of %d; goals: within 1.5x GNU diff3 -m, peak within 2x the inputs\n",
                Lines, inputs, Runs);
    std::printf("%-18s %10s %10s %8s %12s %12s\n", "", "diff3 ms", "merge ms", "ratio",
                "merge peak MB", "peak/inputs");
    std::printf("%-18s %10.1f %10.1f %8.2f %12.1f %12.2f\n", "merge / diff3 -m",
                costs[0].Seconds * 1e3, costs[1].Seconds * 1e3, costs[1].Seconds / costs[0].Seconds,
                costs[1].PeakKiB / 1024.0, costs[1].PeakKiB / 1024.0 / inputs);
}

// kvw import of an unchanged table (CSV, JSON) beside kvw export writing it: the peak memory
// of each against the weapon file's size, measured in one run. The goal for import is twice
// the file, as for export.
void BenchImport(const TScratchFolder& Folder, int Lines, int Runs) {
    const std::filesystem::path file = Folder.Path() / "import.dat";
    const std::filesystem::path csv = Folder.Path() / "import.csv";
    const std::filesystem::path json = Folder.Path() / "import.json";
    WriteWeaponFile(file, Lines);
    Run({KVW_PATH, "export", file.string(), "-o", csv.string()});
    Run({KVW_PATH, "export", file.string(), "--format", "json", "-o", json.string()});
    const std::vector<TRunCost> costs = Best({{KVW_PATH, "export", file.string()},
                                              {KVW_PATH, "import", file.string(), csv.string()},
                                              {KVW_PATH, "import", file.string(), json.string()}},
                                             Runs);
    const double fileMiB = MegaBytes(file);
    std::printf("\nimport of an unchanged table at %d lines (file %.1f MiB, CSV %.1f MiB, JSON "
                "%.1f MiB), best of %d; the goal is a peak within 2x the file:\n",
                Lines, fileMiB, MegaBytes(csv), MegaBytes(json), Runs);
    const char* const names[] = {"export csv", "import csv", "import json"};
    for (std::size_t c = 0; c < costs.size(); ++c)
        std::printf("  %-12s %10.1f ms %8.1f MiB  %.2f x the file\n", names[c],
                    costs[c].Seconds * 1e3, costs[c].PeakKiB / 1024.0,
                    costs[c].PeakKiB / 1024.0 / fileMiB);
}
} // namespace

int main(int argc, char** argv) {
    const std::string allFields =
        "{for(i=1;i<=NF;i++) printf \"%s%s\", $i, (i<NF ? \",\" : \"\\n\")}";
    const std::vector<TCommand> commands{
        {"awk $2", {"awk", "{print $2}", "{file}"}},
        {"kvw list", {KVW_PATH, "list", "{file}"}},
        {"awk all", {"awk", allFields, "{file}"}},
        {"export csv", {KVW_PATH, "export", "{file}"}},
        {"export json", {KVW_PATH, "export", "--format", "json", "{file}"}},
    };
    const auto arguments = [&commands](std::size_t Command, const std::string& File) {
        std::vector<std::string> arguments = commands[Command].Arguments;
        std::replace(arguments.begin(), arguments.end(), std::string("{file}"), File);
        return arguments;
    };
    if (TakeSmokeFlag(argc, argv)) {
        // Each command once over a small file: Run ends the run when one fails.
        TScratchFolder folder;
        const std::string file = (folder.Path() / "weapon.dat").string();
        WriteWeaponFile(file, 1000);
        for (std::size_t c = 0; c < commands.size(); ++c)
            std::printf("%-12s %.2f ms\n", commands[c].Name, Run(arguments(c, file)).Seconds * 1e3);
        BenchGetAndDiff(folder, 1000, 1);
        BenchImport(folder, 1000, 1);
        BenchMerge(folder, 1000, 1);
        return 0;
    }
    if (argc >= 2 && std::string_view(argv[1]) == "--merge") {
        // Only the merge, at full size.
        TScratchFolder folder;
        BenchMerge(folder, 1000000, 3);
        return 0;
    }
    if (argc >= 2 && std::string_view(argv[1]) == "--import") {
        // Only the import measures, at full size.
        TScratchFolder folder;
        BenchImport(folder, 1000000, 3);
        return 0;
    }
    if (argc >= 2 && std::string_view(argv[1]) == "--get-and-diff") {
        // Only the last part, at full size.
        TScratchFolder folder;
        BenchGetAndDiff(folder, 1000000, 3);
        return 0;
    }
    const std::vector<int> sizes{1000, 10000, 100000, 1000000};
    TScratchFolder folder;
    const std::string file = (folder.Path() / "weapon.dat").string();
    std::map<int, std::vector<TRunCost>> best;
    std::printf("%9s", "lines");
    for (const TCommand& command : commands)
        std::printf(" %12s", (std::string(command.Name) + " ms").c_str());
    std::printf(" %9s %9s %9s\n", "list/awk", "csv/awk", "json/awk");
    for (const int lines : sizes) {
        WriteWeaponFile(file, lines);
        std::vector<TRunCost> costs(commands.size());
        const int runs = lines >= 1000000 ? 3 : 7;
        for (int run = 0; run < runs; ++run)
            for (std::size_t c = 0; c < commands.size(); ++c) {
                const TRunCost cost = Run(arguments(c, file));
                costs[c].Seconds = std::min(costs[c].Seconds, cost.Seconds);
                costs[c].PeakKiB = std::max(costs[c].PeakKiB, cost.PeakKiB);
            }
        best[lines] = costs;
        std::printf("%9d", lines);
        for (const TRunCost& cost : costs)
            std::printf(" %12.2f", cost.Seconds * 1e3);
        std::printf(" %9.2f %9.2f %9.2f\n", costs[1].Seconds / costs[0].Seconds,
                    costs[3].Seconds / costs[2].Seconds, costs[4].Seconds / costs[2].Seconds);
    }

    const int large = sizes.back();
    const double fileMiB = static_cast<double>(std::filesystem::file_size(file)) / (1 << 20);
    std::printf("\npeak memory at %d lines (file %.1f MiB; the goal is at most twice that):\n",
                large, fileMiB);
    for (std::size_t c = 0; c < commands.size(); ++c)
        std::printf("  %-12s %8.1f MiB  %.2f x the file\n", commands[c].Name,
                    best[large][c].PeakKiB / 1024.0, best[large][c].PeakKiB / 1024.0 / fileMiB);

    const int small = sizes.front();
    std::printf("\ngrowth from %d to %d lines (time ratio / line ratio; 1.00 is linear, "
                "below 1 start-up still counts at the small end):\n",
                small, large);
    for (std::size_t c = 0; c < commands.size(); ++c)
        std::printf("  %-12s %.2f (from 100,000 lines on %.2f)\n", commands[c].Name,
                    best[large][c].Seconds / best[small][c].Seconds /
                        (static_cast<double>(large) / small),
                    best[large][c].Seconds / best[100000][c].Seconds / 10.0);
    BenchGetAndDiff(folder, 1000000, 3);
    BenchImport(folder, 1000000, 3);
    BenchMerge(folder, 1000000, 3);
    return 0;
}
