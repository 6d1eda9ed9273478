// Load through the real window (offscreen) against the same work done by the core alone:
// read a 100,000-line file, list the weapons, show the first one.

#include "WeaponFileMaker.h"

#include "kvweapon.h"

#include "EntryIndex.h"
#include "LineFields.h"
#include "LineList.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {
constexpr int kLines = 100'000;

class TFixedPathDialogs : public TFileDialogs {
public:
    explicit TFixedPathDialogs(QString Path) : FPath(std::move(Path)) {}
    std::optional<QString> AskOpenPath(QWidget*) override { return FPath; }
    std::optional<QString> AskSavePath(QWidget*) override { return FPath; }

private:
    QString FPath;
};

void BenchWindowLoad(benchmark::State& State, const std::string& Path) {
    TVoVodariZoForm form;
    form.SetFileDialogs(std::make_unique<TFixedPathDialogs>(QString::fromStdString(Path)));
    form.show();
    for (auto _ : State) {
        form.LoadButtonClick();
        benchmark::DoNotOptimize(form.WeaponLines()->Count());
    }
}

void BenchCoreLoad(benchmark::State& State, const std::string& Path) {
    for (auto _ : State) {
        LineList lines;
        lines.LoadFromFile(Path);
        std::vector<std::string> names;
        ListEntries(lines, WeaponListing(), names);
        const int line = ResolveEntry(lines, WeaponListing(), names.front());
        const TLineFields fields(lines.Get(line));
        for (int field = 2; field <= 30; ++field)
            benchmark::DoNotOptimize(fields.FieldView(field));
    }
}

// Keeps the fastest real time of each benchmark, to print the ratio after the run.
class TFastestCollector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& Runs) override {
        for (const Run& run : Runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            const double seconds = run.GetAdjustedRealTime();
            auto [slot, added] = Fastest.try_emplace(run.benchmark_name(), seconds);
            if (!added && seconds < slot->second)
                slot->second = seconds;
        }
        ConsoleReporter::ReportRuns(Runs);
    }
    std::map<std::string, double> Fastest;
};
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    const TScratchFolder scratch;
    const std::string path = (scratch.Path() / "weapon.dat").string();
    WriteWeaponFile(path, kLines);
    benchmark::RegisterBenchmark("WindowLoad/100000", BenchWindowLoad, path)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(3);
    benchmark::RegisterBenchmark("CoreLoad/100000", BenchCoreLoad, path)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(3);
    TFastestCollector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto window = reporter.Fastest.find("WindowLoad/100000/repeats:3");
    const auto core = reporter.Fastest.find("CoreLoad/100000/repeats:3");
    if (window == reporter.Fastest.end() || core == reporter.Fastest.end()) {
        std::printf("window load / core load: not measured\n");
        return 0;
    }
    const double ratio = window->second / core->second;
    std::printf("window load / core load at %d lines: %.2f (goal 1.5)  %s\n", kLines, ratio,
                ratio <= 1.5 ? "PASS" : "MISS");
    return 0;
}
