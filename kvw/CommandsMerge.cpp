/*
 * Merges weapon files in two ways: several mods made from one base, and the two sides of a git
 * merge. Merge loads the base and the mods, has MergeMods combine them, and writes the report
 * before the merged file; an open conflict stops the merged file but not the report. MergeFile
 * merges three versions and writes the result, with conflicts marked, over CURRENT or to stdout.
 * Both refuse to read one stream twice, tell conflicts on Run.Err and show in the exit code
 * whether any remain.
 */
#include "ConflictMarkers.h"
#include "Document.h"
#include "Kvw.h"
#include "MergeReport.h"
#include "ModMerge.h"
#include "Output.h"

#include "Errors.h"
#include "TextLines.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>

namespace {
void LoadText(TTextLines& Lines, const std::string& Path) {
    try {
        Lines.LoadFromFile(Path);
    } catch (const EFOpenError& error) {
        throw EKvw(error.what());
    }
}

// The views point into Lines, which must outlive them and stay unchanged meanwhile.
std::vector<std::string_view> ViewsOf(const TTextLines& Lines) {
    std::vector<std::string_view> views;
    views.reserve(static_cast<std::size_t>(Lines.Count()));
    for (int i = 0; i < Lines.Count(); ++i)
        views.push_back(Lines.Get(i));
    return views;
}

// Out starts as "-", which is stdout; an empty Report means that none is wanted.
struct TMergeArgs {
    std::string Base, Out = "-", Report, Prefer = "none";
    std::vector<std::string> Mods;
    bool Quiet = false;
};

// Any name but "later" and "earlier" gives None; the option's IsMember check lets only the three
// known names through.
TModPrefer PreferOf(const std::string& Name) {
    return Name == "later"     ? TModPrefer::Later
           : Name == "earlier" ? TModPrefer::Earlier
                               : TModPrefer::None;
}

void Merge(TRun& Run, const TMergeArgs& Args) {
    std::vector<std::string> inputs{Args.Base};
    inputs.insert(inputs.end(), Args.Mods.begin(), Args.Mods.end());
    for (std::size_t i = 0; i < inputs.size(); ++i)
        for (std::size_t j = i + 1; j < inputs.size(); ++j)
            RefuseOneStreamTwice({inputs[i], inputs[j]});
    // Out is "-" by default, so "--report -" without -o is refused here too: the JSON and the
    // merged lines would mix in one stream.
    if (!Args.Report.empty() && Args.Report == Args.Out)
        throw EKvw("the report and the merged file cannot both go to " + QuotedPath(Args.Out));
    TOutput output(Run, Args.Out);
    std::optional<TOutput> report;
    if (!Args.Report.empty())
        report.emplace(Run, Args.Report);
    // Both targets are checked against every input before the first file is loaded.
    for (const std::string& input : inputs) {
        output.RefuseInputs({input});
        if (report)
            report->RefuseInputs({input});
    }

    TTextLines base;
    LoadText(base, Args.Base);
    // A deque leaves its elements in place as it grows at the end, so the views taken from earlier
    // mods stay valid; a growing vector could move them.
    std::deque<TTextLines> mods;
    std::vector<std::vector<std::string_view>> modViews;
    std::vector<TModFile> files;
    for (const std::string& path : Args.Mods) {
        LoadText(mods.emplace_back(), path);
        modViews.push_back(ViewsOf(mods.back()));
    }
    // Filled in a second loop, when modViews has its final size, so nothing in files can refer to
    // an element that has moved since.
    for (std::size_t m = 0; m < Args.Mods.size(); ++m)
        files.push_back({Args.Mods[m], modViews[m]});
    const std::vector<std::string_view> baseViews = ViewsOf(base);
    const TModPrefer prefer = PreferOf(Args.Prefer);
    const TModMergeResult merged = MergeMods(baseViews, files, prefer);

    // A conflict with a Winner was settled by --prefer, one without is still open. Both are told,
    // even with --quiet.
    for (const TModConflict& conflict : merged.Conflicts)
        Run.Err << "kvw: " << (conflict.Winner ? "settled: " : "conflict: ")
                << Printable(ModConflictText(conflict, Args.Base, Args.Mods)) << "\n";
    const int conflicts = static_cast<int>(merged.Conflicts.size());
    // The report first: a report that cannot be written leaves no merged file without it.
    if (report) {
        const std::vector<TEntryDiff> made = ModContributions(baseViews, files);
        report->WriteThroughStream([&](std::ostream& Out) {
            WriteMergeReport(Out, Args.Base, Args.Mods, Args.Prefer, merged, made);
        });
    }
    if (merged.Merged) {
        output.WriteThroughStream([&](std::ostream& Out) {
            std::string text;
            // Each line, the last one too, ends in CR LF. The text is passed on whenever it
            // exceeds 65536 bytes, so the merged file is not built up a second time as one string.
            for (const std::string& line : merged.Lines) {
                text += output.Shown(line, true);
                text += "\r\n";
                if (text.size() > (1 << 16)) {
                    Out << text;
                    text.clear();
                }
            }
            Out << text;
        });
    }
    // Only an open conflict sets the exit code here; conflicts settled by --prefer count as
    // success.
    if (!merged.Merged) {
        Run.Exit = kExitFound;
        Run.Err << "kvw: merge: "
                << (conflicts == 1 ? "1 conflict" : std::to_string(conflicts) + " conflicts")
                << "; nothing written (--prefer later or --prefer earlier settles "
                << (conflicts == 1 ? "it" : "them") << ")\n";
    } else if (conflicts > 0 && !Args.Quiet) {
        Run.Err << "kvw: merge: "
                << (conflicts == 1 ? "1 conflict" : std::to_string(conflicts) + " conflicts")
                << " settled by --prefer " << Args.Prefer << "\n";
    }
}

struct TMergeFileArgs {
    std::string Current, Base, Other;
    std::vector<std::string> Labels;
    int MarkerSize = 7;
    bool Stdout = false, Quiet = false;
};

// The line break a file's first line ends with (CR LF where it has none), and whether its
// last line has one.
struct TBreaks {
    std::string Break = "\r\n";
    bool Last = true;
};
TBreaks BreaksOf(const std::string& Path) {
    TBreaks breaks;
    // A path built from a u8string has its bytes taken as UTF-8 on every platform, and binary mode
    // keeps the CR visible on Windows.
    std::ifstream in(std::filesystem::path(std::u8string(Path.begin(), Path.end())),
                     std::ios::binary);
    std::string block(1 << 16, '\0');
    // The last, shorter block makes read() fail, so gcount() is what lets it through.
    while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
        const std::string_view read(block.data(), static_cast<std::size_t>(in.gcount()));
        const std::size_t at = read.find_first_of("\r\n");
        if (at != std::string_view::npos) {
            // The first break character decides, so a CR LF split between two blocks is still seen
            // as CR LF: its CR is found first.
            breaks.Break = read[at] == '\n' ? "\n" : "\r\n";
            break;
        }
    }
    // Reading to the end sets failbit, with which the seeks below would fail.
    in.clear();
    in.seekg(0, std::ios::end);
    // An empty file has no last byte to step back to and keeps Last as true. A file of "a", LF,
    // "b" gives an LF Break and a false Last.
    if (in.tellg() > 0) {
        in.seekg(-1, std::ios::end);
        const int last = in.get();
        breaks.Last = last == '\n' || last == '\r';
    }
    return breaks;
}

