/*
 * Carries the edits made in a table into a later version of the file the table came from, by a
 * three-way merge. The base file is loaded and copied, the table is imported into the copy, and
 * the merge then weighs the base, the session's lines and the copy against each other. The import
 * also yields a row index, which the conflict messages use to point back into the table. Conflicts
 * end the run before the session is touched; a dry run ends after showing the changes.
 */
#include "ImportBase.h"

#include "ChangeSummary.h"
#include "EntryMerge.h"
#include "EntryTable.h"
#include "InputStream.h"
#include "Kvw.h"
#include "Output.h"
#include "TableColumns.h"

namespace {
// The table's column that holds Field.
std::string ColumnOf(const TFieldRef& Field) {
    // A field without a meaning is known by number alone. Number 1 has the marker column, and all
    // other numbers share the extra column, so a conflict there names the column but not the
    // number.
    if (Field.Meaning)
        return FieldRefName(Field);
    return std::string(Field.Number == 1 ? kMarkerColumn : kExtraColumn);
}

std::string Shown(const std::string& Value) {
    return Value.empty() ? "(none)" : Value;
}

std::string ConflictText(const TMergeConflict& Conflict, const TImportResult& Rows,
                         const TImportBaseArgs& Args) {
    // RowOfLine is indexed by the zero-based base line. A line below zero or past its end gives 0,
    // the same value that stands for a line without a row, and 0 reads "no row" below.
    const int row = Conflict.BaseLine >= 0 &&
                            static_cast<std::size_t>(Conflict.BaseLine) < Rows.RowOfLine.size()
                        ? Rows.RowOfLine[static_cast<std::size_t>(Conflict.BaseLine)]
                        : 0;
    const std::string entry =
        Conflict.BaseEntry ? std::string(EntryListName(Conflict.BaseEntry->List)) + " entry " +
                                 Conflict.BaseEntry->Name
                           : "line " + std::to_string(Conflict.BaseLine + 1) + " of " + Args.Base;
    const std::string place = row > 0 ? "row " + std::to_string(row) : "no row";
    switch (Conflict.Kind) {
    case TMergeConflictKind::Field:
        // A Field conflict must carry its Field, which is read here unchecked. Theirs is the
        // table's value and Mine the file's, as set by the argument order of the merge call in
        // ImportAgainstBase.
        return place + ", column " + ColumnOf(*Conflict.Field) + " (" + entry + "): " + Args.Base +
               " " + Shown(Conflict.Base) + ", " + Args.Table + " " + Shown(Conflict.Theirs) +
               ", " + Args.Path + " " + Shown(Conflict.Mine);
    case TMergeConflictKind::Removed:
        return place + " (" + entry + "): the table changes it, " + Args.Path +
               " removed it or no longer lists it";
    case TMergeConflictKind::Moved:
    case TMergeConflictKind::Lines:
        break;
    }
    return place + " (" + entry + "): the table and " + Args.Path + " changed it two ways";
}
void TellUnrowed(TRun& Run, const TImportResult& Result) {
    if (Result.Unrowed == 0)
        return;
    std::string names;
    for (const std::string& name : Result.UnrowedNames)
        names += (names.empty() ? "" : ", ") + name;
    // The names can be fewer than the count: 12 entries with 10 names end in ", and 2 more".
    if (Result.Unrowed > static_cast<int>(Result.UnrowedNames.size()))
        names += ", and " +
                 std::to_string(Result.Unrowed - static_cast<int>(Result.UnrowedNames.size())) +
                 " more";
    Run.Err << "kvw: " << Result.Unrowed << (Result.Unrowed == 1 ? " entry has" : " entries have")
            << " no row in the table and " << (Result.Unrowed == 1 ? "is" : "are") << " left as "
            << (Result.Unrowed == 1 ? "it is" : "they are") << ": " << Printable(names) << "\n";
}

void TellKeptValues(TRun& Run, const TImportResult& Result) {
    if (Result.Kept > 0)
        Run.Err << "kvw: kept the stored text of " << Result.Kept
                << " value(s) that differ in number format only (such as 25 for 25.0)\n";
}

} // namespace

void TellImportNotes(TRun& Run, const TImportResult& Result) {
    TellKeptValues(Run, Result);
    TellUnrowed(Run, Result);
}

void ImportAgainstBase(TRun& Run, const TImportBaseArgs& Args) {
    RefuseOneStreamTwice({Args.Path, Args.Table, Args.Base});
    RefuseOneStreamTwice({Args.Path, Args.Base});
    RefuseOneStreamTwice({Args.Table, Args.Base});
    std::optional<TOutput> output;
    // Set up before any input is loaded, so an output that is also the table or the base is
    // refused first. A dry run writes no result and so makes no output.
    if (!Args.Out.empty() && !Args.DryRun) {
        output.emplace(Run, Args.Out);
        output->RefuseInputs({Args.Table, Args.Base});
    }
    // The table's changes: its cells that differ from the file it was made from.
    const LineList original = LoadDocument(Args.Base);
    // The import edits this copy in place, while the original has to stay as loaded to serve as
    // the merge's common ancestor. With 9 in the base, 20 in the table and 9 in the file, the
    // merge takes 20; with 30 in the file it is a conflict.
    LineList changed = original;
    TInputStream table(Args.Table);
    const TImportResult rows = ImportTable(changed, table);
    TellImportNotes(Run, rows);

    TEditSession session = LoadSession(Args.Path);
    if (ListsNoEntries(session.Lines()))
        Run.Err << NoEntriesNote(Args.Path);
    const TMergeResult merged = MergeLineLists(original, session.Lines(), changed);
    int conflicts = 0;
    for (const TMergeChunk& chunk : merged.Chunks())
        for (const TMergeConflict& conflict : chunk.Conflicts) {
            ++conflicts;
            Run.Err << "kvw: conflict: " << Printable(ConflictText(conflict, rows, Args)) << "\n";
        }
    const std::string command = Args.DryRun ? "import --base --dry-run" : "import --base";
    if (conflicts > 0) {
        Run.Exit = kExitFound;
        Run.Err << "kvw: " << command << ": " << ConflictCount(conflicts) << "; nothing written\n";
        return;
    }
    // The return above leaves no conflict to settle here, so asking for the Mine side does not
    // drop an edit from the table.
    const std::vector<std::string> lines = merged.Lines(TMergeSide::Mine);
    LineList result;
    for (const std::string& line : lines)
        result.Insert(result.Count(), line);
    // Compared with the file's present lines and not with the base, so changes the file already
    // had are left out of the count and of the dry run's text.
    const TEntryDiff diff = DiffLineLists(session.Lines(), result);
    const TChangeCount count = CountChanges(diff);
    if (Args.DryRun) {
        Run.Out << Run.Shown(ChangesText(diff));
        if (!Args.Quiet)
            Run.Err << SummaryLine(command, count, 0, "; nothing written");
        return;
    }
    const bool made = session.ReplaceAll(lines);
    // Nothing to change leaves the file alone, line breaks included.
    if (made || output)
        SaveSession(session, output ? &*output : nullptr);
    if (!Args.Quiet)
        Run.Err << SummaryLine(command, count, 0, "");
}
