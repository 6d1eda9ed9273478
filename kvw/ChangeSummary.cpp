/*
 * Adds up the changes of an entry diff and words the totals as one line. CountChanges fills a
 * TChangeCount, Described turns it into text, and SummaryLine puts command, counts and conflicts
 * together. Nothing here keeps state, so a caller may also fill the counts itself.
 */
#include "ChangeSummary.h"

#include "FieldEdit.h"

#include <algorithm>

namespace {
std::string Counted(int Count, const char* One, const char* Many) {
    return std::to_string(Count) + " " + (Count == 1 ? One : Many);
}
} // namespace

TChangeCount CountChanges(const TEntryDiff& Diff) {
    TChangeCount count;
    count.Entries = static_cast<int>(Diff.Changed.size());
    for (const TEntryChange& change : Diff.Changed)
        count.Fields += static_cast<int>(change.Fields.size());
    for (const TLineHunk& hunk : Diff.Hunks) {
        // A moved line that the hunks hold on both sides counts once as added and once as removed.
        count.Added += static_cast<int>(hunk.Added.size());
        count.Removed += static_cast<int>(hunk.Removed.size());
    }
    return count;
}

// Parts with a zero count are left out: 1 entry without fields and 2 removed lines give "1 entry
// changed, 2 lines removed".
std::string Described(const TChangeCount& Count) {
    std::string text;
    const auto add = [&text](const std::string& Part) {
        text += (text.empty() ? "" : ", ") + Part;
    };
    if (Count.Entries > 0 && Count.Fields > 0)
        add(Counted(Count.Fields, "field", "fields") + " of " +
            Counted(Count.Entries, "entry", "entries") + " changed");
    else if (Count.Entries > 0)
        add(Counted(Count.Entries, "entry", "entries") + " changed");
    if (Count.Added > 0)
        add(Counted(Count.Added, "line", "lines") + " added");
    if (Count.Removed > 0)
        add(Counted(Count.Removed, "line", "lines") + " removed");
    return text.empty() ? "nothing changed" : text;
}

std::string ConflictCount(int Conflicts) {
    return Counted(Conflicts, "conflict", "conflicts");
}

// Tail follows directly, so it brings its own separator, as in "; nothing written".
std::string SummaryLine(const std::string& Command, const TChangeCount& Count, int Conflicts,
                        const std::string& Tail) {
    return "kvw: " + Command + ": " + Described(Count) +
           (Conflicts > 0 ? "; " + ConflictCount(Conflicts) : std::string()) + Tail + "\n";
}
