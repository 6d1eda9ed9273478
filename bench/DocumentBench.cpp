// The document operations behind the editor's Load, list, show, commit and Save,
// on generated files from 1,000 to 1,000,000 lines, followed by the scaling goals.
// Growth is judged on samples each taken in a fresh process (this program started again
// with --cold-sample), the sizes paired within rounds and the median of the rounds' ratios.

#include "FreshProcess.h"
#include "SmokeRun.h"
#include "WeaponFileMaker.h"

#include "EntryIndex.h"
#include "LineFields.h"
#include "LineList.h"
#include "RecordLayout.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

constexpr int kSizes[] = {1'000, 10'000, 100'000, 1'000'000};
constexpr int kLargest = 1'000'000;
constexpr int kReference = 100'000;
constexpr int kSmallest = 1'000;

bool Smoke = false;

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
    fs::path Saved;  // where Save writes, a new file each time
    fs::path Copied; // where the plain stream copy writes, a new file each time
};

// A name not used before in this run. Writes go to new files: replacing an existing one
// makes the kernel flush it on close or rename, which only some rounds would pay.
fs::path FreshTarget(const fs::path& Stem) {
    static long counter = 0;
    return fs::path(Stem.string() + "-" + std::to_string(getpid()) + "-" +
                    std::to_string(++counter) + ".dat");
}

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
        TSizeFiles files{FFolder / (stem + ".dat"), FFolder / (stem + "-saved"),
                         FFolder / (stem + "-copied")};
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

void ListBothOnce(const LineList& Lines) {
    std::vector<std::string> weapons;
    std::vector<std::string> aiming;
    ListEntries(Lines, WeaponListing(), weapons);
    ListEntries(Lines, GunAimingListing(), aiming);
    benchmark::DoNotOptimize(weapons.data());
    benchmark::DoNotOptimize(aiming.data());
}

void ListWeaponsOnce(const LineList& Lines) {
    std::vector<std::string> weapons;
    ListEntries(Lines, WeaponListing(), weapons);
    benchmark::DoNotOptimize(weapons.data());
}

// Resolves the entry and reads its fields as the pages show them; false if it is missing.
bool ShowOnce(const LineList& Lines, const std::string& Name) {
    const int line = ResolveEntry(Lines, WeaponListing(), Name);
    if (line < 0)
        return false;
    const TLineFields fields(Lines.Get(line));
    for (int n = 2; n <= 30; ++n) {
        std::string value = fields.Field(n);
        benchmark::DoNotOptimize(value.data());
    }
    return true;
}

// A commit of the last weapon's range, as the window makes it: the line recomposed in
// its layout, then the list refilled.
struct TCommitCase {
    std::string Name;
    int Line = -1;
    std::string Original;
    const TRecordLayout* Layout = nullptr;
    TRecordValues Values;
    std::string KeptRange;
};

std::optional<TCommitCase> PrepareCommit(const LineList& Lines) {
    TCommitCase commit;
    commit.Name = LastWeapon(Lines);
    commit.Line = ResolveEntry(Lines, WeaponListing(), commit.Name);
    if (commit.Line < 0)
        return std::nullopt;
    commit.Original = Lines.Get(commit.Line);
    const TLineFields fields(commit.Original);
    commit.Layout = &WeaponLayoutFor(fields.FieldView(3));
    commit.Values = ValuesOf(fields, *commit.Layout);
    commit.KeptRange = commit.Values[TRecordField::TargetRange];
    return commit;
}

bool CommitOnce(LineList& Lines, TCommitCase& Commit, const std::string& Range) {
    Commit.Values[TRecordField::TargetRange] = Range;
    if (!ReplaceEntryLine(Lines, WeaponListing(), Commit.Name,
                          ComposeLine(*Commit.Layout, Commit.Values)))
        return false;
    ListWeaponsOnce(Lines);
    return true;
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
    for (auto _ : State)
        ListBothOnce(Lines);
}

void BenchListWeapons(benchmark::State& State, const LineList& Lines) {
    for (auto _ : State)
        ListWeaponsOnce(Lines);
}

