// Start-up, process start to first painted window: the editor against a bare window of the
// same size with one label, each started as its own process, the two interleaved. Run it
// under an X server (tools/bench.sh uses Xvfb); without one the programs draw offscreen.

#include "MedianReporter.h"
#include "SmokeRun.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// Each program under test is spawned with its standard output on a pipe, and the clock stops when
// its first line arrives. BenchStart hands these wall times to the library as manual time and
// averages the processor time into the cpu_ms counter; TMedianReporter collects both, and main
// divides the medians after the run. A program must print a line beginning with "painted" and then
// exit by itself, as every start is waited for before the next.
extern char** environ;

namespace {
// A repetition reports the mean of its 4 starts and the median is taken over 15 repetitions, so a
// full run starts each program 60 times.
constexpr int kStartsPerRepetition = 4;
constexpr int kRepetitions = 15;

struct TStartTimes {
    double Wall; // seconds from spawning the program to its "painted" line
    double Cpu;  // seconds of processor time the program used, up to that line
};

TStartTimes TimeStart(const std::string& Program) {
    int out[2];
    if (pipe(out) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> arguments{const_cast<char*>(Program.c_str()), nullptr};

    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    // posix_spawn returns the error number itself; on failure there is no child to wait for, only
    // the pipe to close.
    const int failed =
        posix_spawn(&child, Program.c_str(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its copy of the write end, or read would never see the end of the
    // pipe when a child exits without printing a line.
    close(out[1]);
    if (failed) {
        close(out[0]);
        throw std::runtime_error("cannot start " + Program);
    }
    std::string said;
    char buffer[64];
    // The line may come in pieces. The newline is looked for before each read, so that no read
    // blocks once the line is complete.
    for (ssize_t got;
         said.find('\n') == std::string::npos && (got = read(out[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<std::size_t>(got));
    const auto painted = std::chrono::steady_clock::now();
    close(out[0]);
    int status = 0;
    rusage usage{};
    // Reaps the child and gives the usage of this one process; its exit falls outside the wall
    // time, which is already taken.
    wait4(child, &status, 0, &usage);
    if (said.rfind("painted", 0) != 0)
        throw std::runtime_error(Program + " ended before painting");
    const auto seconds = [](const timeval& Time) {
        return static_cast<double>(Time.tv_sec) + static_cast<double>(Time.tv_usec) * 1e-6;
    };
    return {std::chrono::duration<double>(painted - start).count(),
            seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

void BenchStart(benchmark::State& State, const std::string& Program) {
    double cpu = 0;
    for (auto _ : State) {
        try {
            const TStartTimes times = TimeStart(Program);
            State.SetIterationTime(times.Wall);
            cpu += times.Cpu;
        } catch (const std::exception& error) {
            // The reporter leaves out runs with an error, so a program that fails every time has
            // no median.
            State.SkipWithError(error.what());
            break;
        }
    }
    // Processor time is steadier than the wall clock on a machine that is busy elsewhere.
    State.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Taken out before the library sees the arguments, as it would reject --smoke as unknown.
    const bool smoke = TakeSmokeFlag(argc, argv);
    if (!InitializeInterleaved(argc, argv))
        return 1;

    for (const auto& [name, program] : {std::pair{"BareWindowStart", KV_BARE_WINDOW_START},
                                        std::pair{"EditorStart", KV_EDITOR_START}})
        benchmark::RegisterBenchmark(name, BenchStart, std::string(program))
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(smoke ? 1 : kStartsPerRepetition)
            ->Repetitions(smoke ? 2 : kRepetitions);
    TMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto bare = reporter.Median("BareWindowStart");
    const auto editor = reporter.Median("EditorStart");
    const auto bareCpu = reporter.Median("BareWindowStart/cpu");
    const auto editorCpu = reporter.Median("EditorStart/cpu");
    if (!bare || !editor || !bareCpu || !editorCpu) {
        std::printf("editor start / bare window start: not measured\n");
        return 1;
    }
    // For example, 220 ms against 200 ms gives 1.10, still a PASS; a MISS is only printed and
    // leaves the exit code 0.
    const double ratio = *editor / *bare;
    std::printf("start to first paint on %s (medians): editor %.1f ms, bare window with a label "
                "%.1f ms, ratio %.2f (goal 1.10)  %s\n",
                std::getenv("DISPLAY") ? "an X server" : "offscreen", *editor, *bare, ratio,
                ratio <= 1.10 ? "PASS" : "MISS");
    std::printf("processor time of those starts (medians): editor %.1f ms, bare window %.1f ms, "
                "ratio %.2f (for reference)\n",
                *editorCpu, *bareCpu, *editorCpu / *bareCpu);
    return 0;
}
