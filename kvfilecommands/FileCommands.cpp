#include "FileCommands.h"

#include "CorePaths.h"
#include "FileQuestions.h"
#include "MergeConflicts.h"
#include "WeaponDocument.h"

#include "WeaponList.h"

#include <QDir>
#include <QWidget>

void TFileCommands::SetDocument(TWeaponDocument* Document) {
    QObject::disconnect(FDiskWatch);
    FDocument = Document;
    if (!FDocument)
        return;
    FDocument->SetDiskQuestion([this] {
        return FQuestions ? FQuestions->AskDiskChanged(&FWindow) : TDiskChangeAnswer::Cancel;
    });
    FDocument->SetMergeSettler([this](TMergeResult& Merge) {
        if (!FQuestions)
            return false;
        const auto values = FQuestions->SettleReloadConflicts(&FWindow, ConflictRows(Merge));
        if (!values)
            return false;
        SettleConflicts(Merge, *values);
        return true;
    });
    FDiskWatch = QObject::connect(FDocument, &TWeaponDocument::DiskChanged, &FWindow, [this] {
        if (FStatus)
            FStatus(QString::fromLatin1(kDiskChangedText));
    });
}

void TFileCommands::SetPendingEdits(TPending Pending, TCommitPending Commit) {
    FPending = std::move(Pending);
    FCommitPending = std::move(Commit);
}

bool TFileCommands::HasUnsavedWork() const {
    return FDocument && (!FDocument->IsClean() || (FPending && FPending()));
}

void TFileCommands::CommitPending(TFileCommand Command) {
    if (FCommitPending)
        FCommitPending(Command);
}

bool TFileCommands::MayDropWork() {
    if (!HasUnsavedWork())
        return true;
    switch (FQuestions ? FQuestions->AskSaveChanges(&FWindow) : TUnsavedAnswer::Cancel) {
    case TUnsavedAnswer::Save:
        // A save that cannot write throws, which ends the caller too; one that writes
        // nothing (no file, a question cancelled) leaves the work unsaved.
        Save();
        return !HasUnsavedWork();
    case TUnsavedAnswer::Discard:
        return true;
    case TUnsavedAnswer::Cancel:
        break;
    }
    return false;
}

bool TFileCommands::Open() {
    if (!FDocument || !FDialogs)
        return false;
    if (FRules.AsksBeforeChoosing && !MayDropWork())
        return false;
    const std::optional<QString> path = FDialogs->AskOpenPath(&FWindow);
    if (!path)
        return false;
    return FRules.AsksBeforeChoosing ? Load(*path) : OpenFile(*path);
}

bool TFileCommands::OpenFile(const QString& Path) {
    return FDocument && MayDropWork() && Load(Path);
}

bool TFileCommands::Load(const QString& Path) {
    // A failed read throws and changes nothing; another file, another history.
    const auto load = [&] { FDocument->Load(Path); };
    if (FBusy)
        FBusy(QStringLiteral("Reading ") + ShownPath(Path), load);
    else
        load();
    // Loaded all the same: the lines are kept and written back as they were.
    if (!HasWeaponList(FDocument->Lines()) && FQuestions)
        FQuestions->TellWarning(&FWindow, QString::fromLatin1(kNoWeaponListText));
    return true;
}

TSaved TFileCommands::Save() {
    if (!FDocument || !FDocument->HasFile())
        return {TSaveOutcome::NoFile, {}};
    // Nothing to write: a save would only change the line breaks of what was read (or
    // rewrite a file that is no weapon file at all).
    if (!FRules.SavesUnchanged && !HasUnsavedWork())
        return {TSaveOutcome::Unchanged, FDocument->Path()};
    const bool saved = Told(FDocument->Path(), [&] {
        return FDocument->Save([this] { CommitPending(TFileCommand::Save); });
    });
    return {saved ? TSaveOutcome::Written : TSaveOutcome::NotSaved, FDocument->Path()};
}

TSaved TFileCommands::SaveAs() {
    if (!FDocument || !FDocument->HasFile() || !FDialogs)
        return {TSaveOutcome::NoFile, {}};
    const std::optional<QString> path = FDialogs->AskSavePath(&FWindow);
    if (!path)
        return {TSaveOutcome::NotSaved, {}};
    // Onto the open file, the save asks as Save does when another program changed it.
    const auto commit = [this] { CommitPending(TFileCommand::SaveAs); };
    const bool saved = Told(*path, [&] {
        return FRules.SaveAsWritesCopy ? FDocument->SaveCopy(*path, commit)
                                       : FDocument->SaveAs(*path, commit);
    });
    return {saved ? TSaveOutcome::Written : TSaveOutcome::NotSaved, *path};
}

bool TFileCommands::Told(const QString& Path, const std::function<bool()>& Write) {
    try {
        return Write();
    } catch (const std::exception&) {
        // The error is told where the window tells errors; the status bar no longer says
        // what it said before, as if the save had not been tried.
        if (FStatus)
            FStatus(QStringLiteral("Not saved .. ") + ShownPath(Path));
        throw;
    }
}

bool TFileCommands::Reload() {
    if (!FDocument || !FDocument->HasFile())
        return false;
    CommitPending(TFileCommand::Other);
    bool reloaded = false;
    const auto reload = [&] { reloaded = FDocument->Reload(); };
    if (FBusy)
        FBusy(QStringLiteral("Reading ") + FDocument->Path(), reload);
    else
        reload();
    return reloaded;
}

void TFileCommands::Undo() {
    if (!FDocument)
        return;
    // What the views hold becomes a step of its own first, so the undo cannot drop it.
    CommitPending(TFileCommand::Undo);
    FDocument->Undo();
}

void TFileCommands::Redo() {
    if (!FDocument)
        return;
    // An edit in the views is a new change, and a new change ends what could be redone.
    CommitPending(TFileCommand::Redo);
    FDocument->Redo();
}

QString ErrorText(const std::exception& Error) {
    return FromCoreText(Error.what());
}

QString ShownPath(const QString& Path) {
    return QDir::toNativeSeparators(Path);
}
