#pragma once

#include "EntryLists.h"
#include "FileStamp.h"
#include "LineList.h"

#include <cstddef>
#include <string>
#include <string_view>

// What a table was exported from, written into it (a JSON table's last row, an xlsx
// workbook's document property) so that import can tell a file that no longer is that one:
// the entries the rows stand for, each by list, line, name and bytes, hashed.
class TTableRecord {
public:
    void Add(TEntryList List, std::string_view Name, int Line, std::string_view Text);
    // "entries 3 hash 0123456789abcdef".
    std::string Text() const;

private:
    std::size_t FCount = 0;
    std::string FHashed;
    TStampHasher FHasher;
};

// The record of a table exported from Lines now.
std::string TableRecordOf(const LineList& Lines);

// The key of a JSON row and the name of an xlsx document property that hold the record.
inline constexpr std::string_view kRecordKey = "made_from";
inline constexpr char kRecordProperty[] = "kvw table made from";
