#include "ChangeSummary.h"

#include "FieldEdit.h"

#include <algorithm>

namespace {
std::string Counted(int Count, const char* One, const char* Many) {
    return std::to_string(Count) + " " + (Count == 1 ? One : Many);
}
} // namespace

int ChangedFields(TEntryList List, std::string_view Old, std::string_view New) {
    const TRecordLayout& before = EntryLayout(List, Old);
    const TRecordLayout& after = EntryLayout(List, New);
    int changed = 0;
    const auto compare = [&](const TFieldRef& Ref) {
        if (ReadField(Old, before, Ref) != ReadField(New, after, Ref))
            ++changed;
    };
    compare(TFieldRef{std::nullopt, 1});
    std::vector<TRecordField> meanings(before.Fields.begin(), before.Fields.end());
    for (const TRecordField meaning : after.Fields)
        if (std::find(meanings.begin(), meanings.end(), meaning) == meanings.end())
            meanings.push_back(meaning);
    for (const TRecordField meaning : meanings)
        compare(TFieldRef{meaning, 0});
    const std::vector<std::string> oldExtra = ExtraFields(Old, before);
    const std::vector<std::string> newExtra = ExtraFields(New, after);
    for (std::size_t i = 0; i < std::max(oldExtra.size(), newExtra.size()); ++i)
        if (i >= oldExtra.size() || i >= newExtra.size() || oldExtra[i] != newExtra[i])
            ++changed;
    return changed;
}

TChangeCount CountChanges(const TEntryDiff& Diff) {
    TChangeCount count;
    count.Entries = static_cast<int>(Diff.Changed.size());
    for (const TEntryChange& change : Diff.Changed)
        count.Fields += static_cast<int>(change.Fields.size());
    for (const TLineHunk& hunk : Diff.Hunks) {
        count.Added += static_cast<int>(hunk.Added.size());
        count.Removed += static_cast<int>(hunk.Removed.size());
    }
    return count;
}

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

std::string SummaryLine(const std::string& Command, const TChangeCount& Count, int Conflicts,
                        const std::string& Tail) {
    return "kvw: " + Command + ": " + Described(Count) +
           (Conflicts > 0 ? "; " + ConflictCount(Conflicts) : std::string()) + Tail + "\n";
}
