// The document operations behind the editor's Load, list, show, commit and Save,
// on generated files from 1,000 to 1,000,000 lines, followed by the scaling goals.

#include "WeaponFileMaker.h"

#include "EntryIndex.h"
#include "LineFields.h"
#include "LineList.h"
#include "RecordLayout.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

constexpr int kSizes[] = {1'000, 10'000, 100'000, 1'000'000};
constexpr int kLargest = 1'000'000;
constexpr int kReference = 100'000;

enum class TOp { Load, ListBoth, ListWeapons, Show, Commit, Save, Floor };
constexpr TOp kOps[] = {TOp::Load,   TOp::ListBoth, TOp::ListWeapons, TOp::Show,
                        TOp::Commit, TOp::Save,     TOp::Floor};

// Operations that touch files are timed by the clock on the wall, so that waiting for the
// disk counts; the others by the CPU time of the thread, which other work on the machine
// disturbs less.
bool TimedByWall(TOp Op) {
    return Op == TOp::Load || Op == TOp::Save || Op == TOp::Floor;
}

const char* OpName(TOp Op) {
    switch (Op) {
    case TOp::Load:
        return "Load";
    case TOp::ListBoth:
        return "ListBoth";
    case TOp::ListWeapons:
        return "ListWeapons";
    case TOp::Show:
        return "Show";
    case TOp::Commit:
        return "Commit";
    case TOp::Save:
        return "Save";
    case TOp::Floor:
        return "Floor";
    }
    return "?";
}

struct TSizeFiles {
    fs::path Source; // the generated file, never written to by a benchmark
    fs::path Saved;  // the target of Save
    fs::path Copied; // the target of the plain stream copy
};

// The generated file and one loaded document per size, made when a benchmark of that size
// first runs (so that a filtered run makes only what it needs) and shared from then on.
class TDocuments {
public:
    explicit TDocuments(fs::path Folder) : FFolder(std::move(Folder)) {}

    const TSizeFiles& Files(int Size) {
        const auto found = FFiles.find(Size);
        if (found != FFiles.end())
            return found->second;
        const std::string stem = "weapon-" + std::to_string(Size);
        TSizeFiles files{FFolder / (stem + ".dat"), FFolder / (stem + "-saved.dat"),
                         FFolder / (stem + "-copied.dat")};
        WriteWeaponFile(files.Source, Size);
        return FFiles.emplace(Size, std::move(files)).first->second;
    }

    LineList& Get(int Size) {
        auto& doc = FDocs[Size];
        if (!doc) {
            doc = std::make_unique<LineList>();
            doc->LoadFromFile(Files(Size).Source.string());
        }
        return *doc;
    }

private:
    fs::path FFolder;
    std::map<int, TSizeFiles> FFiles;
    std::map<int, std::unique_ptr<LineList>> FDocs;
};

std::string LastWeapon(const LineList& Lines) {
    std::vector<std::string> names;
    ListEntries(Lines, WeaponListing(), names);
    return names.empty() ? std::string() : names.back();
}

// The values the window would hold for the shown record, laid out as its fire type says.
TRecordValues ValuesOf(const TLineFields& Fields, const TRecordLayout& Layout) {
    TRecordValues values;
    for (const TRecordField field : Layout.Fields)
        values[field] = Fields.Field(Layout.FieldNumber(field));
    return values;
}

void BenchLoad(benchmark::State& State, const TSizeFiles& Files) {
    LineList lines;
    const std::string path = Files.Source.string();
    for (auto _ : State) {
        lines.LoadFromFile(path);
        benchmark::DoNotOptimize(lines.Count());
    }
}

void BenchListBoth(benchmark::State& State, const LineList& Lines) {
    for (auto _ : State) {
        std::vector<std::string> weapons;
        std::vector<std::string> aiming;
        ListEntries(Lines, WeaponListing(), weapons);
        ListEntries(Lines, GunAimingListing(), aiming);
        benchmark::DoNotOptimize(weapons.data());
        benchmark::DoNotOptimize(aiming.data());
    }
}

void BenchListWeapons(benchmark::State& State, const LineList& Lines) {
    for (auto _ : State) {
        std::vector<std::string> weapons;
        ListEntries(Lines, WeaponListing(), weapons);
        benchmark::DoNotOptimize(weapons.data());
    }
}

void BenchShow(benchmark::State& State, const LineList& Lines) {
    const std::string name = LastWeapon(Lines);
    for (auto _ : State) {
        const int line = ResolveEntry(Lines, WeaponListing(), name);
        if (line < 0) {
            State.SkipWithError("the last weapon does not resolve");
            break;
        }
        const TLineFields fields(Lines.Get(line));
        for (int n = 2; n <= 30; ++n) {
            std::string value = fields.Field(n);
            benchmark::DoNotOptimize(value.data());
        }
    }
}

void BenchCommit(benchmark::State& State, LineList& Lines) {
    const std::string name = LastWeapon(Lines);
    const int line = ResolveEntry(Lines, WeaponListing(), name);
    if (line < 0) {
        State.SkipWithError("the last weapon does not resolve");
        return;
    }
    const std::string original = Lines.Get(line);
    const TLineFields fields(original);
    const TRecordLayout& layout = WeaponLayoutFor(fields.FieldView(3));
    TRecordValues values = ValuesOf(fields, layout);
    const std::string keptRange = values[TRecordField::TargetRange];
    bool edited = false;
    for (auto _ : State) {
        // Alternate the value so that every commit really changes the line.
        edited = !edited;
        values[TRecordField::TargetRange] = edited ? "77.5" : keptRange;
        if (!ReplaceEntryLine(Lines, WeaponListing(), name, ComposeLine(layout, values))) {
            State.SkipWithError("the commit found no line");
            break;
        }
        std::vector<std::string> weapons;
        ListEntries(Lines, WeaponListing(), weapons);
        benchmark::DoNotOptimize(weapons.data());
    }
    Lines.Put(line, original);
}

void BenchSave(benchmark::State& State, const LineList& Lines, const TSizeFiles& Files) {
    const std::string path = Files.Saved.string();
    for (auto _ : State)
        Lines.SaveToFile(path);
}

// What any load and save must pay at least: the bytes in and out through plain streams.
void BenchFloor(benchmark::State& State, const TSizeFiles& Files) {
    for (auto _ : State) {
        std::ifstream in(Files.Source, std::ios::binary);
        std::ostringstream buffer;
        buffer << in.rdbuf();
        const std::string data = std::move(buffer).str();
        std::ofstream out(Files.Copied, std::ios::binary | std::ios::trunc);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        out.close();
        if (!in || !out) {
            State.SkipWithError("the plain copy failed");
            break;
        }
    }
}

constexpr int kRepetitions = 3;
constexpr const char* kFastest = "min";

// Keeps each benchmark's fastest repetition, seconds per iteration by the clock the
// operation is timed by, beside the usual console output. The fastest is the one least
// disturbed by other work on the machine, which makes the ratios steadier than the mean.
class TTimeCollector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& Runs) override {
        for (const Run& run : Runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == kFastest &&
                !run.error_occurred && run.iterations > 0)
                FSeconds[run.run_name.function_name] =
                    (run.run_name.time_type == "real_time" ? run.real_accumulated_time
                                                           : run.cpu_accumulated_time) /
                    static_cast<double>(run.iterations);
        ConsoleReporter::ReportRuns(Runs);
    }

    std::optional<double> Seconds(TOp Op, int Size) const {
        const auto found = FSeconds.find(BenchName(Op, Size));
        if (found == FSeconds.end())
            return std::nullopt;
        return found->second;
    }

    static std::string BenchName(TOp Op, int Size) {
        return std::string(OpName(Op)) + "/" + std::to_string(Size);
    }

