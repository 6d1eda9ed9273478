#include "EntryDiff.h"

#include "FieldEdit.h"
#include "LineFields.h"

#include <algorithm>
#include <map>
#include <set>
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

// The entry and the fields a change of it makes, as a conflict in words names them.
std::string ChangeText(const TEntryChange& Change) {
    std::string text = EntryText(Change.Entry);
    for (std::size_t i = 0; i < Change.Fields.size(); ++i)
        text += (i ? ", " : " ") + FieldRefName(Change.Fields[i].Field);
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

// The lines listed under each of a few names (by list and name without a run's suffix),
// found in one pass over the file: a change or an added entry looks among its own only.
class TNamedLines {
public:
    using TName = std::pair<int, std::string>;
    static TName NameOf(const TEntryKey& Key) {
        return {static_cast<int>(Key.List), std::string(BaseName(Key.Name))};
    }
    TNamedLines(const TKeys& Keys, const std::set<TName>& Names) {
        for (const TName& name : Names)
            FLines.emplace(name, std::vector<int>());
        for (std::size_t i = 0; i < Keys.size(); ++i)
            if (Keys[i]) {
                const auto found = FLines.find(NameOf(*Keys[i]));
                if (found != FLines.end())
                    found->second.push_back(static_cast<int>(i));
            }
    }
    const std::vector<int>& Of(const TEntryKey& Key) const { return FLines.at(NameOf(Key)); }

private:
    std::map<TName, std::vector<int>> FLines;
};

// A step that cannot be carried anywhere: the patch is bad, whatever the file.
void RequireSteps(const TEntryDiff& Diff) {
    for (const TEntryChange& change : Diff.Changed)
        if (change.Fields.empty() && !change.WholeLine)
            throw EPatchValue("bad patch: the change of " + EntryText(change.Entry) + " (line " +
                              std::to_string(change.OldLine + 1) +
                              " of the old file) names no field");
    for (const TLineHunk& hunk : Diff.Hunks)
        if (hunk.Removed.empty() && hunk.Added.empty())
            throw EPatchValue("bad patch: the step at line " + std::to_string(hunk.OldLine + 1) +
                              " of the old file removes and adds no line");
    // A diff lists its steps in the old file's order, each past the lines the one before
    // removed: a step given twice, or out of order, would be carried twice or misplaced.
    for (std::size_t h = 1; h < Diff.Hunks.size(); ++h) {
        const TLineHunk& before = Diff.Hunks[h - 1];
        if (Diff.Hunks[h].OldLine <= before.OldLine + static_cast<int>(before.Removed.size()))
            throw EPatchValue("bad patch: the step at line " +
                              std::to_string(Diff.Hunks[h].OldLine + 1) +
                              " of the old file does not come after the step at line " +
                              std::to_string(before.OldLine + 1));
    }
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

// Whether Line has the fields of Old but for those numbered in Skip: the same entry, edited
// there (or only respaced).
bool SameButFor(std::string_view Line, std::string_view Old, const std::vector<int>& Skip) {
    const TLineFields line(Line);
    const TLineFields old(Old);
    const int count = std::max(line.Count(), old.Count());
    for (int number = 1; number <= count; ++number)
        if (std::find(Skip.begin(), Skip.end(), number) == Skip.end() &&
            line.FieldView(number) != old.FieldView(number))
            return false;
    return true;
}

// Whether Line is Change's old line with the change made. Skip: the fields the patch
// changes in this entry, by number.
bool Made(std::string_view Line, const TEntryChange& Change, const std::vector<int>& Skip) {
    if (Change.WholeLine)
        return Line == Change.NewText;
    if (!SameButFor(Line, Change.OldText, Skip)) {
        // A new fire type moves the fields: the line must then be the one the edits make.
        std::vector<TFieldEdit> edits;
        for (const TFieldChange& field : Change.Fields)
            edits.push_back({field.Field, field.New});
        try {
            return ApplyFieldEdits(Change.OldText, Change.Entry.List, edits) == Line;
        } catch (const EFieldEdit&) {
            return false;
        }
    }
    const TRecordLayout& layout = EntryLayout(Change.Entry.List, Line);
    for (const TFieldChange& field : Change.Fields)
        if (ReadField(Line, layout, field.Field).value_or("") != field.New)
            return false;
    return true;
}

// The line of Lines that Change is for, -1 with a conflict when there is none. A name that
// lists one line is found by it. Among several lines of one name (a run, or lines listed
// under the same name) the line at the entry's place is taken when it is the patch's old
// line, has the change made, or differs from the old line only in the fields the patch
// changes (so its conflicts are told field by field); when another line of the name is the
// old line, the lines moved: a conflict, and that line goes to Moved, for no other change
// to write on.
int FindChanged(const LineList& Lines, const TKeys& Keys, const TNamedLines& Named,
                const TEntryChange& Change, const std::vector<int>& Skip, std::set<int>& Moved,
                std::vector<TPatchConflict>& Conflicts) {
    int byKey = -1;
    const std::vector<int>& sameName = Named.Of(Change.Entry);
    for (const int line : sameName)
        if (*Keys[static_cast<std::size_t>(line)] == Change.Entry)
            byKey = line;
    const std::string who = ChangeText(Change);
    const bool oneOfSeveral = sameName.size() > 1 || Change.Entry.Nth > 1 ||
                              BaseName(Change.Entry.Name) != Change.Entry.Name;
    if (Change.OldText.empty() || !oneOfSeveral) {
        if (byKey < 0)
            Conflicts.push_back(
                InWords(who + " (" + LinesText(Change.OldLine, -1) + "): no such entry here"));
        return byKey;
    }
    if (byKey >= 0 && (Lines.Get(byKey) == Change.OldText || Made(Lines.Get(byKey), Change, Skip)))
        return byKey;
    const std::string base(BaseName(Change.Entry.Name));
    const auto movedTo = [&](const std::vector<int>& Found, const char* How) {
        const int line = Found.front();
        Conflicts.push_back(InWords(who + " (" + LinesText(Change.OldLine, byKey) +
                                    "): the lines of " + base + " moved; its old line" + How +
                                    " is now line " + std::to_string(line + 1) + ", listed as " +
                                    EntryText(*Keys[static_cast<std::size_t>(line)])));
        Moved.insert(Found.begin(), Found.end());
        return -1;
    };
    std::vector<int> whole;
    std::vector<int> edited;
    for (const int line : sameName) {
        if (line == byKey)
            continue;
        const std::string& text = Lines.Get(line);
        if (text == Change.OldText || Made(text, Change, Skip))
            whole.push_back(line);
        else if (SameButFor(text, Change.OldText, Skip))
            edited.push_back(line);
    }
    if (!whole.empty())
        return movedTo(whole, "");
    if (byKey >= 0 && SameButFor(Lines.Get(byKey), Change.OldText, Skip))
        return byKey;
    if (!edited.empty())
        return movedTo(edited, ", edited,");
    Conflicts.push_back(InWords(who + " (" + LinesText(Change.OldLine, byKey) + "): no line of " +
                                base + " here is its old line"));
    return -1;
}

using TEntryId = std::tuple<int, std::string, int>;

TEntryId IdOf(const TEntryKey& Key) {
    return {static_cast<int>(Key.List), Key.Name, Key.Nth};
}

// The changed entries' new lines, or conflicts. Every change of an entry is made, in order.
void ApplyEntryChanges(LineList& Lines, const TEntryDiff& Diff,
                       std::vector<TPatchConflict>& Conflicts) {
    const TKeys keys = EntryKeysOf(Lines);
    // The fields the patch changes in each entry, over all its changes.
    std::map<TEntryId, std::vector<TFieldRef>> changedFields;
    for (const TEntryChange& change : Diff.Changed)
        for (const TFieldChange& field : change.Fields)
            changedFields[IdOf(change.Entry)].push_back(field.Field);
    std::set<TNamedLines::TName> names;
    for (const TEntryChange& change : Diff.Changed)
        names.insert(TNamedLines::NameOf(change.Entry));
    const TNamedLines named(keys, names);
    std::set<int> moved;
    std::vector<int> found;
    for (const TEntryChange& change : Diff.Changed) {
        const TRecordLayout& layout = EntryLayout(change.Entry.List, change.OldText);
        std::vector<int> skip;
        for (const TFieldRef& ref : changedFields[IdOf(change.Entry)])
            skip.push_back(ref.Meaning ? layout.FieldNumber(*ref.Meaning) : ref.Number);
        found.push_back(FindChanged(Lines, keys, named, change, skip, moved, Conflicts));
    }
    std::map<int, std::string> written;
    for (std::size_t c = 0; c < Diff.Changed.size(); ++c) {
        const TEntryChange& change = Diff.Changed[c];
        const int index = found[c];
        if (index < 0)
            continue;
        const std::string where = LinesText(change.OldLine, index);
        if (moved.count(index)) {
            // A run that moved: this line is the old line of another change of the patch.
            Conflicts.push_back(
                InWords(ChangeText(change) + " (" + where + "): the lines of " +
                        std::string(BaseName(change.Entry.Name)) +
                        " moved; this line is the old line of another of its entries"));
            continue;
        }
        const auto done = written.find(index);
        const std::string line = done != written.end() ? done->second : Lines.Get(index);
        if (change.WholeLine) {
            if (line == change.OldText)
                written[index] = change.NewText;
            else if (line != change.NewText)
                Conflicts.push_back(InWords(ChangeText(change) + " (" + where +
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

// An entry is known by its list, name and place among the lines of that name (its fields
// may differ), any other line by its bytes; the bytes of an entry are not another line.
bool LineIs(const LineList& Lines, const TKeys& Keys, int At, const TDiffLine& Wanted) {
    const auto& key = Keys[static_cast<std::size_t>(At)];
    return Wanted.Entry ? key && *key == *Wanted.Entry : !key && Lines.Get(At) == Wanted.Text;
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
    // The lines themselves by their bytes, each the entry it was where it was one: lines
    // of equal bytes renumbered by the patch are told apart.
    for (std::size_t k = 0; k < Body.size(); ++k) {
        const int at = At + static_cast<int>(k);
        if (Lines.Get(at) != Body[k].Text || Keys[static_cast<std::size_t>(at)] != Body[k].Entry)
            return false;
    }
    return true;
}

// Where a hunk is: as the old version had it, as the new one has it, both (its lines as
// they were and as they become fit the same place), or nowhere.
enum class THunkState { Missing, Old, Made, Unclear, AlreadyHere };

struct THunkPlace {
    int At = -1;
    THunkState State = THunkState::Missing;
    int Expected = 0; // where it was looked for first
};

// The line of Lines that is the added entry Added with its bytes, outside the lines the
// patch removes; -1 when there is none.
int EntryHere(const LineList& Lines, const TKeys& Keys, const TNamedLines& Named,
              const std::vector<bool>& Removed, const TDiffLine& Added) {
    if (!Added.Entry)
        return -1;
    for (const int line : Named.Of(*Added.Entry)) {
        const auto i = static_cast<std::size_t>(line);
        if (!Removed[i] && *Keys[i] == *Added.Entry && Lines.Get(line) == Added.Text)
            return line;
    }
    return -1;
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

// Each hunk's place, found in order from the top, each after the one before: the nearest
// place to where the lines before it leave it.
std::vector<THunkPlace> PlaceHunks(const LineList& Lines, const TKeys& Keys,
                                   const TEntryDiff& Diff) {
    std::vector<THunkPlace> places;
    int shift = 0;
    int from = 0;
    for (const TLineHunk& hunk : Diff.Hunks) {
        const int expected = std::clamp(hunk.OldLine + shift, from, Lines.Count());
        THunkPlace place;
        place.Expected = expected;
        for (int distance = 0; place.At < 0; ++distance) {
            const int below = expected - distance;
            const int above = expected + distance;
            if (below < from && above > Lines.Count())
                break;
            for (const int candidate : {below, above}) {
                if (place.At >= 0 || candidate < from || candidate > Lines.Count())
                    continue;
                const bool old = FitsAt(Lines, Keys, hunk, hunk.Removed, candidate);
                const bool made = FitsAt(Lines, Keys, hunk, hunk.Added, candidate);
                if (old || made) {
                    // Lines that become the same bytes (entries renumbered by a change
                    // elsewhere) come out the same either way; made over, they count as
                    // removed, so that an entry added under their old name is added.
                    const bool same =
                        std::equal(hunk.Removed.begin(), hunk.Removed.end(), hunk.Added.begin(),
                                   hunk.Added.end(), [](const TDiffLine& A, const TDiffLine& B) {
                                       return A.Text == B.Text;
                                   });
                    place.At = candidate;
                    place.State = old && made ? (same ? THunkState::Old : THunkState::Unclear)
                                  : old       ? THunkState::Old
                                              : THunkState::Made;
                }
            }
        }
        const int removed = static_cast<int>(hunk.Removed.size());
        const int added = static_cast<int>(hunk.Added.size());
        if (place.State == THunkState::Old) {
            shift = place.At - hunk.OldLine;
            from = place.At + removed;
        } else if (place.State == THunkState::Made) {
            shift = place.At + added - removed - hunk.OldLine;
            from = place.At + added;
        } else if (place.State == THunkState::Unclear) {
            shift = place.At - hunk.OldLine;
            from = place.At + std::max(removed, added);
        }
        places.push_back(place);
    }
    return places;
}

// Removed and added lines, each hunk where its neighbours are, found in the lines as they
// were (so no hunk is looked for in lines another put there), then all made at once.
void ApplyHunks(LineList& Lines, const TEntryDiff& Diff, std::vector<TPatchConflict>& Conflicts) {
    const TKeys keys = EntryKeysOf(Lines);
    std::vector<THunkPlace> places = PlaceHunks(Lines, keys, Diff);
    std::set<TNamedLines::TName> names;
    for (const TLineHunk& hunk : Diff.Hunks)
        for (const TDiffLine& line : hunk.Added)
            if (line.Entry)
                names.insert(TNamedLines::NameOf(*line.Entry));
    const TNamedLines named(keys, names);
    std::vector<bool> removed(static_cast<std::size_t>(Lines.Count()), false);
    for (std::size_t h = 0; h < places.size(); ++h)
        if (places[h].State == THunkState::Old)
            for (std::size_t k = 0; k < Diff.Hunks[h].Removed.size(); ++k)
                removed[static_cast<std::size_t>(places[h].At) + k] = true;

    for (std::size_t h = 0; h < places.size(); ++h) {
        const TLineHunk& hunk = Diff.Hunks[h];
        THunkPlace& place = places[h];
        if (place.State == THunkState::Made)
            continue;
        // Added entries this file has already, each with the same name and bytes: a hunk
        // that adds only such entries has been carried over before (or the file got them
        // another way). With other lines added beside them, it cannot be told what to do.
        int here = -1;
        bool allHere = hunk.Removed.empty();
        for (const TDiffLine& line : hunk.Added) {
            const int at = EntryHere(Lines, keys, named, removed, line);
            allHere = allHere && at >= 0;
            if (here < 0)
                here = at;
        }
        if (allHere) {
            place.State = THunkState::AlreadyHere;
            continue;
        }
        if (place.State == THunkState::Missing) {
            Conflicts.push_back(InWords(HunkText(hunk) +
                                        ": the lines around it are not here (near line " +
                                        std::to_string(place.Expected + 1) + ")"));
        } else if (place.State == THunkState::Unclear) {
            Conflicts.push_back(InWords(HunkText(hunk) + " (line " + std::to_string(place.At + 1) +
                                        " here): its lines fit here both as they were and as "
                                        "they become; it cannot be told whether it is made"));
            place.State = THunkState::Missing;
        } else if (here >= 0 && hunk.Removed.empty()) {
            Conflicts.push_back(
                InWords(HunkText(hunk) + ": an entry it adds is here already (line " +
                        std::to_string(here + 1) + "), the other lines it adds are not"));
            place.State = THunkState::Missing;
        }
    }

    LineList result;
    int next = 0;
    const auto keep = [&](int Until) {
        for (; next < Until; ++next)
            result.Insert(result.Count(), Lines.Get(next));
    };
    for (std::size_t h = 0; h < places.size(); ++h) {
        if (places[h].State != THunkState::Old)
            continue;
        keep(places[h].At);
        for (const TDiffLine& line : Diff.Hunks[h].Added)
            result.Insert(result.Count(), line.Text);
        next += static_cast<int>(Diff.Hunks[h].Removed.size());
    }
    keep(Lines.Count());
    Lines = std::move(result);
}
} // namespace

std::vector<TPatchConflict> ApplyEntryDiff(LineList& Lines, const TEntryDiff& Diff, bool Force) {
    RequireSteps(Diff);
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