std::string Side(const std::string& Label, const std::string& Value) {
    return Label + " " + (Value.empty() ? "(none)" : Value);
}

void MergeFile(TRun& Run, const TMergeFileArgs& Args) {
    RefuseOneStreamTwice({Args.Current, Args.Base});
    RefuseOneStreamTwice({Args.Current, Args.Other});
    RefuseOneStreamTwice({Args.Base, Args.Other});
    if (Args.MarkerSize < 1)
        throw EKvw("--marker-size must be 1 or more");
    TTextLines current, base, other;
    LoadText(current, Args.Current);
    LoadText(base, Args.Base);
    LoadText(other, Args.Other);
    // The base goes first, then CURRENT as mine and OTHER as theirs; the messages below pair Mine
    // and Theirs with the labels in that order.
    const TMergeResult merged = MergeTextLines(base, current, other);
    TMarkerStyle style;
    // Missing labels fall back to the paths: with "-L a -L b", CURRENT is a, BASE is b and OTHER
    // keeps its path.
    style.Current = Args.Labels.size() > 0 ? Args.Labels[0] : Args.Current;
    style.Base = Args.Labels.size() > 1 ? Args.Labels[1] : Args.Base;
    style.Other = Args.Labels.size() > 2 ? Args.Labels[2] : Args.Other;
    style.Size = Args.MarkerSize;
    // Taken from CURRENT before the output can replace it.
    const TBreaks breaks = BreaksOf(Args.Current);
    style.Break = breaks.Break;
    style.LastBreak = breaks.Last;
    const TMarkedMerge marked = MarkedMerge(merged, style);
    // --quiet drops only these messages; the markers and the exit code stay the same.
    if (!Args.Quiet)
        for (const TMergeChunk& chunk : merged.Chunks())
            for (const TMergeConflict& conflict : chunk.Conflicts) {
                std::string text = "kvw: merge-file: conflict: ";
                if (conflict.Kind == TMergeConflictKind::Field) {
                    const TEntryKey& entry = *conflict.BaseEntry;
                    text += std::string(EntryListName(entry.List)) + " entry " + entry.Name +
                            " (line " + std::to_string(conflict.MineLine + 1) + ") " +
                            FieldRefName(*conflict.Field) + ": " + Side(style.Base, conflict.Base) +
                            ", " + Side(style.Current, conflict.Mine) + ", " +
                            Side(style.Other, conflict.Theirs);
                } else if (conflict.Kind == TMergeConflictKind::Lines) {
                    text += "lines changed two ways (line " +
                            std::to_string(conflict.MineLine + 1) + " of " + style.Current + ")";
                } else {
                    // An entry the base does not have is named from CURRENT; with neither, the
                    // text tells only what happened.
                    const std::optional<TEntryKey>& entry =
                        conflict.BaseEntry ? conflict.BaseEntry : conflict.MineEntry;
                    text += (entry ? std::string(EntryListName(entry->List)) + " entry " +
                                         entry->Name + " "
                                   : std::string()) +
                            (conflict.Kind == TMergeConflictKind::Removed
                                 ? "changed on one side, removed on the other"
                                 : "moved to two places");
                }
                Run.Err << Printable(text) << "\n";
            }
    // Set up only after the merge is complete, so an error before this point leaves CURRENT as it
    // was.
    TOutput output(Run, Args.Stdout ? "-" : Args.Current);
    output.Write(marked.Text, true);
    // The cap keeps the count apart from the 255 for errors and within the 8 bits POSIX keeps of
    // an exit status, where 256 would read as 0.
    Run.Exit = std::min(marked.Conflicts, 127);
}
} // namespace

