#include "EntryDiff.h"

#include "FieldEdit.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace {
std::string EntryText(const TEntryKey& Key) {
    std::string text = Key.List == TEntryList::GunAiming ? "gun-aiming " : "";
    text += Key.Name;
    if (Key.Nth > 1)
        text += " (its line " + std::to_string(Key.Nth) + " from the top)";
    return text;
}

using TKeys = std::vector<std::optional<TEntryKey>>;

// The changed entries' new lines, or conflicts.
void ApplyEntryChanges(LineList& Lines, const TEntryDiff& Diff,
                       std::vector<std::string>& Conflicts) {
    std::map<std::tuple<TEntryList, std::string, int>, int> lineOf;
    {
        const TKeys keys = EntryKeysOf(Lines);
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i])
                lineOf.emplace(std::tuple(keys[i]->List, keys[i]->Name, keys[i]->Nth),
                               static_cast<int>(i));
    }
    std::vector<std::pair<int, std::string>> written;
    for (const TEntryChange& change : Diff.Changed) {
        const auto found =
            lineOf.find(std::tuple(change.Entry.List, change.Entry.Name, change.Entry.Nth));
        const std::string where = EntryText(change.Entry);
        if (found == lineOf.end()) {
            Conflicts.push_back(where + ": no such entry");
            continue;
        }
        const std::string& line = Lines.Get(found->second);
        if (change.WholeLine) {
            if (line == change.OldText)
                written.emplace_back(found->second, change.NewText);
            else if (line != change.NewText)
                Conflicts.push_back(where + ": the line is neither the old nor the new one");
            continue;
        }
        const TRecordLayout& layout = EntryLayout(change.Entry.List, line);
        std::vector<TFieldEdit> edits;
        bool clean = true;
        for (const TFieldChange& field : change.Fields) {
            const std::string now = ReadField(line, layout, field.Field).value_or("");
            if (now == field.Old)
                edits.push_back({field.Field, field.New});
            else if (now != field.New) {
                Conflicts.push_back(where + " " + FieldRefName(field.Field) + ": is \"" + now +
                                    "\", the change is \"" + field.Old + "\" -> \"" + field.New +
                                    "\"");
                clean = false;
            }
        }
        if (!clean || edits.empty())
            continue;
        try {
            written.emplace_back(found->second, EditEntryLine(line, change.Entry.List, edits));
        } catch (const EFieldEdit& error) {
            Conflicts.push_back(where + ": " + error.what());
        }
    }
    for (auto& [index, text] : written)
        Lines.Put(index, std::move(text));
}

bool SameEntryName(const std::optional<TEntryKey>& Key, const TEntryKey& Wanted) {
    return Key && Key->List == Wanted.List && Key->Name == Wanted.Name;
}

// Whether the hunk's lines are at At: the line before it is its Before line (the same
// entry, or the same bytes) and its removed lines follow with their bytes.
bool HunkFits(const LineList& Lines, const TKeys& Keys, const TLineHunk& Hunk, int At) {
    if (Hunk.Before) {
        if (At == 0)
            return false;
        const std::size_t before = static_cast<std::size_t>(At - 1);
        if (Hunk.Before->Entry ? !SameEntryName(Keys[before], *Hunk.Before->Entry)
                               : Lines.Get(At - 1) != Hunk.Before->Text)
            return false;
    } else if (At != 0) {
        return false;
    }
    if (At + static_cast<int>(Hunk.Removed.size()) > Lines.Count())
        return false;
    for (std::size_t k = 0; k < Hunk.Removed.size(); ++k)
        if (Lines.Get(At + static_cast<int>(k)) != Hunk.Removed[k].Text)
            return false;
    return true;
}

void ApplyHunks(LineList& Lines, const TEntryDiff& Diff, std::vector<std::string>& Conflicts) {
    TKeys keys = EntryKeysOf(Lines);
    int shift = 0;
    for (const TLineHunk& hunk : Diff.Hunks) {
        const int expected = std::clamp(hunk.OldLine + shift, 0, Lines.Count());
        int at = -1;
        for (int distance = 0; at < 0 && distance <= Lines.Count(); ++distance) {
            for (const int candidate : {expected - distance, expected + distance})
                if (at < 0 && candidate >= 0 && candidate <= Lines.Count() &&
                    HunkFits(Lines, keys, hunk, candidate))
                    at = candidate;
        }
        if (at < 0) {
            Conflicts.push_back("line " + std::to_string(hunk.OldLine + 1) +
                                ": the lines around this change are not there");
            continue;
        }
        for (std::size_t k = 0; k < hunk.Removed.size(); ++k)
            Lines.Delete(at);
        keys.erase(keys.begin() + at, keys.begin() + at + static_cast<int>(hunk.Removed.size()));
        for (std::size_t k = 0; k < hunk.Added.size(); ++k) {
            Lines.Insert(at + static_cast<int>(k), hunk.Added[k].Text);
            keys.insert(keys.begin() + at + static_cast<int>(k), hunk.Added[k].Entry);
        }
        shift = at - hunk.OldLine + static_cast<int>(hunk.Added.size()) -
                static_cast<int>(hunk.Removed.size());
    }
}
} // namespace

std::vector<std::string> ApplyEntryDiff(LineList& Lines, const TEntryDiff& Diff, bool Force) {
    std::vector<std::string> conflicts;
    LineList result = Lines;
    ApplyEntryChanges(result, Diff, conflicts);
    ApplyHunks(result, Diff, conflicts);
    if (conflicts.empty() || Force)
        Lines = std::move(result);
    return conflicts;
}
