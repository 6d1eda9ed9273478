// kvw list and kvw export over generated weapon files of 1,000 to 1,000,000 lines, timed
// side by side with awk '{print $2}' over the same file; each command runs in turn, the
// best of several runs counts. Prints the ratios to awk and each command's growth per line
// from the smallest file to the largest. Then kvw get beside grep -m1 and kvw diff beside
// GNU diff at 1,000,000 lines, with each one's peak memory.
#include "SmokeRun.h"
#include "WeaponFileMaker.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
std::string Quoted(const std::string& Text) {
    return "'" + Text + "'";
}

double Seconds(const std::string& Command) {
    const auto start = std::chrono::steady_clock::now();
    if (std::system((Command + " >/dev/null").c_str()) != 0) {
        std::fprintf(stderr, "failed: %s\n", Command.c_str());
        std::exit(1);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
// One run of Command through the shell, which execs it: its wall clock and its peak
// resident memory as the kernel accounts the child. Exit codes above 1 fail the bench
// (diff's 1 says the files differ).
struct TMeasured {
    double Seconds = 0;
    double PeakMb = 0;
};

TMeasured Measure(const std::string& Command) {
    const std::string line = "exec " + Command + " >/dev/null";
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) > 1) {
        std::fprintf(stderr, "failed: %s\n", Command.c_str());
        std::exit(1);
    }
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            static_cast<double>(usage.ru_maxrss) / 1024.0};
}

// The best time of Runs runs of each command, taken in turn; the peak of the last run.
std::vector<TMeasured> Best(const std::vector<std::string>& Commands, int Runs) {
    std::vector<TMeasured> best(Commands.size(), TMeasured{1e9, 0});
    for (int run = 0; run < Runs; ++run)
        for (std::size_t c = 0; c < Commands.size(); ++c) {
            const TMeasured measured = Measure(Commands[c]);
            best[c].Seconds = std::min(best[c].Seconds, measured.Seconds);
            best[c].PeakMb = measured.PeakMb;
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

double MegaBytes(const std::filesystem::path& Path) {
    return static_cast<double>(std::filesystem::file_size(Path)) / (1024.0 * 1024.0);
}

// kvw get of the middle entry beside grep -m1 finding its line, kvw diff beside GNU diff.
void BenchGetAndDiff(const TScratchFolder& Folder, int Lines, int Runs) {
    const std::filesystem::path file = Folder.Path() / "weapon.dat";
    const std::filesystem::path next = Folder.Path() / "next.dat";
    WriteWeaponFile(file, Lines);
    WriteNextVersion(file, next);
    // The generator's blocks of eight lines name their records STEM_BLOCK.
    static const char* const kStems[] = {"HOOKSPEAR", "RIVETGUN",    "SANDTHROWER", "FLAREBOW",
                                         "COILRIFLE", "BRICKHAMMER", "PELLETCANNON"};
    const int block = Lines / 2 / 8;
    const std::string name = std::string(kStems[block % 7]) + "_" + std::to_string(block);
    const std::vector<TMeasured> get =
        Best({"grep -m1 " + Quoted(" " + name + " ") + " " + Quoted(file.string()),
              Quoted(KVW_PATH) + " get " + Quoted(file.string()) + " " + name + " damage"},
             Runs);
    const std::vector<TMeasured> diff =
        Best({"diff " + Quoted(file.string()) + " " + Quoted(next.string()),
              Quoted(KVW_PATH) + " diff " + Quoted(file.string()) + " " + Quoted(next.string())},
             Runs);
    const double one = MegaBytes(file);
    const double both = one + MegaBytes(next);
    std::printf("\nat %d lines (%.0f MB), best of %d; goals: get within 2x grep -m1, diff within "
                "1.5x GNU diff, peak memory within 2x the input files\n",
                Lines, one, Runs);
    std::printf("%-14s %10s %10s %8s %12s %12s\n", "", "tool ms", "kvw ms", "ratio", "kvw peak MB",
                "inputs MB");
    std::printf("%-14s %10.1f %10.1f %8.2f %12.1f %12.1f\n", "get / grep -m1", get[0].Seconds * 1e3,
                get[1].Seconds * 1e3, get[1].Seconds / get[0].Seconds, get[1].PeakMb, one);
    std::printf("%-14s %10.1f %10.1f %8.2f %12.1f %12.1f\n", "diff / diff", diff[0].Seconds * 1e3,
                diff[1].Seconds * 1e3, diff[1].Seconds / diff[0].Seconds, diff[1].PeakMb, both);
}
} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> names{"awk", "kvw list", "kvw export"};
    if (TakeSmokeFlag(argc, argv)) {
        // Each command once over a small file: Seconds ends the run when one fails.
        TScratchFolder folder;
        const std::string file = (folder.Path() / "weapon.dat").string();
        WriteWeaponFile(file, 1000);
        const std::vector<std::string> commands{"awk '{print $2}' " + Quoted(file),
                                                Quoted(KVW_PATH) + " list " + Quoted(file),
                                                Quoted(KVW_PATH) + " export " + Quoted(file)};
        for (std::size_t c = 0; c < commands.size(); ++c)
            std::printf("%-10s %.2f ms\n", names[c].c_str(), Seconds(commands[c]) * 1e3);
        BenchGetAndDiff(folder, 1000, 1);
        return 0;
    }
    const std::vector<int> sizes{1000, 10000, 100000, 1000000};
    TScratchFolder folder;
    std::map<int, std::vector<double>> best;
    std::printf("%10s %12s %12s %12s %10s %10s\n", "lines", "awk ms", "list ms", "export ms",
                "list/awk", "export/awk");
    for (const int lines : sizes) {
        const std::string file = (folder.Path() / "weapon.dat").string();
        WriteWeaponFile(file, lines);
        const std::vector<std::string> commands{"awk '{print $2}' " + Quoted(file),
                                                Quoted(KVW_PATH) + " list " + Quoted(file),
                                                Quoted(KVW_PATH) + " export " + Quoted(file)};
        std::vector<double> times(commands.size(), 1e9);
        const int runs = lines >= 1000000 ? 3 : 7;
        for (int run = 0; run < runs; ++run)
            for (std::size_t c = 0; c < commands.size(); ++c)
                times[c] = std::min(times[c], Seconds(commands[c]));
        best[lines] = times;
        std::printf("%10d %12.2f %12.2f %12.2f %10.2f %10.2f\n", lines, times[0] * 1e3,
                    times[1] * 1e3, times[2] * 1e3, times[1] / times[0], times[2] / times[0]);
    }
    const int small = sizes.front();
    const int large = sizes.back();
    std::printf("\ngrowth from %d to %d lines (time ratio / line ratio; 1.00 is linear, "
                "below 1 start-up still counts at the small end):\n",
                small, large);
    for (std::size_t c = 0; c < names.size(); ++c)
        std::printf("  %-10s %.2f\n", names[c].c_str(),
                    best[large][c] / best[small][c] / (static_cast<double>(large) / small));
    std::printf("  %-10s %.2f (from 100,000 lines on)\n", "kvw list",
                best[large][1] / best[100000][1] / 10.0);
    std::printf("  %-10s %.2f (from 100,000 lines on)\n", "kvw export",
                best[large][2] / best[100000][2] / 10.0);
    BenchGetAndDiff(folder, 1000000, 3);
    return 0;
}
