/*
 * Holds the weapon file together with what is laid over it, a comparison with another file and the
 * marks of a merge, and turns the file's signals into its own. Edits are passed to FFile and come
 * back through Changed, which remakes the comparison before listeners are told.
 */
#include "TableDocument.h"

#include "ComparisonRows.h"
#include "CorePaths.h"

TTableDocument::TTableDocument(QObject* Parent) : QObject(Parent) {
    connect(&FFile, &TWeaponDocument::LinesChanged, this,
            [this](const std::vector<int>& Lines) { Changed(Lines, false); });
    // Marks are kept by line number, so once lines come or go they could point at other entries.
    connect(&FFile, &TWeaponDocument::Restructured, this, [this] {
        FModMarks.clear();
        Changed({}, true);
    });
    // With no marks there is nothing to take away, and the early return spares the views a reset.
    connect(&FFile, &TWeaponDocument::HistoryMoved, this, [this] {
        if (FModMarks.empty())
            return;
        FModMarks.clear();
        emit RowsReset();
    });
    connect(&FFile, &TWeaponDocument::Loaded, this, [this] {
        FModMarks.clear();
        emit Loading();
        Changed({}, true);
    });
    connect(&FFile, &TWeaponDocument::CleanChanged, this, &TTableDocument::StateChanged);
    connect(&FFile, &TWeaponDocument::PathChanged, this, &TTableDocument::StateChanged);
}

void TTableDocument::Edit(const std::vector<TEntryEdit>& Edits) {
    FFile.Commit(EntryEditsStep(FFile.Lines(), Edits));
}

void TTableDocument::ReplaceAll(const LineList& Lines) {
    FFile.ReplaceAll(Lines.Lines());
}

void TTableDocument::Commit(THistoryStep Step) {
    FFile.Commit(std::move(Step));
}

// Works on local objects until the comparison is complete, so a failed load or a false return
// leaves the earlier comparison in place.
bool TTableDocument::Compare(const QString& Path, const TDiffProgress& Progress) {
    LineList theirs;
    theirs.LoadFromFile(ToCorePath(Path));
    std::optional<TComparison> comparison = TComparison::Made(FFile.Lines(), theirs, Progress);
    if (!comparison)
        return false;
    FTheirs = std::move(theirs);
    FTheirPath = Path;
    FComparison = std::move(*comparison);
    emit RowsReset();
    emit StateChanged();
    return true;
}

void TTableDocument::StopComparing() {
    // Must precede Recompare, which makes an empty comparison only when FTheirs is unset.
    FTheirs.reset();
    FTheirPath.clear();
    Recompare();
    emit RowsReset();
    emit StateChanged();
}

void TTableDocument::Recompare() {
    FComparison = FTheirs ? TComparison(FFile.Lines(), *FTheirs) : TComparison();
}

void TTableDocument::Changed(const std::vector<int>& Lines, bool Restructured) {
    // The old comparison is kept aside to tell whether the set of rows has changed.
    const TComparison before = std::move(FComparison);
    Recompare();
    // Rows come and go when lines do, or when the entries only the other file has are others
    // (an entry taken, or renamed to another of theirs).
    if (Restructured || !SameRows(before, FComparison))
        emit RowsReset();
    else
        emit LinesChanged(Lines);
    emit StateChanged();
}

// Call after the merged lines are in place, since restructuring, loading or moving in the history
// clears the marks.
void TTableDocument::SetModMarks(std::vector<TModMark> Marks) {
    FModMarks = std::move(Marks);
    emit RowsReset();
}

// A mark on the field itself wins wherever it stands in the list; a mark on the whole entry is
// returned only after all have been searched.
const TModMark* TTableDocument::ModMarkAt(int Line, TRecordField Field) const {
    const TModMark* entry = nullptr;
    for (const TModMark& mark : FModMarks) {
        if (mark.Line != Line)
            continue;
        if (mark.Field == Field)
            return &mark;
        if (!mark.Field)
            entry = &mark;
    }
    return entry;
}
