#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Keeps the real time of every repetition (and a "cpu_ms" counter as NAME/cpu), for the
// ratios of medians printed after the run: steadier here than the fastest, as the heap's
// state and the machine's other work vary from run to run.
class TMedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& Runs) override {
        for (const Run& run : Runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                const std::string& name = run.run_name.function_name;
                FTimes[name].push_back(run.GetAdjustedRealTime());
                if (auto cpu = run.counters.find("cpu_ms"); cpu != run.counters.end())
                    FTimes[name + "/cpu"].push_back(cpu->second.value);
            }
        ConsoleReporter::ReportRuns(Runs);
    }
    // In the unit the benchmark reports (milliseconds here).
    std::optional<double> Median(const std::string& Name) {
        auto found = FTimes.find(Name);
        if (found == FTimes.end() || found->second.empty())
            return std::nullopt;
        auto& times = found->second;
        std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
        return times[times.size() / 2];
    }

private:
    std::map<std::string, std::vector<double>> FTimes;
};

// Google Benchmark's start, with repetitions interleaved at random so that the state the heap
// and the machine are left in burdens a measure and its floor alike. False when an argument
// is not the library's.
inline bool InitializeInterleaved(int Argc, char** Argv) {
    std::vector<char*> arguments(Argv, Argv + Argc);
    static std::string interleave = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave.data());
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    return !benchmark::ReportUnrecognizedArguments(count, arguments.data());
}
