#pragma once

#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <utility>

class QWidget;
class TFileDialogs;
class TFileQuestions;
class TWeaponDocument;

// Where the windows differ in their file commands.
struct TFileRules {
    // Save writes the lines even when nothing changed (they are written in the file's own
    // form: CR LF line breaks); otherwise such a save writes nothing.
    bool SavesUnchanged = false;
    // Save As writes a copy and the document goes on naming the file it has; otherwise the
    // document names the new file from then on.
    bool SaveAsWritesCopy = false;
    // Open asks about unsaved changes before it asks for a file; otherwise after.
    bool AsksBeforeChoosing = false;
};

// The commands that put the window's pending edits into the document first, so that a
// command neither drops nor misses what the user typed. Other: any other command that reads
// or replaces the lines (a comparison, a patch, a merge).
enum class TFileCommand { Save, SaveAs, Undo, Redo, Other };

// What a save did.
enum class TSaveOutcome {
    Written,
    Unchanged, // nothing to write (see TFileRules::SavesUnchanged)
    NoFile,    // no file open
    NotSaved,  // the user cancelled, or reloaded the file another program changed
};
struct TSaved {
    TSaveOutcome Outcome;
    QString Path; // the file written
    bool Done() const {
        return Outcome == TSaveOutcome::Written || Outcome == TSaveOutcome::Unchanged;
    }
};

// The file commands both windows offer on their document, with the questions they ask
// before work could be dropped or another program's change overwritten. The window hands
// over its document, its questions and dialogs and what its views hold that the document
// does not have yet; errors leave a command as the core throws them (see ErrorText), for
// the window to tell.
class TFileCommands {
public:
    TFileCommands(QWidget& Window, const TFileRules& Rules) : FWindow(Window), FRules(Rules) {}

    // The document the commands act on, nullptr for none; its question about a file another
    // program changed is asked here.
    void SetDocument(TWeaponDocument* Document);
    void SetQuestions(TFileQuestions* Questions) { FQuestions = Questions; }
    void SetDialogs(TFileDialogs* Dialogs) { FDialogs = Dialogs; }
    // What the window's views hold that the document does not have yet: whether there is
    // any, and how it goes into the document before Command (which may throw, ending it).
    using TPending = std::function<bool()>;
    using TCommitPending = std::function<void(TFileCommand Command)>;
    void SetPendingEdits(TPending Pending, TCommitPending Commit);
    // Reading a file takes Work; the window shows that it is busy with Doing meanwhile.
    using TBusy = std::function<void(const QString& Doing, const std::function<void()>& Work)>;
    void SetBusy(TBusy Busy) { FBusy = std::move(Busy); }
    // Where a change another program made to the file is told, as soon as it is seen, and
    // a save that failed ("Not saved .. " and the path).
    using TTell = std::function<void(const QString& Text)>;
    void SetStatus(TTell Tell) { FStatus = std::move(Tell); }

    // Changes not saved: in the document, or in the views.
    bool HasUnsavedWork() const;
    // Asks about unsaved work that is about to be dropped and does what the user answers:
    // true when the work is saved or may go, false when the caller must stop.
    bool MayDropWork();
    // The file the user picks, in place of what is open; false when nothing was loaded.
    bool Open();
    // Path in place of what is open, after the question about unsaved work.
    bool OpenFile(const QString& Path);
    TSaved Save();
    TSaved SaveAs();
    // The file as it is on disk merged with the unsaved work, one step of the history, its
    // conflicts settled by the user (TWeaponDocument::Reload); false when nothing changed
    // (no file, or the user cancelled). A failed read throws.
    bool Reload();
    void Undo();
    void Redo();
    // What the window's views hold goes into the document before Command: the one step
    // every command that reads or replaces the lines takes first (the file commands here
    // take it themselves). A value the rules refuse throws, and the command must not run.
    void CommitPending(TFileCommand Command);

private:
    bool Load(const QString& Path);
    // Write to Path; a failure (thrown on) is also told in the status bar.
    bool Told(const QString& Path, const std::function<bool()>& Write);

    QWidget& FWindow;
    TFileRules FRules;
    TWeaponDocument* FDocument = nullptr;
    TFileQuestions* FQuestions = nullptr;
    TFileDialogs* FDialogs = nullptr;
    TPending FPending;
    TCommitPending FCommitPending;
    TBusy FBusy;
    TTell FStatus;
    QMetaObject::Connection FDiskWatch;
};

// The message an error carries, as the user reads it.
QString ErrorText(const std::exception& Error);

// A path as the user reads it: with the system's own separators (Qt's paths have "/").
QString ShownPath(const QString& Path);