void AddMergeCommands(CLI::App& App, TRun& Run) {
    auto args = std::make_shared<TMergeArgs>();
    CLI::App* merge = App.add_subcommand(
        "merge", "Merge mods, each made from BASE, in load order: a field two mods set "
                 "differently is a conflict (exit 1, nothing written) unless --prefer settles "
                 "it; entries several mods add at one place are all kept. To stdout unless -o");
    merge->add_option("BASE", args->Base, "the file the mods were made from")->required();
    merge->add_option("MOD", args->Mods, "the mods, in load order")->required();
    merge->add_option("-o,--output", args->Out,
                      "write the merged file here (not an input; \"-\" for stdout)");
    merge
        ->add_option("--prefer", args->Prefer,
                     "none (the default: conflicts stop the merge), later (the last mod "
                     "listed wins, as a game's load order does) or earlier")
        ->check(CLI::IsMember({"none", "later", "earlier"}));
    merge->add_option("--report", args->Report,
                      "write what each mod changed and every conflict here, as JSON");
    merge->add_flag("--quiet", args->Quiet, "no summary of the conflicts settled");
    merge->callback([&Run, args] { Merge(Run, *args); });

    auto fileArgs = std::make_shared<TMergeFileArgs>();
    CLI::App* mergeFile = App.add_subcommand(
        "merge-file",
        "git's merge driver: merge into CURRENT the changes from BASE to OTHER, field by "
        "field, as git merge-file does; a conflict is marked around the one line or field. "
        "Exit 0 when clean, else the number of conflicts (127 at most); 255 for an error, "
        "CURRENT then unchanged");
    // Each -L takes exactly one value, so a CURRENT that follows is not taken for another label;
    // TakeAll keeps the values of repeated ones.
    mergeFile
        ->add_option("-L", fileArgs->Labels,
                     "a label for the markers, up to three: CURRENT's, BASE's, OTHER's")
        ->allow_extra_args(false)
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    mergeFile->add_option("--marker-size", fileArgs->MarkerSize, "the markers' length (7)");
    mergeFile->add_flag("-p,--stdout", fileArgs->Stdout, "write the result to stdout, not CURRENT");
    mergeFile->add_flag("-q,--quiet", fileArgs->Quiet, "say nothing of the conflicts");
    mergeFile->add_option("CURRENT", fileArgs->Current, "your version; the result goes here")
        ->required();
    mergeFile->add_option("BASE", fileArgs->Base, "the version both came from")->required();
    mergeFile->add_option("OTHER", fileArgs->Other, "the other version")->required();
    mergeFile->callback([&Run, fileArgs] {
        // TakeAll sets no upper limit, so the count is checked here, before any file is read.
        if (fileArgs->Labels.size() > 3)
            throw EKvw("-L is given at most three times");
        MergeFile(Run, *fileArgs);
    });
}
