#pragma once

#include "EntryLists.h"
#include "RecordLayout.h"

#include <span>
#include <string_view>

// The table's columns: one per field meaning of a list, in the order the editor's pages
// show them, headed with the editor's captions.
struct TTableColumn {
    TRecordField Field;
    std::string_view Caption;
};

std::span<const TTableColumn> TableColumns(TEntryList List);
