#include "WeaponDocument.h"

#include "CorePaths.h"
#include "DocumentStep.h"

#include "Errors.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QUndoStack>

namespace {
// Whether the file is no longer what Stamp saw. One that cannot be read now (a folder in
// its place, no permission) is left to the save, whose error says what is wrong.
bool Changed(const QString& Path, const TFileStamp& Stamp) {
    try {
        return ::ChangedOnDisk(ToCorePath(Path), Stamp);
    } catch (const EFOpenError&) {
        return false;
    }
}

// The file as it is now, for a save the user agreed to write over it.
TFileStamp StampNow(const QString& Path) {
    try {
        return StampFile(ToCorePath(Path));
    } catch (const EFOpenError&) {
        return {};
    }
}
} // namespace

TWeaponDocument::TWeaponDocument(QObject* Parent) : QObject(Parent), FStack(new QUndoStack(this)) {
    connect(FStack, &QUndoStack::cleanChanged, this, &TWeaponDocument::CleanChanged);
}

TWeaponDocument::~TWeaponDocument() {
    // The stack's steps call back into the document, which is going.
    FStack->disconnect(this);
    delete FStack;
}

void TWeaponDocument::Load(const QString& Path) {
    Known(FSession.Load(ToCorePath(Path))); // a failed read changes nothing
    FStack->clear();
    SetPath(Path);
    Watch();
    emit Loaded();
}

void TWeaponDocument::Close() {
    FSession.Close();
    Known({});
    FStack->clear();
    SetPath({});
    Watch();
    emit Loaded();
}

bool TWeaponDocument::IsOwnFile(const QString& Path) const {
    if (FPath.isEmpty())
        return false;
    const QFileInfo named(FPath), other(Path);
    return named.absoluteFilePath() == other.absoluteFilePath() ||
           (named.exists() && named.canonicalFilePath() == other.canonicalFilePath());
}

bool TWeaponDocument::ChangedOnDisk() const {
    return HasFile() && Changed(FPath, KnownStamp());
}

bool TWeaponDocument::BeforeReload() const {
    return FReloaded && (FReloaded->Dropped || FSession.Done() < FReloaded->Done);
}

const TFileStamp& TWeaponDocument::KnownStamp() const {
    return BeforeReload() ? FReloaded->Stamp : FStamp;
}

const LineList& TWeaponDocument::KnownLines() const {
    return BeforeReload() ? FReloaded->Lines : FKnown;
}

void TWeaponDocument::Known(const TFileStamp& Stamp) {
    // Read or written here: what the file holds is what the lines hold now.
    FStamp = Stamp;
    FKnown = FSession.Lines();
    FReloaded.reset();
}

bool TWeaponDocument::Save(const TCommit& Commit) {
    return Write(FPath, true, false, Commit);
}

bool TWeaponDocument::SaveAs(const QString& Path, const TCommit& Commit) {
    return Write(Path, IsOwnFile(Path), true, Commit);
}

bool TWeaponDocument::SaveCopy(const QString& Path, const TCommit& Commit) {
    return Write(Path, IsOwnFile(Path), false, Commit);
}

bool TWeaponDocument::Write(const QString& Path, bool Named, bool Rename, const TCommit& Commit) {
    TFileStamp unchanged = KnownStamp();
    bool committed = false;
    const auto commit = [&] {
        if (!committed && Commit)
            Commit();
        committed = true;
    };
    for (;;) {
        if (Named && Changed(FPath, unchanged)) {
            const TDiskChangeAnswer answer =
                FAskDiskChanged ? FAskDiskChanged() : TDiskChangeAnswer::Cancel;
            if (answer == TDiskChangeAnswer::Cancel)
                return false;
            if (answer == TDiskChangeAnswer::Reload) {
                // The edits are kept, merged, and as steps the reload can be undone back to.
                commit();
                Reload();
                return false;
            }
            unchanged = StampNow(FPath);
        }
        commit();
        emit AboutToWrite(Path);
        try {
            const std::string target = ToCorePath(Named ? FPath : Path);
            if (Named)
                Known(FSession.SaveTo(target, &unchanged));
            else if (Rename)
                Known(FSession.SaveAs(target));
            else
                FSession.SaveTo(target);
        } catch (const EFCreateError&) {
            // Another program saved after the check: ask again rather than write over it.
            if (Named && Changed(FPath, unchanged))
                continue;
            throw;
        }
        break;
    }
    // A copy elsewhere leaves the named file without the changes: they are still unsaved.
    if (Named || Rename)
        SetClean();
    if (Rename && !Named) {
        SetPath(Path);
        Watch();
    } else if (Named) {
        Watch();
    }
    return true;
}

