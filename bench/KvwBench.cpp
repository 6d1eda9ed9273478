// kvw list and kvw export over generated weapon files of 1,000 to 1,000,000 lines, timed
// side by side with awk '{print $2}' over the same file; each command runs in turn, the
// best of several runs counts. Prints the ratios to awk and each command's growth per line
// from the smallest file to the largest.
#include "SmokeRun.h"
#include "WeaponFileMaker.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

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
    return 0;
}
