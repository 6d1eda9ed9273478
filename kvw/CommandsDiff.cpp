#include "Document.h"
#include "PatchJson.h"

#include "Errors.h"
#include "TextLines.h"

#include <map>
#include <set>

namespace {
std::string EntryLabel(const TEntryKey& Key) {
    return (Key.List == TEntryList::GunAiming ? "% " : "") + Key.Name;
}

std::string Shown(const std::string& Value) {
    return Value.empty() ? "(none)" : Value;
}

void LoadText(TTextLines& Lines, const std::string& Path) {
    try {
        Lines.LoadFromFile(Path);
    } catch (const EFOpenError& error) {
        throw EKvw(error.what());
    }
}

std::string EntryText(const TDiffLine& Line) {
    return std::string(EntryListName(Line.Entry->List)) + " entry " + Line.Entry->Name;
}

std::string LineText(const TDiffLine& Line) {
    return Line.Entry ? EntryText(Line) + " (line " + std::to_string(Line.Line + 1) + ")"
                      : "line " + std::to_string(Line.Line + 1) + ": " + Line.Text;
}

// A line the new version has at another place or in another form, as one change.
std::string MoveText(const TLineMove& Move, const TDiffLine& Was, const TDiffLine& Is) {
    const std::string from = " (line " + std::to_string(Was.Line + 1) + ")";
    const std::string to = " (line " + std::to_string(Is.Line + 1) + ")";
    using K = TLineMove::TKind;
    switch (Move.Kind) {
    case K::Moved:
        return EntryText(Was) + " moved from line " + std::to_string(Was.Line + 1) + " to line " +
               std::to_string(Is.Line + 1);
    case K::MovedChanged:
        return EntryText(Was) + " moved from line " + std::to_string(Was.Line + 1) + " to line " +
               std::to_string(Is.Line + 1) + " and rewritten: " + Was.Text + " -> " + Is.Text;
    case K::OtherList:
        return EntryText(Was) + from + " moved to the " +
               std::string(EntryListName(Is.Entry->List)) + " list as " + Is.Entry->Name + to;
    case K::CommentedOut:
        return EntryText(Was) + from + " commented out" + to;
    case K::Uncommented:
        return EntryText(Is) + to + " taken back in from the comment" + from;
    case K::Unlisted:
        return EntryText(Was) + from + " no longer listed: it is after the end marker" + to;
    case K::Listed:
        return EntryText(Is) + to + " listed: it is before the end marker now" + from;
    case K::Rewritten:
        break;
    }
    return EntryText(Was) + from + " rewritten: " + Was.Text + " -> " + Is.Text;
}

std::string DiffText(const TEntryDiff& Diff) {
    std::string text;
    for (const TEntryChange& change : Diff.Changed) {
        const std::string label = EntryLabel(change.Entry);
        for (const TFieldChange& field : change.Fields)
            text += field.Field.Meaning == TRecordField::Name
                        ? label + " renamed " + Shown(field.New) + "\n"
                        : label + " " + FieldRefName(field.Field) + " " + Shown(field.Old) +
                              " -> " + Shown(field.New) + "\n";
        if (change.WholeLine)
            text += label + " line " + std::to_string(change.OldLine + 1) +
                    " rewritten: " + change.OldText + " -> " + change.NewText + "\n";
    }
    // The lines the moves tell of, by their line in either version.
    std::map<int, const TDiffLine*> removed, added;
    for (const TLineHunk& hunk : Diff.Hunks) {
        for (const TDiffLine& line : hunk.Removed)
            removed[line.Line] = &line;
        for (const TDiffLine& line : hunk.Added)
            added[line.Line] = &line;
    }
    std::map<int, const TLineMove*> movedFrom;
    std::set<int> movedTo;
    for (const TLineMove& move : Diff.Moves)
        if (removed.count(move.OldLine) && added.count(move.NewLine)) {
            movedFrom[move.OldLine] = &move;
            movedTo.insert(move.NewLine);
        }
    for (const TLineHunk& hunk : Diff.Hunks) {
        // Lines a step takes in around its change (so that it fits in one place) are no change.
        std::size_t head = 0;
        while (head < hunk.Removed.size() && head < hunk.Added.size() &&
               hunk.Removed[head].Text == hunk.Added[head].Text)
            ++head;
        std::size_t tail = 0;
        while (tail < hunk.Removed.size() - head && tail < hunk.Added.size() - head &&
               hunk.Removed[hunk.Removed.size() - 1 - tail].Text ==
                   hunk.Added[hunk.Added.size() - 1 - tail].Text)
            ++tail;
        for (std::size_t k = head; k + tail < hunk.Removed.size(); ++k) {
            const TDiffLine& line = hunk.Removed[k];
            const auto move = movedFrom.find(line.Line);
            text += move == movedFrom.end()
                        ? "- " + LineText(line) + "\n"
                        : MoveText(*move->second, line, *added.at(move->second->NewLine)) + "\n";
        }
        for (std::size_t k = head; k + tail < hunk.Added.size(); ++k)
            if (!movedTo.count(hunk.Added[k].Line))
                text += "+ " + LineText(hunk.Added[k]) + "\n";
    }
    return text;
}

void Diff(TRun& Run, const std::string& OldPath, const std::string& NewPath, bool Json,
          const std::string& Out) {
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
    Run.Exit = diff.Empty() ? 0 : 1;
}

void Patch(TRun& Run, const std::string& Path, const std::string& PatchPath, bool Force,
           const std::string& Out) {
    RefuseOneStreamTwice({Path, PatchPath});
    if (!Out.empty())
        RefuseInputAsOutput(Out, {PatchPath});
    TEditSession session = LoadSession(Path);
    const TEntryDiff diff = PatchFromJson(ReadInput(PatchPath));
    LineList lines = session.Lines();
    const std::vector<TPatchConflict> conflicts = ApplyEntryDiff(lines, diff, Force);
    for (const TPatchConflict& conflict : conflicts)
        Run.Err << Printable(Path + ": conflict: " + conflict.Message) << "\n";
    if (!conflicts.empty()) {
        Run.Exit = 1;
        if (!Force) {
            Run.Err << "kvw: nothing written; --force applies the rest\n";
            return;
        }
    }
    // The carried-over patch is one step of the session, saved as kvw set saves.
    if (!session.ReplaceAll(lines.Lines()) && Out.empty())
        return;
    SaveSession(session, Out);
}
} // namespace

void AddDiffCommands(CLI::App& App, TRun& Run) {
    struct TArgs {
        std::string Old, New, Patch, Out;
        bool Json = false, Force = false;
    };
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
