#include "EntryDiff.h"

#include "FieldEdit.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace {
using TKeys = std::vector<std::optional<TEntryKey>>;

std::string EntryText(const TEntryKey& Key) {
    std::string text = Key.List == TEntryList::GunAiming ? "gun-aiming " : "";
    text += Key.Name;
    if (Key.Nth > 1)
        text += " (its line " + std::to_string(Key.Nth) + " from the top)";
    return text;
}

std::string LinesText(int OldLine, int Here) {
    std::string text = "line " + std::to_string(OldLine + 1) + " of the old file";
    if (Here >= 0)
        text += ", line " + std::to_string(Here + 1) + " here";
    return text;
}

std::string Quoted(std::string_view Text) {
    std::string quoted(1, '"');
    quoted += Text;
    quoted += '"';
    return quoted;
}

// The name without the suffix a run gives it: "PISTOL" for "PISTOL[2]".
std::string_view BaseName(std::string_view Name) {
    const std::size_t open = Name.rfind('[');
    if (open == std::string_view::npos || open == 0 || Name.back() != ']' ||
        open + 2 >= Name.size())
        return Name;
    for (std::size_t i = open + 1; i + 1 < Name.size(); ++i)
        if (Name[i] < '0' || Name[i] > '9')
            return Name;
    return Name.substr(0, open);
}

// A conflict that is not one field's value.
TPatchConflict InWords(std::string Message) {
    return {std::move(Message), std::nullopt};
}

bool SameBase(const TEntryKey& A, const TEntryKey& B) {
    return A.List == B.List && BaseName(A.Name) == BaseName(B.Name);
}

// The edits Change makes to Line: one for each field that has its old value. A field that
// already has its new value needs none; any other value is a conflict.
std::vector<TFieldEdit> FieldEdits(std::string_view Line, const TEntryChange& Change,
                                   std::size_t ChangeIndex, const std::string& Where,
                                   std::vector<TPatchConflict>& Conflicts) {
    const TRecordLayout& layout = EntryLayout(Change.Entry.List, Line);
    std::vector<TFieldEdit> edits;
    for (std::size_t i = 0; i < Change.Fields.size(); ++i) {
        const TFieldChange& field = Change.Fields[i];
        std::string now = ReadField(Line, layout, field.Field).value_or("");
        if (now == field.Old) {
            edits.push_back({field.Field, field.New});
        } else if (now != field.New) {
            std::string message = EntryText(Change.Entry) + " " + FieldRefName(field.Field) + " (" +
                                  Where + "): is " + Quoted(now) + ", the patch changes " +
                                  Quoted(field.Old) + " to " + Quoted(field.New);
            Conflicts.push_back(
                {std::move(message), TFieldConflict{ChangeIndex, i, Change.Entry, field.Field,
                                                    std::move(now), field.Old, field.New}});
        }
    }
    return edits;
}

bool Applied(std::string_view Line, const TEntryChange& Change) {
    if (Change.WholeLine)
        return Line == Change.NewText;
    std::vector<TPatchConflict> conflicts;
    return FieldEdits(Line, Change, 0, "", conflicts).empty() && conflicts.empty();
}

// The line of Lines that Change is for, -1 with a conflict when there is none. A name that
// lists one line is found by it; among several lines of one name (a run, or lines listed
// under the same name) the line must have the patch's old text, or its new state.
int FindChanged(const LineList& Lines, const TKeys& Keys, const TEntryChange& Change,
                std::vector<TPatchConflict>& Conflicts) {
    int byKey = -1;
    std::vector<int> sameName;
    for (std::size_t i = 0; i < Keys.size(); ++i) {
        if (!Keys[i] || !SameBase(*Keys[i], Change.Entry))
            continue;
        sameName.push_back(static_cast<int>(i));
        if (*Keys[i] == Change.Entry)
            byKey = static_cast<int>(i);
    }
    const std::string who = EntryText(Change.Entry);
    const bool oneOfSeveral = sameName.size() > 1 || Change.Entry.Nth > 1 ||
                              BaseName(Change.Entry.Name) != Change.Entry.Name;
    if (Change.OldText.empty() || !oneOfSeveral) {
        if (byKey < 0)
            Conflicts.push_back(
                InWords(who + " (" + LinesText(Change.OldLine, -1) + "): no such entry here"));
        return byKey;
    }
    if (byKey >= 0 && (Lines.Get(byKey) == Change.OldText || Applied(Lines.Get(byKey), Change)))
        return byKey;
    for (const int line : sameName)
        if (line != byKey && Lines.Get(line) == Change.OldText) {
            Conflicts.push_back(InWords(
                who + " (" + LinesText(Change.OldLine, line) + "): the lines of " +
                std::string(BaseName(Change.Entry.Name)) + " moved; its old line is listed as " +
                EntryText(*Keys[static_cast<std::size_t>(line)]) + " here"));
            return -1;
        }
    Conflicts.push_back(InWords(who + " (" + LinesText(Change.OldLine, byKey) + "): no line of " +
                                std::string(BaseName(Change.Entry.Name)) +
                                " here is its old line"));
    return -1;
}

