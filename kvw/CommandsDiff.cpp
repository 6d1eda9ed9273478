/*
 * Compares two files into a TEntryDiff and prints it as text or as a JSON patch, and carries such
 * a patch onto a file. The two commands meet in the JSON: what PatchToJson writes is read back by
 * PatchFromJson, then applied to a list of lines taken from the session. Both share one argument
 * block, in which Old holds FILE for the patch command. Output text goes to Run.Out, conflicts to
 * Run.Err and the status to Run.Exit.
 */
#include "Document.h"
#include "PatchJson.h"

#include "Errors.h"
#include "TextLines.h"

namespace {
// The prefix keeps a gun-aiming entry apart from a weapon of the same name in the printed lines.
std::string EntryLabel(const TEntryKey& Key) {
    return (Key.List == TEntryList::GunAiming ? "% " : "") + Key.Name;
}

// Without the placeholder an empty value would leave one side of the arrow blank; empty to 5 reads
// "(none) -> 5".
std::string Shown(const std::string& Value) {
    return Value.empty() ? "(none)" : Value;
}

// Only EFOpenError becomes an EKvw; anything else LoadFromFile throws passes through as it is.
void LoadText(TTextLines& Lines, const std::string& Path) {
    try {
        Lines.LoadFromFile(Path);
    } catch (const EFOpenError& error) {
        throw EKvw(error.what());
    }
}

std::string DiffText(const TEntryDiff& Diff) {
    std::string text;
    for (const TEntryChange& change : Diff.Changed) {
        const std::string label = EntryLabel(change.Entry);
        for (const TFieldChange& field : change.Fields)
            text += label + " " + FieldRefName(field.Field) + " " + Shown(field.Old) + " -> " +
                    Shown(field.New) + "\n";
        // Tested apart from the fields, so a change that carries both prints both.
        if (change.WholeLine)
            text += label + " line " + std::to_string(change.OldLine + 1) +
                    " rewritten: " + change.OldText + " -> " + change.NewText + "\n";
    }
    for (const TLineHunk& hunk : Diff.Hunks) {
        // A hunk's removed lines come before its added ones. An entry is named by list and name;
        // any other line shows its text.
        for (const TDiffLine& line : hunk.Removed)
            text += line.Entry
                        ? "- " + std::string(EntryListName(line.Entry->List)) + " entry " +
                              line.Entry->Name + " (line " + std::to_string(line.Line + 1) + ")\n"
                        : "- line " + std::to_string(line.Line + 1) + ": " + line.Text + "\n";
        for (const TDiffLine& line : hunk.Added)
            text += line.Entry
                        ? "+ " + std::string(EntryListName(line.Entry->List)) + " entry " +
                              line.Entry->Name + " (line " + std::to_string(line.Line + 1) + ")\n"
                        : "+ line " + std::to_string(line.Line + 1) + ": " + line.Text + "\n";
    }
    return text;
}

void Diff(TRun& Run, const std::string& OldPath, const std::string& NewPath, bool Json,
          const std::string& Out) {
    // The output path is checked before either file is read, so a refused one costs no comparison.
    if (!Out.empty())
        RefuseInputAsOutput(Out, {OldPath, NewPath});
    RefuseOneStreamTwice({OldPath, NewPath});
    TEntryDiff diff;
    {
        // Each file is held once as it was read, its lines views into it, and let go once
        // compared: the changes hold their own bytes.
        TTextLines before;
        TTextLines after;
        LoadText(before, OldPath);
        LoadText(after, NewPath);
        diff = DiffTextLines(before, after);
    }
    const std::string text = Json ? PatchToJson(diff) : DiffText(diff);
    if (Out.empty())
        Run.Out << text;
    else
        SaveText(Out, text);
    // Exit 1 here means that the files differ, not that the command failed; failures leave as
    // exceptions.
    Run.Exit = diff.Empty() ? 0 : 1;
}

void Patch(TRun& Run, const std::string& Path, const std::string& PatchPath, bool Force,
           const std::string& Out) {
    RefuseOneStreamTwice({Path, PatchPath});
    // FILE is left out of this check because saving over it is the default; only the patch must
    // not be overwritten.
    if (!Out.empty())
        RefuseInputAsOutput(Out, {PatchPath});
    TEditSession session = LoadSession(Path);
    const TEntryDiff diff = PatchFromJson(ReadInput(PatchPath));
    // The patch is applied to this separate list, so the session keeps the lines it loaded until
    // ReplaceAll hands the result over.
    LineList lines = session.Lines();
    const std::vector<TPatchConflict> conflicts = ApplyEntryDiff(lines, diff, Force);
    for (const TPatchConflict& conflict : conflicts)
        Run.Err << Printable(Path + ": conflict: " + conflict.Message) << "\n";
    if (!conflicts.empty()) {
        // The exit code stays 1 even when --force goes on to save the changes that did not
        // conflict.
        Run.Exit = 1;
        if (!Force) {
            Run.Err << "kvw: nothing written; --force applies the rest\n";
            return;
        }
    }
    // The carried-over patch is one step of the session, saved as kvw set saves.
    if (!session.ReplaceAll(lines.Lines()) && Out.empty())
        return;
    // Also reached when the patch changed nothing but -o was given: the output is then still
    // written.
    SaveSession(session, Out);
}
} // namespace

void AddDiffCommands(CLI::App& App, TRun& Run) {
    struct TArgs {
        std::string Old, New, Patch, Out;
        bool Json = false, Force = false;
    };
    // The callbacks run when the command line is parsed, after this function has returned, so the
    // arguments live in a shared block that each callback holds.
    auto args = std::make_shared<TArgs>();
    CLI::App* diff = App.add_subcommand(
        "diff", "What changed, entry by entry and field by field; exit 1 when the files differ");
    diff->add_option("OLD", args->Old, "the old file")->required();
    diff->add_option("NEW", args->New, "the new file")->required();
    diff->add_flag("--json", args->Json, "print the changes as a patch for kvw patch");
    diff->add_option("-o,--output", args->Out, "write them here instead (not OLD or NEW)");
    diff->callback([&Run, args] { Diff(Run, args->Old, args->New, args->Json, args->Out); });

    CLI::App* patch = App.add_subcommand(
        "patch", "Carry a patch made by diff --json onto FILE: a field is set where it has the "
                 "old value and left where it has the new one; any other value is a conflict "
                 "(exit 1, nothing written unless --force). What is already done is left, so a "
                 "second run changes nothing. Saves over FILE unless -o");
    patch->add_option("FILE", args->Old, "weapon file")->required();
    patch->add_option("PATCH", args->Patch, "the patch (\"-\" for stdin)")->required();
    patch->add_flag("--force", args->Force, "make every change that does not conflict");
    patch->add_option("-o,--output", args->Out, "write the result here instead");
    patch->callback([&Run, args] { Patch(Run, args->Old, args->Patch, args->Force, args->Out); });
}
