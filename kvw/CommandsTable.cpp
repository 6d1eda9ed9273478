/*
 * Registers export, which turns a weapon file's entries into a table, and import, which applies
 * such a table to a weapon file. Export picks one of three paths: the git view from the whole file
 * in memory, xlsx through a scratch file, or CSV and JSON streamed entry by entry. Import loads
 * the file into an edit session, lets ImportTable change it in place, and then either shows the
 * difference or saves through SaveSession. Both settle where the output goes before reading the
 * weapon file, so a refused output costs no work.
 */
#include "ChangeSummary.h"
#include "Document.h"
#include "EntryTable.h"
#include "Errors.h"
#include "FileAccess.h"
#include "GitView.h"
#include "ImportBase.h"
#include "InputStream.h"
#include "Output.h"
#include "TableRecord.h"
#include "Xlsx.h"

namespace {
// An empty Out sends the table to Run.Out. Format stays csv when the option is not given.
struct TExportArgs {
    std::string Format = "csv", Out;
    bool Bom = false, NoBom = false, Textconv = false;
};

void Export(TRun& Run, const std::string& Path, const TExportArgs& Args) {
    std::optional<TOutput> output;
    if (!Args.Out.empty()) {
        output.emplace(Run, Args.Out);
        // FILE is still to be read when the output is written, so an output that is also the input
        // is refused up front.
        output->RefuseInputs({Path});
    }
    if (Args.Textconv) {
        // git shows every line, so the whole file is read; the view goes out as it is made.
        const LineList lines = LoadDocument(Path);
        if (ListsNoEntries(lines))
            Run.Err << NoEntriesNote(Path);
        if (!output)
            WriteGitView(lines, Run.Out);
        else
            output->WriteThroughStream([&lines](std::ostream& Out) { WriteGitView(lines, Out); });
        return;
    }
    // Past this check the xlsx branch can use output without testing it again.
    if (Args.Format == "xlsx" && !output)
        throw EKvw("xlsx is written to a file: give one with -o");
    // The file streams through: any size costs its entries' names, not its lines.
    const TEntrySource entries =
        EntriesOfFile(Path, [&Run, &Path] { Run.Err << NoEntriesNote(Path); });
    if (Args.Format == "xlsx") {
        output->WriteThroughFile([&entries](const std::string& Scratch) {
            TXlsxWriter writer(Scratch, TableHeader());
            TTableRecord record;
            // Wraps the entries so that one walk of the file serves both needs: each entry goes
            // into the record first and then on to the row builder.
            const TEntrySource recorded = [&](const TEntryLineVisitor& Visit) {
                entries(
                    [&](TEntryList List, std::string_view Name, int Line, std::string_view Text) {
                        record.Add(List, Name, Line, Text);
                        Visit(List, Name, Line, Text);
                    });
            };
            VisitTableRows(recorded, [&writer](const std::vector<std::string>& Cells) {
                writer.AddRow(Cells);
            });
            // The record is complete only once VisitTableRows has walked every entry, so it is set
            // after the rows and before Finish.
            writer.SetRecord(record.Text());
            writer.Finish();
        });
        return;
    }
    // A file is for spreadsheets, which read UTF-8 only with the mark; a stream is for
    // programs, which take the mark for text.
    const bool bom = Args.Bom || (output && !output->IsStream() && !Args.NoBom);
    const auto write = [&](std::ostream& Out) {
        if (Args.Format == "json")
            ExportJson(entries, Out);
        else
            ExportCsv(entries, Out, bom);
    };
    if (!output)
        write(Run.Out);
    else
        output->WriteThroughStream(write);
}

// An empty Out means saving over FILE, and an empty Base means a plain import with no merge.
struct TImportArgs {
    std::string Out, Base;
    bool Quiet = false, DryRun = false;
};

void Import(TRun& Run, const std::string& Path, const std::string& Table, const TImportArgs& Args) {
    // With a base the whole job, dry run and summary included, belongs to ImportAgainstBase;
    // nothing below runs.
    if (!Args.Base.empty()) {
        ImportAgainstBase(Run, {Path, Table, Args.Base, Args.Out, Args.Quiet, Args.DryRun});
        return;
    }
    // FILE and TABLE are both read here, so "-" for both, or one FIFO named twice, must fail
    // before the first read drains it.
    RefuseOneStreamTwice({Path, Table});
    std::optional<TOutput> output;
    // A dry run sets up no output even when -o is given, as its result goes to Run.Out as a diff.
    if (!Args.Out.empty() && !Args.DryRun) {
        output.emplace(Run, Args.Out);
        // Only the table is refused. Writing over FILE is what an import does by default, and
        // SaveSession itself refuses FILE when the output is a stream.
        output->RefuseInputs({Table});
    }
    TEditSession session = LoadSession(Path);
    if (ListsNoEntries(session.Lines()))
        Run.Err << NoEntriesNote(Path);
    TInputStream table(Table);
    // A dry run makes the changes on a copy, to show them.
    std::optional<LineList> before;
    // ImportTable edits the session in place, so the old lines must be copied first or the diff
    // would compare the result with itself. Only a dry run pays for the copy.
    if (Args.DryRun)
        before = session.Lines();
    const TImportResult result = ImportTable(session, table);
    TellImportNotes(Run, result);
    TChangeCount count;
    count.Entries = result.Changed;
    count.Fields = result.Fields;
    if (Args.DryRun) {
        Run.Out << Run.Shown(ChangesText(DiffLineLists(*before, session.Lines())));
        if (!Args.Quiet)
            Run.Err << SummaryLine("import --dry-run", count, 0, "; nothing written");
        return;
    }
    // Nothing to change leaves the file alone, line breaks included; what was done is told
    // once it is done.
    if (result.Changed > 0 || output)
        SaveSession(session, output ? &*output : nullptr);
    if (!Args.Quiet)
        Run.Err << SummaryLine("import", count, 0, "");
}
} // namespace

