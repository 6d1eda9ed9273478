// The table window on a 100,000-line file, each measure beside its floor in the same run:
// opening to a painted table against the editor's own load of the file, sorting a number
// column against sorting the same numbers in a vector; and on a 1,000,000-line file, one
// keystroke in the filter box of the shown window against one listing pass. Run offscreen;
// the ratios of medians are printed after the run.

#include "FixedPathDialogs.h"
#include "MedianReporter.h"
#include "SmokeRun.h"
#include "WeaponFileMaker.h"

#include "EntrySortProxy.h"
#include "EntryTableModel.h"
#include "TableWindow.h"
#include "kvweapon.h"

#include "EntryIndex.h"
#include "FieldEdit.h"
#include "LineList.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTableView>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {
constexpr int kLines = 100'000;
constexpr int kFilterLines = 1'000'000;
constexpr int kRepetitions = 5;

void BenchEditorLoad(benchmark::State& State, const std::string& Path) {
    TVoVodariZoForm form;
    form.SetFileDialogs(std::make_unique<TFixedPathDialogs>(QString::fromStdString(Path)));
    form.show();
    for (auto _ : State) {
        form.LoadButtonClick();
        form.repaint();
        benchmark::DoNotOptimize(form.WeaponLines()->Count());
    }
}

void BenchTableOpen(benchmark::State& State, const std::string& Path) {
    TTableWindow window;
    window.show();
    for (auto _ : State) {
        window.OpenFile(QString::fromStdString(Path));
        window.repaint();
        benchmark::DoNotOptimize(window.Model(TEntryList::Weapon)->rowCount());
    }
}

int ColumnOf(const TEntryTableModel& Model, TRecordField Field) {
    for (int column = 0; column < Model.columnCount(); ++column)
        if (Model.ColumnField(column) == Field)
            return column;
    return 0;
}

// Two number columns in turn, so that every sort reads its values afresh.
void BenchTableSort(benchmark::State& State, const std::string& Path) {
    TTableWindow window;
    window.OpenFile(QString::fromStdString(Path));
    TEntryTableModel& model = *window.Model(TEntryList::Weapon);
    TEntrySortProxy& proxy = *window.Proxy(TEntryList::Weapon);
    const int columns[] = {ColumnOf(model, TRecordField::Damage),
                           ColumnOf(model, TRecordField::WeaponRange)};
    int turn = 0;
    for (auto _ : State) {
        proxy.sort(columns[turn++ % 2], Qt::AscendingOrder);
        benchmark::DoNotOptimize(proxy.rowCount());
    }
}

// The same values (read once, outside the timing) sorted as numbers in a vector.
void BenchVectorSort(benchmark::State& State, const std::string& Path) {
    LineList lines;
    lines.LoadFromFile(Path);
    std::vector<TListedEntry> listed;
    ListEntryLines(lines, WeaponListing(), listed);
    std::vector<double> values[2];
    for (const auto& entry : listed) {
        const std::string& line = lines.Get(entry.Line);
        const TRecordLayout& layout = EntryLayout(TEntryList::Weapon, line);
        for (int k = 0; k < 2; ++k) {
            const auto field = k == 0 ? TRecordField::Damage : TRecordField::WeaponRange;
            const std::string text = ReadField(line, layout, {field, 0}).value_or("");
            double number = 0;
            std::from_chars(text.data(), text.data() + text.size(), number);
            values[k].push_back(number);
        }
    }
    int turn = 0;
    for (auto _ : State) {
        std::vector<double> sorted = values[turn++ % 2];
        std::stable_sort(sorted.begin(), sorted.end());
        benchmark::DoNotOptimize(sorted.data());
    }
}

// A letter typed in the filter box and taken back, as a user corrects a typo: every
// keystroke filters the whole list, the shown table following it.
void BenchTableFilter(benchmark::State& State, const std::string& Path) {
    TTableWindow window;
    window.show();
    window.OpenFile(QString::fromStdString(Path));
    TEntrySortProxy& proxy = *window.Proxy(TEntryList::Weapon);
    const QString filters[] = {QStringLiteral("gu"), QStringLiteral("g")};
    window.FilterBox()->setText(filters[1]);
    int turn = 0;
    for (auto _ : State) {
        window.FilterBox()->setText(filters[turn++ % 2]);
        window.repaint();
        benchmark::DoNotOptimize(proxy.rowCount());
    }
}

void BenchListingPass(benchmark::State& State, const std::string& Path) {
    LineList lines;
    lines.LoadFromFile(Path);
    for (auto _ : State) {
        std::vector<std::string> names;
        ListEntries(lines, WeaponListing(), names);
        benchmark::DoNotOptimize(names.data());
    }
}

void PrintRatio(TMedianReporter& Reporter, const char* What, const std::string& Measured,
                const std::string& Floor, double Goal, int Lines = kLines) {
    const auto measured = Reporter.Median(Measured);
    const auto floor = Reporter.Median(Floor);
    if (!measured || !floor) {
        std::printf("%s: not measured\n", What);
        return;
    }
    const double ratio = *measured / *floor;
    std::printf("%s at %d lines (medians): %.2f (goal %.1f)  %s\n", What, Lines, ratio, Goal,
                ratio <= Goal ? "PASS" : "MISS");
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
    const std::string longPath = (scratch.Path() / "long.dat").string();
    WriteWeaponFile(path, smoke ? 1000 : kLines);
    WriteWeaponFile(longPath, smoke ? 1000 : kFilterLines);
    struct TBench {
        const char* Name;
        void (*Run)(benchmark::State&, const std::string&);
        const std::string& Path;
    };
    const TBench benches[] = {
        {"EditorLoad/100000", BenchEditorLoad, path},
        {"TableOpen/100000", BenchTableOpen, path},
        {"VectorSort/100000", BenchVectorSort, path},
        {"TableSort/100000", BenchTableSort, path},
        {"ListingPass/1000000", BenchListingPass, longPath},
        {"TableFilter/1000000", BenchTableFilter, longPath},
    };
    for (const auto& [name, bench, file] : benches) {
        auto* registered = benchmark::RegisterBenchmark(name, bench, file);
        registered->Unit(benchmark::kMillisecond);
        if (smoke)
            registered->Iterations(1)->Repetitions(2);
        else
            registered->MinTime(0.5)->Repetitions(kRepetitions);
    }
    TMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    if (smoke) {
        // Each ran; the ratios mean nothing at this size.
        for (const auto& bench : benches)
            if (!reporter.Median(bench.Name))
                return 1;
        return 0;
    }
    PrintRatio(reporter, "table open / editor load", "TableOpen/100000", "EditorLoad/100000", 1.5);
    PrintRatio(reporter, "table sort / vector sort", "TableSort/100000", "VectorSort/100000", 3.0);
    PrintRatio(reporter, "filter keystroke / listing pass", "TableFilter/1000000",
               "ListingPass/1000000", 3.0, kFilterLines);
    return 0;
}