bool TWeaponDocument::Reload() {
    LineList disk;
    const TFileStamp stamp = disk.LoadFromFile(ToCorePath(FPath)); // a failed read changes nothing
    std::vector<std::string> merged;
    {
        TMergeResult merge = MergeLineLists(KnownLines(), FSession.Lines(), disk);
        if (!merge.Clean() && !(FSettleMerge && FSettleMerge(merge)))
            return false;
        merged = merge.Lines(TMergeSide::Mine);
    }
    TReloaded before{FSession.Done(), false, KnownStamp(), KnownLines()};
    FSession.ReplaceAll(merged);
    Wrap(before.Done);
    const bool stepped = FSession.Done() != before.Done;
    FStamp = stamp;
    FKnown = std::move(disk);
    // Undone, the step gives back lines that lack the file's changes.
    FReloaded.reset();
    if (stepped) {
        before.Done = FSession.Done();
        FReloaded = std::move(before);
    }
    if (FSession.Lines().Lines() == FKnown.Lines()) {
        FSession.MarkClean();
        SetClean();
    } else {
        FSession.MarkNothingClean();
        FStack->resetClean();
    }
    Watch();
    emit Reloaded();
    return true;
}

bool TWeaponDocument::Commit(THistoryStep Step) {
    const int before = FSession.Done();
    const bool made = FSession.Commit(std::move(Step));
    Wrap(before);
    return made;
}

bool TWeaponDocument::ReplaceAll(const std::vector<std::string>& Lines) {
    const int before = FSession.Done();
    const bool made = FSession.ReplaceAll(Lines);
    Wrap(before);
    return made;
}

void TWeaponDocument::Undo() {
    if (FSession.CanUndo())
        FStack->undo();
}

void TWeaponDocument::Redo() {
    if (FSession.CanRedo())
        FStack->redo();
}

void TWeaponDocument::StepBack() {
    const bool reloaded = !BeforeReload();
    const int line = FSession.Undo();
    Tell(FSession.Steps()[static_cast<std::size_t>(FSession.Done())]);
    emit HistoryMoved(line);
    // The reload undone, the lines lack the file's changes again, as before it.
    if (reloaded && BeforeReload() && ChangedOnDisk())
        emit DiskChanged();
}

void TWeaponDocument::StepForward() {
    const int line = FSession.Redo();
    Tell(FSession.Steps()[static_cast<std::size_t>(FSession.Done() - 1)]);
    emit HistoryMoved(line);
}

void TWeaponDocument::Wrap(int Before) {
    // A step the session made is on the stack as one command; steps made after an undo
    // dropped those that could have been redone, and the stack drops them the same way.
    if (FReloaded && Before < FReloaded->Done && FSession.Done() > Before)
        FReloaded->Dropped = true;
    for (int done = Before; done < FSession.Done(); ++done) {
        FStack->push(new TDocumentStep(*this));
        Tell(FSession.Steps()[static_cast<std::size_t>(done)]);
    }
}

void TWeaponDocument::Tell(const THistoryStep& Step) {
    if (Step.Restructures())
        emit Restructured();
    else
        emit LinesChanged(Step.LinesAfter());
}

void TWeaponDocument::SetClean() {
    FStack->setClean();
}

void TWeaponDocument::SetPath(const QString& Path) {
    if (FPath == Path)
        return;
    FPath = Path;
    emit PathChanged(FPath);
}

void TWeaponDocument::Watch() {
    if (!FWatcher) {
        FWatcher = new QFileSystemWatcher(this);
        connect(FWatcher, &QFileSystemWatcher::fileChanged, this, &TWeaponDocument::FileChanged);
    }
    if (!FWatcher->files().isEmpty())
        FWatcher->removePaths(FWatcher->files());
    if (!FPath.isEmpty())
        FWatcher->addPath(FPath);
}

void TWeaponDocument::FileChanged() {
    // A program that saves by replacing the file ends the watch on the old one.
    if (FWatcher->files().isEmpty() && QFileInfo::exists(FPath))
        FWatcher->addPath(FPath);
    if (ChangedOnDisk())
        emit DiskChanged();
}
