#pragma once

#include "EntryDiff.h"
#include "FieldEdit.h"

#include <string>
#include <string_view>

// What a command that writes the file changed, told in one line.
struct TChangeCount {
    int Entries = 0; // entries changed
    int Fields = 0;  // fields of them
    int Added = 0;   // lines
    int Removed = 0;
};

// The changes from one version of a file to another.
TChangeCount CountChanges(const TEntryDiff& Diff);

// "3 fields of 2 entries changed, 1 line added", or "nothing changed".
std::string Described(const TChangeCount& Count);
// "2 conflicts".
std::string ConflictCount(int Conflicts);
// "kvw: import: 3 fields of 2 entries changed, 1 line added; 1 conflict" with Tail after it.
std::string SummaryLine(const std::string& Command, const TChangeCount& Count, int Conflicts,
                        const std::string& Tail);

// The changes as kvw diff prints them.
std::string ChangesText(const TEntryDiff& Diff);
