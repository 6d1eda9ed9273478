#pragma once

#include "EditSession.h"
#include "EntryLists.h"
#include "FieldEdit.h"
#include "LineList.h"
#include "RecordLayout.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A cell of the table: a field of an entry line of the document, or of an entry only the
// other file has (Line -1), which is read-only.
struct TTableCell {
    int Line = -1;
    TEntryList List = TEntryList::Weapon;
    TRecordField Field = TRecordField::Name;
};

// The edit that puts Text (UTF-8, as typed) into Cell, checked for what the cell can take
// and for characters the file cannot hold; Problem says why not ("" when it can). The
// values themselves are checked when the edit is made.
struct TCellValue {
    TFieldEdit Edit;
    std::string Problem;
};
TCellValue TypedCellValue(const LineList& Lines, const TTableCell& Cell, std::string_view Text);

// A block of cells pasted as one step, or the cell that refuses it.
struct TPasteResult {
    THistoryStep Step;   // no spans when refused or when the block changes nothing
    std::string Problem; // "" when pasted
    // The refused cell by its place in the block; -1 when the block reaches past the table.
    int Row = -1;
    int Column = -1;
    bool Refused() const { return !Problem.empty(); }
};

// The cell Row and Column of the block land on (counted from its first cell); nullopt
// where the table ends.
using TPasteTarget = std::function<std::optional<TTableCell>(int Row, int Column)>;

// Block (see ParsePasteBlock) set into the table from its first cell on, all or nothing:
// every value passes the rules of a typed value, and values on one line build on each
// other as if typed one after another.
TPasteResult BuildPaste(const LineList& Lines, const std::vector<std::vector<std::string>>& Block,
                        const TPasteTarget& Target);
