#pragma once

#include "EditSession.h"
#include "EntryLists.h"
#include "FieldEdit.h"
#include "LineList.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

// The table's edits as steps of the core's edit session, which holds the lines, their path,
// the history and the clean state for both windows. Every field edit goes through the core's
// checked ApplyFieldEdits.
class TTableSession {
public:
    // The fields to set on one entry line, in the list it is listed in.
    struct TEntryEdit {
        int Line = 0;
        TEntryList List = TEntryList::Weapon;
        std::vector<TFieldEdit> Fields;
    };

    // An edit refused by the value rules: which of the edits given, and why.
    class ERefused : public std::runtime_error {
    public:
        ERefused(std::size_t Index, const std::string& Message)
            : std::runtime_error(Message), FIndex(Index) {}
        std::size_t Index() const { return FIndex; }

    private:
        std::size_t FIndex;
    };

    // What a step changed: lines in place, or lines inserted or deleted (the list moved).
    struct TChange {
        std::vector<int> Lines;
        bool Restructured = false;
    };

    // Throws and keeps the document as it was when the file cannot be read.
    void Load(const std::string& Path);
    // Without Overwrite, a save is refused (EFCreateError) when the file is no longer what
    // was read or last saved; ChangedOnDisk tells beforehand.
    void Save(bool Overwrite = false);
    void SaveAs(const std::string& Path);
    bool ChangedOnDisk() const;

    const LineList& Lines() const { return FSession.Lines(); }
    const std::string& Path() const { return FSession.Path(); }
    bool IsLoaded() const { return FSession.HasFile(); }

    // All edits are checked first; one refused edit refuses them all (ERefused) and changes
    // nothing. The lines that changed form one history step; none when nothing changed.
    TChange Edit(const std::vector<TEntryEdit>& Edits);
    // Puts whole lines in place, then inserts lines (by their index once inserted,
    // ascending), as one history step: lines taken whole from another version of the file.
    TChange ReplaceLines(const std::vector<std::pair<int, std::string>>& NewLines,
                         const std::vector<std::pair<int, std::string>>& Inserted = {});
    // The lines become Lines as one history step: a patch carried over, which may remove
    // lines as well as add and change them.
    TChange ReplaceAll(const LineList& Lines);
    // Step made as one history step (see TEditSession::Commit).
    TChange Commit(THistoryStep Step);

    bool CanUndo() const { return FSession.CanUndo(); }
    bool CanRedo() const { return FSession.CanRedo(); }
    TChange Undo();
    TChange Redo();

    bool IsClean() const { return FSession.IsClean(); }

private:
    // What the step at Index changed, for the views.
    TChange ChangeOf(std::size_t Index) const;

    TEditSession FSession;
};