void BenchShow(benchmark::State& State, const LineList& Lines) {
    const std::string name = LastWeapon(Lines);
    for (auto _ : State) {
        if (!ShowOnce(Lines, name)) {
            State.SkipWithError("the last weapon does not resolve");
            break;
        }
    }
}

void BenchCommit(benchmark::State& State, LineList& Lines) {
    auto commit = PrepareCommit(Lines);
    if (!commit) {
        State.SkipWithError("the last weapon does not resolve");
        return;
    }
    bool edited = false;
    for (auto _ : State) {
        // Alternate the value so that every commit really changes the line.
        edited = !edited;
        if (!CommitOnce(Lines, *commit, edited ? "77.5" : commit->KeptRange)) {
            State.SkipWithError("the commit found no line");
            break;
        }
    }
    Lines.Put(commit->Line, commit->Original);
}

// Removes the previous iteration's file outside the timed part.
void DropUntimed(benchmark::State& State, fs::path& Previous) {
    if (Previous.empty())
        return;
    State.PauseTiming();
    std::error_code ignored;
    fs::remove(Previous, ignored);
    Previous.clear();
    State.ResumeTiming();
}

void BenchSave(benchmark::State& State, const LineList& Lines, const TSizeFiles& Files) {
    fs::path written;
    for (auto _ : State) {
        DropUntimed(State, written);
        written = FreshTarget(Files.Saved);
        Lines.SaveToFile(written.string());
    }
    std::error_code ignored;
    fs::remove(written, ignored);
}