// The changed entries' new lines, or conflicts. Every change of an entry is made, in order.
void ApplyEntryChanges(LineList& Lines, const TEntryDiff& Diff,
                       std::vector<TPatchConflict>& Conflicts) {
    const TKeys keys = EntryKeysOf(Lines);
    std::map<int, std::string> written;
    for (std::size_t c = 0; c < Diff.Changed.size(); ++c) {
        const TEntryChange& change = Diff.Changed[c];
        const int index = FindChanged(Lines, keys, change, Conflicts);
        if (index < 0)
            continue;
        const auto done = written.find(index);
        const std::string line = done != written.end() ? done->second : Lines.Get(index);
        const std::string where = LinesText(change.OldLine, index);
        if (change.WholeLine) {
            if (line == change.OldText)
                written[index] = change.NewText;
            else if (line != change.NewText)
                Conflicts.push_back(InWords(EntryText(change.Entry) + " (" + where +
                                            "): the line is neither the old nor the new one"));
            continue;
        }
        const std::vector<TFieldEdit> edits = FieldEdits(line, change, c, where, Conflicts);
        if (edits.empty())
            continue;
        try {
            // An edit this line cannot take (a field its layout lacks) is a conflict...
            EditEntryLine(line, change.Entry.List, edits);
        } catch (const EFieldEdit& error) {
            Conflicts.push_back(
                InWords(EntryText(change.Entry) + " (" + where + "): " + error.what()));
            continue;
        }
        try {
            written[index] = ApplyFieldEdits(line, change.Entry.List, edits);
        } catch (const EFieldEdit& error) {
            // ... a value that kvw set or the window would refuse makes the patch bad.
            throw EPatchValue(EntryText(change.Entry) + " (" + where + "): " + error.what());
        }
    }
    for (auto& [index, text] : written)
        Lines.Put(index, std::move(text));
}

bool SameEntryName(const std::optional<TEntryKey>& Key, const TEntryKey& Wanted) {
    return Key && Key->List == Wanted.List && Key->Name == Wanted.Name;
}

// An entry is known by its name (its fields may differ), any other line by its bytes.
bool LineIs(const LineList& Lines, const TKeys& Keys, int At, const TDiffLine& Wanted) {
    return Wanted.Entry ? SameEntryName(Keys[static_cast<std::size_t>(At)], *Wanted.Entry)
                        : Lines.Get(At) == Wanted.Text;
}

// Whether Body is at At between the hunk's neighbours: its Before line just before it (the
// top when it has none), its After line just after it (the end when it has none).
bool FitsAt(const LineList& Lines, const TKeys& Keys, const TLineHunk& Hunk,
            const std::vector<TDiffLine>& Body, int At) {
    const int end = At + static_cast<int>(Body.size());
    if (end > Lines.Count())
        return false;
    if (Hunk.Before ? At == 0 || !LineIs(Lines, Keys, At - 1, *Hunk.Before) : At != 0)
        return false;
    if (Hunk.AfterKnown &&
        (Hunk.After ? end == Lines.Count() || !LineIs(Lines, Keys, end, *Hunk.After)
                    : end != Lines.Count()))
        return false;
    for (std::size_t k = 0; k < Body.size(); ++k)
        if (Lines.Get(At + static_cast<int>(k)) != Body[k].Text)
            return false;
    return true;
}

