#pragma once

#include "EntryLists.h"
#include "FieldEdit.h"
#include "FileStamp.h"
#include "LineList.h"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The table's document: the loaded lines and their path, the history of committed changes
// and the clean state. Every field edit goes through the core's checked ApplyFieldEdits.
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

    const LineList& Lines() const { return FLines; }
    const std::string& Path() const { return FPath; }
    bool IsLoaded() const { return FLoaded; }

    // All edits are checked first; one refused edit refuses them all (ERefused) and changes
    // nothing. The lines that changed form one history step; none when nothing changed.
    TChange Edit(const std::vector<TEntryEdit>& Edits);
    // Puts whole lines in place, then inserts lines (by their index once inserted,
    // ascending), as one history step: lines taken whole from another version of the file.
    TChange ReplaceLines(const std::vector<std::pair<int, std::string>>& NewLines,
                         const std::vector<std::pair<int, std::string>>& Inserted = {});

    // The lines become Lines as one history step: a patch carried over, which may remove
    // lines as well as add and change them. The step holds only the span that differs.
    TChange ReplaceAll(const LineList& Lines);

    bool CanUndo() const { return FDone > 0; }
    bool CanRedo() const { return FDone < FSteps.size(); }
    TChange Undo();
    TChange Redo();

    bool IsClean() const { return FCleanAt == FDone; }

private:
    struct TLineChange {
        int Line;
        std::string Old;
        std::string New;
    };
    // Lines from At on that were Old and become New, where their counts differ.
    struct TSpan {
        int At = 0;
        std::vector<std::string> Old;
        std::vector<std::string> New;
    };
    struct TStep {
        std::vector<TLineChange> Changes;
        std::vector<std::pair<int, std::string>> Inserted;
        std::optional<TSpan> Span;
    };

    // Puts Take in the place of Drop's lines at At.
    void Splice(int At, const std::vector<std::string>& Drop, const std::vector<std::string>& Take);

    TChange Commit(TStep Step);

    LineList FLines;
    std::string FPath;
    TFileStamp FStamp; // the file as read or last written
    bool FLoaded = false;
    std::vector<TStep> FSteps;
    std::size_t FDone = 0;
    // The step count at the last load or save; unreachable once the steps after it are dropped.
    std::optional<std::size_t> FCleanAt = 0;
};