private:
    std::map<std::string, double> FSeconds;
};

void RegisterAll(TDocuments& Docs) {
    for (const int size : kSizes) {
        for (const TOp op : kOps) {
            const std::string name = TTimeCollector::BenchName(op, size);
            benchmark::internal::Benchmark* bench = benchmark::RegisterBenchmark(
                name.c_str(), [op, size, &Docs](benchmark::State& state) {
                    switch (op) {
                    case TOp::Load:
                        return BenchLoad(state, Docs.Files(size));
                    case TOp::ListBoth:
                        return BenchListBoth(state, Docs.Get(size));
                    case TOp::ListWeapons:
                        return BenchListWeapons(state, Docs.Get(size));
                    case TOp::Show:
                        return BenchShow(state, Docs.Get(size));
                    case TOp::Commit:
                        return BenchCommit(state, Docs.Get(size));
                    case TOp::Save:
                        return BenchSave(state, Docs.Get(size), Docs.Files(size));
                    case TOp::Floor:
                        return BenchFloor(state, Docs.Files(size));
                    }
                });
            if (TimedByWall(op))
                bench->UseRealTime();
            bench->Unit(benchmark::kMillisecond)
                ->Repetitions(kRepetitions)
                ->ReportAggregatesOnly(true)
                ->ComputeStatistics(kFastest, [](const std::vector<double>& Values) {
                    return *std::min_element(Values.begin(), Values.end());
                });
            // A million lines take long enough for two timed rounds to settle.
            if (size == kLargest)
                bench->Iterations(2);
            else
                bench->MinTime(0.2);
        }
    }
}

