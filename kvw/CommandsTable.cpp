#include "Document.h"
#include "EntryTable.h"
#include "Errors.h"
#include "GitView.h"

#include <sstream>

namespace {
void WriteText(TRun& Run, const std::string& Text, const std::string& Out) {
    if (Out.empty()) {
        Run.Out.write(Text.data(), static_cast<std::streamsize>(Text.size()));
        return;
    }
    SaveText(Out, Text);
}

void Export(TRun& Run, const std::string& Path, const std::string& Format, bool Textconv,
            const std::string& Out) {
    if (!Out.empty())
        RefuseInputAsOutput(Out, {Path});
    const LineList lines = LoadDocument(Path);
    if (Textconv) {
        std::ostringstream view;
        WriteGitView(lines, Out.empty() ? Run.Out : view);
        if (!Out.empty())
            WriteText(Run, view.str(), Out);
    } else if (Format == "csv" && Out.empty())
        ExportCsv(lines, Run.Out);
    else
        WriteText(Run, Format == "json" ? ExportJson(lines) : ExportCsv(lines), Out);
}

void Import(TRun& Run, const std::string& Path, const std::string& Table, const std::string& Out) {
    (void)Run;
    LineList lines = LoadDocument(Path);
    const std::string text = ReadInput(Table);
    // Nothing to change leaves the file alone, line breaks included.
    if (ImportTable(lines, text) == 0 && Out.empty())
        return;
    SaveDocument(lines, Path, Out);
}
} // namespace

void AddTableCommands(CLI::App& App, TRun& Run) {
    struct TArgs {
        std::string File, Table, Out, Format = "csv";
        bool Textconv = false;
    };
    auto args = std::make_shared<TArgs>();
    CLI::App* exporter = App.add_subcommand(
        "export", "Every entry of both lists as a table: list, line, entry, marker, each field "
                  "by meaning, extra fields. To stdout unless -o");
    exporter->add_option("FILE", args->File, "weapon file")->required();
    CLI::Option* format =
        exporter->add_option("--format", args->Format, "csv (the default) or json")
            ->check(CLI::IsMember({"csv", "json"}));
    exporter
        ->add_flag("--textconv", args->Textconv,
                   "for git diff: every line of the file, entries as meaning=value, LF ends")
        ->excludes(format);
    exporter->add_option("-o,--output", args->Out, "write the table here (not FILE)");
    exporter->callback(
        [&Run, args] { Export(Run, args->File, args->Format, args->Textconv, args->Out); });

    CLI::App* importer = App.add_subcommand(
        "import", "Apply a table made by export (CSV or JSON, \"-\" for stdin): only fields whose "
                  "values differ change. Saves over FILE unless -o");
    importer->add_option("FILE", args->File, "weapon file")->required();
    importer->add_option("TABLE", args->Table, "the table")->required();
    importer->add_option("-o,--output", args->Out, "write the result here instead");
    importer->callback([&Run, args] { Import(Run, args->File, args->Table, args->Out); });
}
