/*
 * Counts entries and hashes them one at a time, in the order they are added, so the same entries
 * in another order give another record.
 */
#include "TableRecord.h"

#include "FileStamp.h"
#include "TableExport.h"

#include <cstdio>

void TTableRecord::Add(TEntryList List, std::string_view Name, int Line, std::string_view Text) {
    ++FCount;
    FHashed += EntryListName(List);
    FHashed += '\t';
    FHashed += std::to_string(Line);
    FHashed += '\t';
    FHashed += Name;
    FHashed += '\t';
    FHashed += Text;
    FHashed += '\n';
    // Hashed as it comes: an export of any size holds one entry's bytes.
    FHasher.Feed(FHashed);
    FHashed.clear();
}

std::string TTableRecord::Text() const {
    // Sixteen digits, padded with zeros, and the terminating null.
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(FHasher.Value()));
    return "entries " + std::to_string(FCount) + " hash " + hash;
}

std::string TableRecordOf(const LineList& Lines) {
    TTableRecord record;
    EntriesOf(Lines)([&record](TEntryList List, std::string_view Name, int Line,
                               std::string_view Text) { record.Add(List, Name, Line, Text); });
    return record.Text();
}