struct TGoalLine {
    std::string What;
    std::optional<double> Ratio;
    double Goal;
};

std::optional<double> Divide(std::optional<double> A, std::optional<double> B) {
    if (!A || !B || *B <= 0)
        return std::nullopt;
    return *A / *B;
}

std::optional<double> Add(std::optional<double> A, std::optional<double> B) {
    if (!A || !B)
        return std::nullopt;
    return *A + *B;
}

struct TGoalCount {
    int Missed = 0;
    int Unmeasured = 0;
};

TGoalCount PrintGoals(const TTimeCollector& Times) {
    std::vector<TGoalLine> goals;
    // The floor is the yardstick, not an operation of ours: its growth is shown, not judged.
    for (const TOp op : kOps)
        if (op != TOp::Floor)
            goals.push_back({std::string(OpName(op)) + ": t(1,000,000) / t(100,000)",
                             Divide(Times.Seconds(op, kLargest), Times.Seconds(op, kReference)),
                             12.0});
    for (const int size : kSizes)
        goals.push_back(
            {"Show / ListWeapons at " + std::to_string(size) + " lines",
             Divide(Times.Seconds(TOp::Show, size), Times.Seconds(TOp::ListWeapons, size)), 1.5});
    goals.push_back(
        {"(Load + Save) / Floor at 100,000 lines",
         Divide(Add(Times.Seconds(TOp::Load, kReference), Times.Seconds(TOp::Save, kReference)),
                Times.Seconds(TOp::Floor, kReference)),
         3.0});

    TGoalCount count;
    std::printf("\nGoals, from the fastest of %d repetitions (wall clock for Load, Save and "
                "Floor, CPU time otherwise):\n",
                kRepetitions);
    std::printf("%-46s %8s %6s  %s\n", "Goal", "ratio", "limit", "result");
    for (const auto& goal : goals) {
        if (!goal.Ratio) {
            std::printf("%-46s %8s %6.1f  not measured\n", goal.What.c_str(), "-", goal.Goal);
            ++count.Unmeasured;
            continue;
        }
        const bool pass = *goal.Ratio <= goal.Goal;
        count.Missed += pass ? 0 : 1;
        std::printf("%-46s %8.2f %6.1f  %s\n", goal.What.c_str(), *goal.Ratio, goal.Goal,
                    pass ? "PASS" : "MISS");
    }
    return count;
}
} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    const TScratchFolder scratch;
    TDocuments docs(scratch.Path());
    RegisterAll(docs);
    TTimeCollector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const TGoalCount goals = PrintGoals(reporter);
    if (const auto floorGrowth = Divide(reporter.Seconds(TOp::Floor, kLargest),
                                        reporter.Seconds(TOp::Floor, kReference)))
        std::printf("(for reference) Floor: t(1,000,000) / t(100,000) %8.2f\n", *floorGrowth);
    std::printf("%d goal(s) missed, %d not measured.\n", goals.Missed, goals.Unmeasured);
    return 0;
}
