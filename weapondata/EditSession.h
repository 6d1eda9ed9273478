#pragma once

#include "FileStamp.h"
#include "LineList.h"

#include <string>
#include <string_view>
#include <vector>

// Lines from Line on that were Old became New: one of each where a line was replaced; no
// Old where lines were inserted, no New where they were removed.
struct TLineSpan {
    int Line = 0;
    std::vector<std::string> Old;
    std::vector<std::string> New;
    bool operator==(const TLineSpan&) const = default;
};

// One committed change: its spans in file order, none overlapping or starting where another
// starts, each Line counted in the lines as they were before the step.
struct THistoryStep {
    std::vector<TLineSpan> Spans;
    bool operator==(const THistoryStep&) const = default;

    // Line went from Old to New.
    static THistoryStep OneLine(int Line, std::string Old, std::string New);
    // Whether lines were inserted or removed.
    bool Restructures() const;
    // The lines the step changed in place, in the lines as they are after it.
    std::vector<int> LinesAfter() const;
};

// An editing session over one file: its lines and path, the history of committed changes
// (a commit of a page is a step of one line; a paste or a patch may change, insert and
// remove several; steps are undone and redone in order) and whether the lines are as last
// loaded or saved. The editor, the table and kvw all edit through it; what the editor's
// pages show is the editor's own (TPageBinding).
class TEditSession {
public:
    // The file at Path in place of what was open, with a history of its own; returns what
    // the file was as it was read. A failed read throws and changes nothing.
    TFileStamp Load(const std::string& Path);
    // Text as if loaded from Path (no file is read): for programs that have the bytes.
    void Open(std::string_view Text, const std::string& Path);
    // The lines to Path; returns what the file is once written. The session still names the
    // file it loaded: a copy saved elsewhere does not change which file Save writes, and
    // leaves the changes as unsaved as they were; written to that file, they are clean from
    // here on. With Unchanged, a file no longer as Unchanged saw it is left alone
    // (EFCreateError). A failed save throws and changes nothing.
    TFileStamp SaveTo(const std::string& Path, const TFileStamp* Unchanged = nullptr);
    void Save() { SaveTo(FPath); }
    // The loaded file as the session last read or wrote it.
    const TFileStamp& Stamp() const { return FStamp; }
    // The lines were written out by the caller as a save writes them: clean from here on.
    void MarkClean() { FCleanAt = FDone; }
    // The file holds what no point of the history holds (another program wrote it).
    void MarkNothingClean() { FCleanAt = -1; }
    // No lines, no file, no history.
    void Close();

    const LineList& Lines() const { return FLines; }
    const std::string& Path() const { return FPath; }
    bool HasFile() const { return !FPath.empty(); }

    // The lines to Path, which the session names from here on (as if loaded from it).
    TFileStamp SaveAs(const std::string& Path);

    // Step is made as one step of the history, dropping the steps that could have been
    // redone; spans that change nothing are left out. False, and no step, when nothing is
    // left. A step whose Old lines are not the session's throws std::logic_error.
    bool Commit(THistoryStep Step);
    // The lines become Lines as one step: its spans are where they differ.
    bool ReplaceAll(const std::vector<std::string>& Lines);
    // Line becomes Bytes as one step of the history, dropping the steps that could have
    // been redone. False, and no step, when Bytes are the line's own.
    bool Replace(int Line, std::string Bytes);
    bool CanUndo() const { return FDone > 0; }
    bool CanRedo() const { return FDone < static_cast<int>(FSteps.size()); }
    // The first line the step changed back or again (TPageBinding::ShowChanged shows its
    // entry); the caller must check CanUndo / CanRedo.
    int Undo();
    int Redo();
    // Every step, and how many of them are done (the rest can be redone).
    const std::vector<THistoryStep>& Steps() const { return FSteps; }
    int Done() const { return FDone; }
    // The lines are as last loaded or saved: the history stands where it stood then.
    bool IsClean() const { return FDone == FCleanAt; }

private:
    void Reset();
    // Puts Take in the place of Drop's lines at At.
    void Splice(int At, const std::vector<std::string>& Drop, const std::vector<std::string>& Take);
    // Makes Step, or takes it back; returns the first line it changed.
    int Forward(const THistoryStep& Step);
    int Backward(const THistoryStep& Step);

    LineList FLines;
    std::string FPath;
    TFileStamp FStamp;
    std::vector<THistoryStep> FSteps;
    int FDone = 0;
    int FCleanAt = 0; // -1: no point of the history is clean
};
