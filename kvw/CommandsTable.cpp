/*
 * Turns a file into a table or a git view, and applies a table back to a file. Export has three
 * routes: the git view, made from the whole loaded document; xlsx, built row by row; and CSV or
 * JSON, streamed from an entry source. Whatever the route, output to a file goes through
 * SaveThroughScratch, and only stdout is written directly. Import lets ImportTable change an edit
 * session, which is then saved if a value changed or -o was given.
 */
#include "Document.h"
#include "EntryTable.h"
#include "Errors.h"
#include "FileAccess.h"
#include "GitView.h"
#include "InputStream.h"
#include "ScratchSave.h"
#include "Xlsx.h"

#include <fstream>

namespace {
struct TExportArgs {
    std::string Format = "csv", Out;
    bool Bom = false, NoBom = false, Textconv = false;
};

void Export(TRun& Run, const std::string& Path, const TExportArgs& Args) {
    // Export reads its input while the output is being made, so the two must not be the same file.
    if (!Args.Out.empty())
        RefuseInputAsOutput(Args.Out, {Path});
    if (Args.Textconv) {
        // git shows every line, so the whole file is read; the view goes out as it is made.
        const LineList lines = LoadDocument(Path);
        if (Args.Out.empty()) {
            WriteGitView(lines, Run.Out);
            return;
        }
        SaveThroughScratch(Args.Out, [&lines](const std::string& Scratch) {
            // Binary mode keeps line ends as WriteGitView makes them; text mode on Windows would
            // turn each LF into CR LF.
            std::ofstream out(Scratch, std::ios::binary);
            WriteGitView(lines, out);
            // Closed before the test, because closing flushes what is still buffered and a full
            // disk may show only then.
            out.close();
            if (!out)
                throw EKvw("cannot write the view to " + Scratch);
        });
        return;
    }
    // Refused before the entries are read. The git view has returned by now, so this concerns
    // tables only.
    if (Args.Format == "xlsx" && Args.Out.empty())
        throw EKvw("xlsx is written to a file: give one with -o");
    // The file streams through: any size costs its entries' names, not its lines.
    const TEntrySource entries = EntriesOfFile(Path);
    if (Args.Format == "xlsx") {
        SaveThroughScratch(Args.Out, [&entries](const std::string& Scratch) {
            // The header is handed over at construction and the rows follow in the order visited;
            // Finish has to come after the last of them.
            TXlsxWriter writer(Scratch, TableHeader());
            VisitTableRows(entries, [&writer](const std::vector<std::string>& Cells) {
                writer.AddRow(Cells);
            });
            writer.Finish();
        });
        return;
    }
    // A file is for spreadsheets, which read UTF-8 only with the mark; a pipe is for
    // programs, which take the mark for text.
    const bool bom = Args.Bom || (!Args.Out.empty() && !Args.NoBom);
    // So -o alone gives a mark, -o with --no-bom gives none, and stdout gets one only with --bom.
    // JSON is written without regard to it.
    if (Args.Out.empty()) {
        if (Args.Format == "json")
            ExportJson(entries, Run.Out);
        else
            ExportCsv(entries, Run.Out, bom);
        return;
    }
    // To a file through a scratch file: written as made, saved safely.
    SaveThroughScratch(Args.Out, [&](const std::string& Scratch) {
        // The stream lives inside the callback and is closed there, so nothing still holds the
        // scratch file open when SaveThroughScratch carries on.
        std::ofstream out(Scratch, std::ios::binary);
        if (Args.Format == "json")
            ExportJson(entries, out);
        else
            ExportCsv(entries, out, bom);
        out.close();
        if (!out)
            throw EKvw("cannot write the table to " + Scratch);
    });
}

void Import(TRun& Run, const std::string& Path, const std::string& Table, const std::string& Out) {
    // A single stream such as stdin cannot supply both: reading it for one would leave nothing for
    // the other.
    RefuseOneStreamTwice({Path, Table});
    // Only the table is guarded, since FILE is the default place to save.
    if (!Out.empty())
        RefuseInputAsOutput(Out, {Table});
    TEditSession session = LoadSession(Path);
    TInputStream table(Table);
    // The changes are made to the session in memory, so an exception from here leaves the file as
    // it was.
    const TImportResult result = ImportTable(session, table);
    // Reported even when nothing else changed and no file gets written, so the user learns why a
    // differing cell had no effect.
    if (result.Kept > 0)
        Run.Err << "kvw: kept the stored text of " << result.Kept
                << " value(s) that differ in number format only (such as 25 for 25.0)\n";
    // Nothing to change leaves the file alone, line breaks included.
    if (result.Changed == 0 && Out.empty())
        return;
    SaveSession(session, Out);
}
} // namespace

void AddTableCommands(CLI::App& App, TRun& Run) {
    struct TArgs {
        std::string File, Table, Out;
        TExportArgs Export;
    };
    auto args = std::make_shared<TArgs>();
    CLI::App* exporter = App.add_subcommand(
        "export", "Every entry of both lists as a table: list, line, entry, marker, each field "
                  "by meaning, extra fields. To stdout unless -o");
    exporter->add_option("FILE", args->File, "weapon file")->required();
    // Kept so that --textconv can exclude it: the git view has one fixed form, and asking for both
    // is a parse error.
    CLI::Option* format =
        exporter
            ->add_option("--format", args->Export.Format,
                         "csv (the default), json or xlsx (every cell text; needs -o)")
            ->check(CLI::IsMember({"csv", "json", "xlsx"}));
    exporter
        ->add_flag("--textconv", args->Export.Textconv,
                   "for git diff: every line of the file, entries as meaning=value, LF ends")
        ->excludes(format);
    exporter->add_option("-o,--output", args->Export.Out, "write the table here (not FILE)");
    // Kept for --no-bom below, which contradicts it.
    CLI::Option* bom = exporter->add_flag(
        "--bom", args->Export.Bom,
        "start CSV with a UTF-8 byte-order mark, as it does with -o, on stdout too");
    exporter
        ->add_flag("--no-bom", args->Export.NoBom,
                   "no byte-order mark in a CSV file written with -o (stdout has none)")
        ->excludes(bom);
    exporter->callback([&Run, args] { Export(Run, args->File, args->Export); });

    CLI::App* importer = App.add_subcommand(
        "import",
        "Apply a table made by export (CSV, JSON or xlsx, \"-\" for stdin): only fields whose "
        "values differ change. Saves over FILE unless -o");
    importer->add_option("FILE", args->File, "weapon file")->required();
    importer->add_option("TABLE", args->Table, "the table")->required();
    importer->add_option("-o,--output", args->Out, "write the result here instead");
    importer->callback([&Run, args] { Import(Run, args->File, args->Table, args->Out); });
}