// Added entries that Lines has already, each with the same bytes: a hunk that removes
// nothing and adds only such entries (and other lines) has been carried over before.
bool EntriesAlreadyThere(const LineList& Lines, const TKeys& Keys, const TLineHunk& Hunk) {
    if (!Hunk.Removed.empty())
        return false;
    bool any = false;
    for (const TDiffLine& added : Hunk.Added) {
        if (!added.Entry)
            continue;
        any = true;
        bool found = false;
        for (std::size_t i = 0; i < Keys.size() && !found; ++i)
            found = Keys[i] && Keys[i]->List == added.Entry->List &&
                    Lines.Get(static_cast<int>(i)) == added.Text;
        if (!found)
            return false;
    }
    return any;
}

std::string HunkText(const TLineHunk& Hunk) {
    const bool adds = !Hunk.Added.empty();
    const TDiffLine& line = adds ? Hunk.Added.front() : Hunk.Removed.front();
    std::string text = adds ? "added " : "removed ";
    if (line.Entry)
        text += (line.Entry->List == TEntryList::Weapon ? "weapon entry " : "gun-aiming entry ") +
                line.Entry->Name;
    else
        text += "line " + Quoted(line.Text);
    return text + " (line " + std::to_string(line.Line + 1) + " of the " + (adds ? "new" : "old") +
           " file)";
}

void ApplyHunks(LineList& Lines, const TEntryDiff& Diff, std::vector<TPatchConflict>& Conflicts) {
    TKeys keys = EntryKeysOf(Lines);
    int shift = 0;
    for (const TLineHunk& hunk : Diff.Hunks) {
        const int expected = std::clamp(hunk.OldLine + shift, 0, Lines.Count());
        if (EntriesAlreadyThere(Lines, keys, hunk))
            continue;
        // The nearest place where the old lines are, or the new ones already; where both
        // fit, the longer is the one that is there.
        int at = -1;
        bool applied = false;
        for (int distance = 0; at < 0 && distance <= Lines.Count(); ++distance) {
            for (const int candidate : {expected - distance, expected + distance}) {
                if (at >= 0 || candidate < 0 || candidate > Lines.Count())
                    continue;
                const bool old = FitsAt(Lines, keys, hunk, hunk.Removed, candidate);
                const bool now = FitsAt(Lines, keys, hunk, hunk.Added, candidate);
                if (old || now) {
                    at = candidate;
                    applied = now && (!old || hunk.Added.size() > hunk.Removed.size());
                }
            }
        }
        if (at < 0) {
            Conflicts.push_back(InWords(HunkText(hunk) +
                                        ": the lines around it are not here (near line " +
                                        std::to_string(expected + 1) + ")"));
            continue;
        }
        shift = at - hunk.OldLine + static_cast<int>(hunk.Added.size()) -
                static_cast<int>(hunk.Removed.size());
        if (applied)
            continue;
        for (std::size_t k = 0; k < hunk.Removed.size(); ++k)
            Lines.Delete(at);
        keys.erase(keys.begin() + at, keys.begin() + at + static_cast<int>(hunk.Removed.size()));
        for (std::size_t k = 0; k < hunk.Added.size(); ++k) {
            Lines.Insert(at + static_cast<int>(k), hunk.Added[k].Text);
            keys.insert(keys.begin() + at + static_cast<int>(k), hunk.Added[k].Entry);
        }
    }
}
} // namespace

std::vector<TPatchConflict> ApplyEntryDiff(LineList& Lines, const TEntryDiff& Diff, bool Force) {
    std::vector<TPatchConflict> conflicts;
    LineList result = Lines;
    ApplyEntryChanges(result, Diff, conflicts);
    ApplyHunks(result, Diff, conflicts);
    if (conflicts.empty() || Force)
        Lines = std::move(result);
    return conflicts;
}

TEntryDiff SettleConflict(TEntryDiff Diff, const TFieldConflict& Conflict, std::string Value) {
    TFieldChange& field = Diff.Changed.at(Conflict.Change).Fields.at(Conflict.Field);
    if (Value == Conflict.Mine) {
        // A field that already has the patch's new value is left as it is.
        field.New = std::move(Value);
    } else {
        field.Old = Conflict.Mine;
        field.New = std::move(Value);
    }
    return Diff;
}
