#pragma once

#include "DiskAnswers.h"

#include "EditSession.h"
#include "EntryMerge.h"
#include "FileStamp.h"
#include "LineList.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class QFileSystemWatcher;
class QUndoStack;

// The open weapon file as both windows edit it: the core's session (lines, history, clean
// state) with its history as one undo stack, the file's name, and the file commands with
// the rule for a file another program changed. The windows read and change the file only
// through it, and follow its signals.
class TWeaponDocument : public QObject {
    Q_OBJECT
public:
    explicit TWeaponDocument(QObject* Parent = nullptr);
    ~TWeaponDocument() override;

    const TEditSession& Session() const { return FSession; }
    const LineList& Lines() const { return FSession.Lines(); }
    // The file the document names, "" for none.
    const QString& Path() const { return FPath; }
    bool HasFile() const { return !FPath.isEmpty(); }
    bool IsClean() const { return FSession.IsClean(); }
    bool CanUndo() const { return FSession.CanUndo(); }
    bool CanRedo() const { return FSession.CanRedo(); }
    // Every step of the session's history, in order; the stack's clean index is the
    // session's clean point.
    QUndoStack* UndoStack() const { return FStack; }

    // Asked when a save would write over another program's change; with none set, the
    // save is cancelled.
    using TDiskQuestion = std::function<TDiskChangeAnswer()>;
    void SetDiskQuestion(TDiskQuestion Ask) { FAskDiskChanged = std::move(Ask); }
    // Settles the conflicts of a reload's merge (SettleField, SettleChunk); false cancels
    // the reload. With none set, a reload with conflicts is cancelled.
    using TMergeSettler = std::function<bool(TMergeResult& Merge)>;
    void SetMergeSettler(TMergeSettler Settle) { FSettleMerge = std::move(Settle); }

    // The file at Path in place of what was open, with a history of its own. A failed read
    // throws the core's error and changes nothing.
    void Load(const QString& Path);
    // No lines, no file, no history.
    void Close();

    // The lines to the file the document names (Save), to Path which it names from then on
    // (SaveAs), or to Path as a copy, the document still naming its file and its changes
    // still unsaved unless Path is that file (SaveCopy). A save
    // over the named file that another program changed asks first: Overwrite writes,
    // Reload reloads (false), Cancel leaves everything as it is (false). Commit runs once
    // the save is to go ahead, before the lines are written or reloaded: a view puts its
    // pending edits in the lines there. The core is handed what the file was when last
    // read, written or agreed to be overwritten, and refuses a change made after that; the
    // question is then asked again. A failed write throws and changes nothing.
    using TCommit = std::function<void()>;
    bool Save(const TCommit& Commit = {});
    bool SaveAs(const QString& Path, const TCommit& Commit = {});
    bool SaveCopy(const QString& Path, const TCommit& Commit = {});
    // The file as it is on disk now merged with the unsaved changes, as one step of the
    // history that an undo takes back: the three-way merge of the lines last read or
    // written here (as the history stands), the lines and the file, its conflicts settled
    // by the merge settler, unsettled ones as the lines have them. Clean from here on when
    // the result is the file's bytes. Undone, the lines no longer hold what the file holds:
    // a save asks again. False when the settler cancels; a failed read throws. Both change
    // nothing.
    bool Reload();
    // Whether the named file holds a change that the lines, as the history stands, lack:
    // another program changed it since it was last read or written, or the history stands
    // before a reload of such a change.
    bool ChangedOnDisk() const;
    // Whether Path is the file the document names.
    bool IsOwnFile(const QString& Path) const;

    // Step is made as one step of the history (see TEditSession::Commit); false when it
    // changes nothing.
    bool Commit(THistoryStep Step);
    // The lines become Lines as one step.
    bool ReplaceAll(const std::vector<std::string>& Lines);
    // Runs Change on the session; each step it makes becomes a step of the undo stack and
    // is told as any other. Its result is returned.
    template <class TDo> auto Change(TDo Do) -> decltype(Do(std::declval<TEditSession&>())) {
        const int before = FSession.Done();
        try {
            if constexpr (std::is_void_v<decltype(Do(FSession))>) {
                Do(FSession);
                Wrap(before);
            } else {
                auto result = Do(FSession);
                Wrap(before);
                return result;
            }
        } catch (...) {
            Wrap(before);
            throw;
        }
    }
    void Undo();
    void Redo();

    // For the undo stack's steps only.
    void StepBack();
    void StepForward();

signals:
    // A step (a commit, an undo, a redo) left these lines holding other bytes.
    void LinesChanged(const std::vector<int>& Lines);
    // A step inserted or removed lines.
    void Restructured();
    // Another file (or none) was loaded, with a history of its own: views start over.
    void Loaded();
    // The file was read again from disk as a step of the history, told as any step first:
    // views start over as after a load.
    void Reloaded();
    // An undo or redo changed Line first (told after the step): views bring it into view.
    void HistoryMoved(int Line);
    void CleanChanged(bool Clean);
    void PathChanged(const QString& Path);
    // Another program changed the named file.
    void DiskChanged();
    // The lines are about to go to Path: the last moment before the core writes.
    void AboutToWrite(const QString& Path);

private:
    bool Write(const QString& Path, bool Named, bool Rename, const TCommit& Commit);
    // Pushes a step of the stack for each step the session made since Before, and tells.
    void Wrap(int Before);
    void Tell(const THistoryStep& Step);
    void SetPath(const QString& Path);
    void Watch();
    void SetClean();
    void FileChanged();
    // The named file as last read or written, and its lines then, as the history stands.
    bool BeforeReload() const;
    const TFileStamp& KnownStamp() const;
    const LineList& KnownLines() const;
    void Known(const TFileStamp& Stamp);

    TEditSession FSession;
    QString FPath;
    // The named file as last read or written here, or as the user agreed to overwrite it.
    TFileStamp FStamp;
    LineList FKnown; // the lines FStamp saw
    // The last reload: the step after which it stands, and what was known before it. Once
    // a new step replaced the reload's, the history can no longer reach it.
    struct TReloaded {
        int Done = -1;
        bool Dropped = false;
        TFileStamp Stamp;
        LineList Lines;
    };
    std::optional<TReloaded> FReloaded;
    QUndoStack* FStack{};
    QFileSystemWatcher* FWatcher{};
    TDiskQuestion FAskDiskChanged;
    TMergeSettler FSettleMerge;
};