// What any load and save must pay at least: the bytes in and out through plain streams,
// and the flush to the disk that a save which keeps its promise pays as Save does.
bool PlainCopy(const fs::path& From, const fs::path& To) {
    std::ifstream in(From, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string data = std::move(buffer).str();
    std::FILE* out = std::fopen(To.string().c_str(), "wb");
    if (!out)
        return false;
    const bool written = std::fwrite(data.data(), 1, data.size(), out) == data.size() &&
                         std::fflush(out) == 0 && fsync(fileno(out)) == 0;
    return std::fclose(out) == 0 && written && in;
}

void BenchFloor(benchmark::State& State, const TSizeFiles& Files) {
    fs::path written;
    for (auto _ : State) {
        DropUntimed(State, written);
        written = FreshTarget(Files.Copied);
        if (!PlainCopy(Files.Source, written)) {
            State.SkipWithError("the plain copy failed");
            break;
        }
    }
    std::error_code ignored;
    fs::remove(written, ignored);
}

// Seconds by the clock a growth sample of Op is timed by: the wall for writes, which wait
// for the disk, the thread's CPU otherwise. Load reads a file the page cache holds, so its
// wall time would count only the slices other programs took; those grow with the length
// of the run and made the steps past 10,000 lines look steep on a busy machine.
bool SampledByWall(TOp Op) {
    return Op == TOp::Save || Op == TOp::Floor;
}

double ClockSeconds(TOp Op) {
    if (SampledByWall(Op))
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Lets every size of a growth sample run on memory the process already has: freed memory
// stays with the process instead of going back to the system. A page the system hands out
// costs tens of microseconds on a virtual machine, and a new process has some pages at hand
// already, enough for the smallest file, so that first touches alone would make the step
// from 1,000 lines look steep.
void KeepFreedMemory() {
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
}

// Writes over more memory than the processor caches hold, so that every size starts from
// caches that keep none of its data, as a first use does; without it a small file, just
// used, would still be in the cache and its sample would be the warm one. The sweep is
// mapped in one go, past the heap, and handed back.
void EvictCaches() {
    constexpr std::size_t kSweepBytes = std::size_t{64} << 20;
    void* mapped = mmap(nullptr, kSweepBytes, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (mapped == MAP_FAILED)
        return;
    auto* sweep = static_cast<volatile char*>(mapped);
    for (std::size_t i = 0; i < kSweepBytes; i += 64)
        sweep[i] = static_cast<char>(i);
    munmap(mapped, kSweepBytes);
}

// One run of Op on Lines (Load fills Lines from Source); false if it failed.
bool RunOnce(TOp Op, LineList& Lines, const fs::path& Source, const std::string& ShownName,
             TCommitCase* Commit, const std::string& Range, const fs::path& Target) {
    switch (Op) {
    case TOp::Load:
        Lines.LoadFromFile(Source.string());
        benchmark::DoNotOptimize(Lines.Count());
        return true;
    case TOp::ListBoth:
        ListBothOnce(Lines);
        return true;
    case TOp::ListWeapons:
        ListWeaponsOnce(Lines);
        return true;
    case TOp::Show:
        return ShowOnce(Lines, ShownName);
    case TOp::Commit:
        return CommitOnce(Lines, *Commit, Range);
    case TOp::Save:
        Lines.SaveToFile(Target.string());
        return true;
    case TOp::Floor:
        return PlainCopy(Source, Target);
    }
    return false;
}

// The child's side of a growth sample, in a new process: two runs of Op on the file at
// Source, which leave the heap holding what the next run needs, the processor caches
// emptied, then the timed run, printed in seconds. Writes go to new files in Folder,
// removed afterwards.
int RunColdSample(std::string_view OpText, const fs::path& Source, const fs::path& Folder) {
    std::optional<TOp> op;
    for (const TOp candidate : kOps)
        if (OpText == OpName(candidate))
            op = candidate;
    if (!op)
        return 2;
    KeepFreedMemory();
    LineList lines;
    if (*op != TOp::Load && *op != TOp::Floor)
        lines.LoadFromFile(Source.string());
    const std::string name = *op == TOp::Show ? LastWeapon(lines) : std::string();
    std::optional<TCommitCase> commit;
    if (*op == TOp::Commit && !(commit = PrepareCommit(lines)))
        return 1;
    TCommitCase* commitCase = commit ? &*commit : nullptr;
    const std::string kept = commit ? commit->KeptRange : std::string();

    std::error_code ignored;
    bool done = true;
    for (int warm = 0; warm < 2; ++warm) {
        // A load's warm-up fills a document of its own: freeing the lines of the one before
        // is not part of a load.
        LineList warmLoad;
        LineList& document = *op == TOp::Load ? warmLoad : lines;
        const fs::path first = FreshTarget(Folder / "cold");
        done =
            RunOnce(*op, document, Source, name, commitCase, warm ? kept : "77.5", first) && done;
        fs::remove(first, ignored);
    }
    EvictCaches();

    const fs::path target = FreshTarget(Folder / "cold");
    const double start = ClockSeconds(*op);
    done = RunOnce(*op, lines, Source, name, commitCase, "77.5", target) && done;
    const double seconds = ClockSeconds(*op) - start;
    fs::remove(target, ignored);
    if (!done)
        return 1;
    std::printf("%.9g\n", seconds);
    return 0;
}

constexpr TOp kGrowthOps[] = {TOp::Load, TOp::ListBoth, TOp::ListWeapons,
                              TOp::Show, TOp::Commit,   TOp::Save};
constexpr int kGrowthRounds = 7;
constexpr double kGrowthLimit = 12.0; // for each tenfold step in lines

std::string Grouped(int Number) {
    const std::string digits = std::to_string(Number);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += ',';
        text += digits[i];
    }
    return text;
}

struct TGrowthStep {
    TOp Op;
    int From;
    int To;
    std::optional<double> Ratio; // median over the rounds of t(To) / t(From)
};

// Every round takes one fresh-process sample per operation and size, the sizes of an
// operation one after the other, so that each round's ratios compare samples taken under
// the same load on the machine; the order of the sizes alternates from round to round.
std::vector<TGrowthStep> MeasureGrowth(TDocuments& Docs, const fs::path& Folder) {
    constexpr int sizeCount = static_cast<int>(std::size(kSizes));
    std::map<std::pair<TOp, int>, std::vector<std::optional<double>>> samples;
    std::printf("\nGrowth samples, each a fresh process (wall clock for Save, CPU time "
                "otherwise), %d rounds:",
                kGrowthRounds);
    for (int round = 0; round < kGrowthRounds; ++round) {
        for (const TOp op : kGrowthOps) {
            for (int k = 0; k < sizeCount; ++k) {
                const int size = kSizes[round % 2 ? sizeCount - 1 - k : k];
                samples[{op, size}].push_back(
                    SampleInFreshProcess({"--cold-sample", OpName(op),
                                          Docs.Files(size).Source.string(), Folder.string()}));
            }
        }
        std::printf(" %d", round + 1);
        std::fflush(stdout);
    }
    std::printf("\n%-12s", "median ms");
    for (const int size : kSizes)
        std::printf(" %12s", Grouped(size).c_str());
    std::printf("\n");
    for (const TOp op : kGrowthOps) {
        std::printf("%-12s", OpName(op));
        for (const int size : kSizes) {
            std::vector<double> measured;
            for (const auto& sample : samples[{op, size}])
                if (sample)
                    measured.push_back(*sample * 1e3);
            if (measured.empty())
                std::printf(" %12s", "-");
            else
                std::printf(" %12.3f", Median(measured));
        }
        std::printf("\n");
    }

    std::vector<TGrowthStep> steps;
    for (const TOp op : kGrowthOps) {
        for (int k = 0; k + 1 < sizeCount; ++k) {
            const auto& from = samples[{op, kSizes[k]}];
            const auto& to = samples[{op, kSizes[k + 1]}];
            std::vector<double> ratios;
            for (int round = 0; round < kGrowthRounds; ++round)
                if (from[round] && to[round] && *from[round] > 0)
                    ratios.push_back(*to[round] / *from[round]);
            steps.push_back({op, kSizes[k], kSizes[k + 1],
                             ratios.empty() ? std::nullopt : std::optional(Median(ratios))});
        }
    }
    return steps;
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
        if (Smoke && size != kSmallest)
            continue;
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
            if (Smoke)
                bench->Repetitions(2)->Iterations(1);
            else if (size == kLargest)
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

TGoalCount PrintGoals(const TTimeCollector& Times, const std::vector<TGrowthStep>& Growth) {
    std::vector<TGoalLine> goals;
    for (const auto& step : Growth)
        goals.push_back({std::string(OpName(step.Op)) + ": t(" + Grouped(step.To) + ") / t(" +
                             Grouped(step.From) + ")",
                         step.Ratio, kGrowthLimit});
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
    std::printf("\nGoals: growth from the median of %d rounds of fresh-process samples, the "
                "others from the fastest of %d repetitions (wall clock for Load, Save and "
                "Floor, CPU time otherwise):\n",
                kGrowthRounds, kRepetitions);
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
    if (argc == 5 && std::string_view(argv[1]) == "--cold-sample")
        return RunColdSample(argv[2], argv[3], argv[4]);
    Smoke = TakeSmokeFlag(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    const TScratchFolder scratch;
    TDocuments docs(scratch.Path());
    RegisterAll(docs);
    TTimeCollector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (Smoke) {
        int unmeasured = 0;
        for (const TOp op : kOps)
            unmeasured += reporter.Seconds(op, kSmallest) ? 0 : 1;
        std::printf("smoke run: %d benchmark(s) not measured\n", unmeasured);
        return unmeasured == 0 ? 0 : 1;
    }
    const std::vector<TGrowthStep> growth = MeasureGrowth(docs, scratch.Path());

    const TGoalCount goals = PrintGoals(reporter, growth);
    if (const auto floorGrowth = Divide(reporter.Seconds(TOp::Floor, kLargest),
                                        reporter.Seconds(TOp::Floor, kReference)))
        std::printf("(for reference) Floor: t(1,000,000) / t(100,000) %8.2f\n", *floorGrowth);
    std::printf("%d goal(s) missed, %d not measured.\n", goals.Missed, goals.Unmeasured);
    return 0;
}
