#pragma once

#include "EntryLists.h"
#include "FieldNames.h"
#include "LineList.h"

#include <optional>
#include <string>
#include <vector>

// What changed between two versions of a file, entry by entry and field by field, in a
// form that can be carried onto a third version.

struct TEntryKey {
    TEntryList List;
    std::string Name; // as the list shows it
    int Nth = 1;      // which of the lines listed under Name, counted from the top

    bool operator==(const TEntryKey&) const = default;
};

struct TFieldChange {
    TFieldRef Field;
    std::string Old;
    std::string New;
};

// An entry both versions have, with other bytes.
struct TEntryChange {
    TEntryKey Entry;
    int OldLine = 0; // 0-based
    int NewLine = 0;
    std::vector<TFieldChange> Fields; // by meaning (marker first), then extra fields by number
    // Set when changing Fields alone would not give the new line (its blanks changed, or
    // fields were dropped): the line is replaced as a whole.
    bool WholeLine = false;
    std::string OldText;
    std::string NewText;
};

struct TDiffLine {
    std::string Text;
    std::optional<TEntryKey> Entry; // the entry the line is, if any
    int Line = 0;                   // 0-based, in the version it comes from
};

// Lines removed from the old version and lines added in their place.
struct TLineHunk {
    int OldLine = 0;                 // where the removed lines start, or the lines go
    std::optional<TDiffLine> Before; // the line before them in the new version; none at the top
    std::vector<TDiffLine> Removed;
    std::vector<TDiffLine> Added;
};

struct TEntryDiff {
    std::vector<TEntryChange> Changed;
    std::vector<TLineHunk> Hunks;

    bool Empty() const { return Changed.empty() && Hunks.empty(); }
};

TEntryDiff DiffLineLists(const LineList& Old, const LineList& New);

// The entry each line is, by index.
std::vector<std::optional<TEntryKey>> EntryKeysOf(const LineList& Lines);

// Carries Diff onto Lines. A field is changed where the entry has the old value, left
// where it already has the new one; any other value is a conflict, and so is an entry or
// a place for removed or added lines that Lines lacks. Returns the conflicts; Lines
// changes only when there are none, or with Force (then everything else is applied).
std::vector<std::string> ApplyEntryDiff(LineList& Lines, const TEntryDiff& Diff, bool Force);
