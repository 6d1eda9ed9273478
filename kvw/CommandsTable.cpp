#include "Document.h"
#include "EntryTable.h"
#include "Errors.h"
#include "FileAccess.h"

#include <iostream>
#include <iterator>

namespace {
std::string ReadText(const std::string& Path) {
    if (Path == "-")
        return {std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    std::string text;
    try {
        ReadFileInPieces(Path, [&text](std::string_view Piece) { text += Piece; });
    } catch (const EFOpenError& error) {
        throw EKvw(error.what());
    }
    return text;
}

void WriteText(TRun& Run, const std::string& Text, const std::string& Out) {
    if (Out.empty()) {
        Run.Out.write(Text.data(), static_cast<std::streamsize>(Text.size()));
        return;
    }
    bool given = false;
    try {
        ReplaceFileContents(Out, [&]() -> std::string_view {
            if (given)
                return {};
            given = true;
            return Text;
        });
    } catch (const EFCreateError& error) {
        throw EKvw(error.what());
    }
}

void Export(TRun& Run, const std::string& Path, const std::string& Format, const std::string& Out) {
    const LineList lines = LoadDocument(Path);
    if (Format == "csv" && Out.empty())
        ExportCsv(lines, Run.Out);
    else
        WriteText(Run, Format == "json" ? ExportJson(lines) : ExportCsv(lines), Out);
}

void Import(TRun& Run, const std::string& Path, const std::string& Table, const std::string& Out) {
    (void)Run;
    TEditSession session = LoadSession(Path);
    const std::string text = ReadText(Table);
    LineList imported = session.Lines();
    ImportTable(imported, text);
    // Each changed line is a step of the session; nothing to change leaves the file alone,
    // line breaks included.
    bool changed = false;
    for (int line = 0; line < imported.Count(); ++line)
        changed = session.Replace(line, imported.Get(line)) || changed;
    if (!changed && Out.empty())
        return;
    SaveSession(session, Out);
}
} // namespace

void AddTableCommands(CLI::App& App, TRun& Run) {
    struct TArgs {
        std::string File, Table, Out, Format = "csv";
    };
    auto args = std::make_shared<TArgs>();
    CLI::App* exporter = App.add_subcommand(
        "export", "Every entry of both lists as a table: list, line, entry, marker, each field "
                  "by meaning, extra fields. To stdout unless -o");
    exporter->add_option("FILE", args->File, "weapon file")->required();
    exporter->add_option("--format", args->Format, "csv (the default) or json")
        ->check(CLI::IsMember({"csv", "json"}));
    exporter->add_option("-o,--output", args->Out, "write the table here");
    exporter->callback([&Run, args] { Export(Run, args->File, args->Format, args->Out); });

    CLI::App* importer = App.add_subcommand(
        "import", "Apply a table made by export (CSV or JSON, \"-\" for stdin): only fields whose "
                  "values differ change. Saves over FILE unless -o");
    importer->add_option("FILE", args->File, "weapon file")->required();
    importer->add_option("TABLE", args->Table, "the table")->required();
    importer->add_option("-o,--output", args->Out, "write the result here instead");
    importer->callback([&Run, args] { Import(Run, args->File, args->Table, args->Out); });
}