void AddTableCommands(CLI::App& App, TRun& Run) {
    struct TArgs {
        std::string File, Table;
        TExportArgs Export;
        TImportArgs Import;
    };
    // Shared with both callbacks, which run after this function has returned; the options are
    // bound to fields inside it.
    auto args = std::make_shared<TArgs>();
    CLI::App* exporter = App.add_subcommand(
        "export", "Every entry of both lists as a table: list, line, entry, marker, each field "
                  "by meaning, extra fields. To stdout unless -o");
    exporter->add_option("FILE", args->File, "weapon file")->required();
    // Kept so that --textconv can exclude it: Export returns from the git view before it looks at
    // Format.
    CLI::Option* format =
        exporter
            ->add_option("--format", args->Export.Format,
                         "csv (the default), json or xlsx (every cell text; needs -o)")
            ->check(CLI::IsMember({"csv", "json", "xlsx"}));
    exporter
        ->add_flag("--textconv", args->Export.Textconv,
                   "for git diff: every line of the file, entries as meaning=value, LF ends")
        ->excludes(format);
    exporter->add_option("-o,--output", args->Export.Out,
                         "write the table here (not FILE; \"-\" for stdout)");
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
        "values differ change. Saves over FILE unless -o; says what it changed on stderr");
    importer->add_option("FILE", args->File, "weapon file")->required();
    importer->add_option("TABLE", args->Table, "the table")->required();
    importer->add_option("-o,--output", args->Import.Out,
                         "write the result here instead (\"-\" for stdout)");
    importer
        ->add_option("--base", args->Import.Base,
                     "the file the table was exported from: its changes (the cells that "
                     "differ from ORIGINAL) are merged into FILE, whose own changes stay; a "
                     "cell FILE changed too is a conflict (exit 1, nothing written)")
        ->type_name("ORIGINAL");
    importer->add_flag("--quiet", args->Import.Quiet, "no summary of what changed");
    importer->add_flag("--dry-run", args->Import.DryRun,
                       "show on stdout what would change, as diff does, and write nothing");
    importer->callback([&Run, args] { Import(Run, args->File, args->Table, args->Import); });
}
