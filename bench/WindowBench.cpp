// Load through the real window (offscreen) against the same work done by the core alone:
// read a 100,000-line file, list the weapons, show the first one. And the weapon list
// opened on a 1,000,000-line file, against one pass of the core listing its names.

#include "FixedPathDialogs.h"
#include "MedianReporter.h"
#include "SmokeRun.h"
#include "WeaponFileMaker.h"

#include "EntryComboBox.h"
#include "kvweapon.h"

#include "EntryIndex.h"
#include "LineFields.h"
#include "LineList.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {
constexpr int kLines = 100'000;
constexpr int kLongLines = 1'000'000;
constexpr int kRepetitions = 5;

// The form is built and shown once, before the timed loop, so only the load itself is measured.
// The path is handed over through the dialogs object.
void BenchWindowLoad(benchmark::State& State, const std::string& Path) {
    TVoVodariZoForm form;
    form.SetFileDialogs(std::make_unique<TFixedPathDialogs>(QString::fromStdString(Path)));
    form.show();
    for (auto _ : State) {
        form.LoadButtonClick();
        benchmark::DoNotOptimize(form.WeaponLines()->Count());
    }
}

// The user opens the weapon list, as the mouse or Alt+Down opens it, and closes it again.
void BenchWeaponListOpen(benchmark::State& State, const std::string& Path) {
    TVoVodariZoForm form;
    form.show();
    form.OpenFile(QString::fromStdString(Path));
    auto* box = form.findChild<TEntryComboBox*>(QStringLiteral("WeaponBox"));
    for (auto _ : State) {
        box->showPopup();
        box->hidePopup();
        benchmark::DoNotOptimize(box->currentIndex());
    }
}

// The names of the weapon list, read once from the lines as the list holds them.
void BenchCoreListing(benchmark::State& State, const std::string& Path) {
    LineList lines;
    lines.LoadFromFile(Path);
    for (auto _ : State) {
        std::string names;
        std::vector<std::size_t> ends;
        VisitListedEntries(lines, WeaponListing(), [&](std::string_view Name, int) {
            names.append(Name);
            ends.push_back(names.size());
        });
        benchmark::DoNotOptimize(names.data());
    }
}

void BenchCoreLoad(benchmark::State& State, const std::string& Path) {
    for (auto _ : State) {
        LineList lines;
        lines.LoadFromFile(Path);
        // The names one after another, as the window's list keeps them.
        std::string names;
        std::vector<std::size_t> ends;
        VisitListedEntries(lines, WeaponListing(), [&](std::string_view Name, int) {
            names.append(Name);
            ends.push_back(names.size());
        });
        const int line = ResolveEntry(lines, WeaponListing(), names.substr(0, ends.front()));
        const TLineFields fields(lines.Get(line));
        for (int field = 2; field <= 30; ++field)
            benchmark::DoNotOptimize(fields.FieldView(field));
    }
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    const bool smoke = TakeSmokeFlag(argc, argv);
    QApplication application(argc, argv);
    if (!InitializeInterleaved(argc, argv))
        return 1;

    const TScratchFolder scratch;
    const std::string path = (scratch.Path() / "weapon.dat").string();
    WriteWeaponFile(path, smoke ? 1000 : kLines);
    const std::string longPath = (scratch.Path() / "long.dat").string();
    WriteWeaponFile(longPath, smoke ? 1000 : kLongLines);
    for (auto* bench :
         {benchmark::RegisterBenchmark("WindowLoad/100000", BenchWindowLoad, path),
          benchmark::RegisterBenchmark("CoreLoad/100000", BenchCoreLoad, path),
          benchmark::RegisterBenchmark("WeaponListOpen/1000000", BenchWeaponListOpen, longPath),
          benchmark::RegisterBenchmark("CoreListing/1000000", BenchCoreListing, longPath)}) {
        bench->Unit(benchmark::kMillisecond);
        if (smoke)
            bench->Iterations(1)->Repetitions(2);
        else
            bench->MinTime(0.5)->Repetitions(kRepetitions);
    }
    TMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto window = reporter.Median("WindowLoad/100000");
    const auto core = reporter.Median("CoreLoad/100000");
    const auto listOpen = reporter.Median("WeaponListOpen/1000000");
    const auto listing = reporter.Median("CoreListing/1000000");
    if (!window || !core || !listOpen || !listing) {
        std::printf("window load / core load, list opened / listing: not measured\n");
        return smoke ? 1 : 0;
    }
    if (smoke)
        return 0;
    const double ratio = *window / *core;
    std::printf("window load / core load at %d lines (medians): %.2f (goal 1.3)  %s\n", kLines,
                ratio, ratio <= 1.3 ? "PASS" : "MISS");
    // Opening the list shows it: nothing to read from the lines, nothing to measure but the
    // rows in view.
    const double opened = *listOpen / *listing;
    std::printf(
        "weapon list opened / one listing pass at %d lines (medians): %.2f (goal 0.1)  %s\n",
        kLongLines, opened, opened <= 0.1 ? "PASS" : "MISS");
    return 0;
}
