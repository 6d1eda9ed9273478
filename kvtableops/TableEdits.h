#pragma once

#include "EditSession.h"
#include "EntryLists.h"
#include "FieldEdit.h"
#include "LineList.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

// The table's edits as steps of the core's history. Every field edit goes through the
// core's checked ApplyFieldEdits.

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

// The edits of Lines as one step. All edits are checked first; one refused edit refuses
// them all (ERefused). Edits of one line build on each other, as they would one after
// another.
THistoryStep EntryEditsStep(const LineList& Lines, const std::vector<TEntryEdit>& Edits);
