#include "EntryDiff.h"

#include "FieldEdit.h"
#include "FieldMerge.h"
#include "HunkPlaces.h"
#include "LineFields.h"
#include "ValueRules.h"
#include "VersionLines.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace {

std::string EntryText(const TEntryKey& Key) {
    std::string text = Key.List == TEntryList::GunAiming ? "gun-aiming " : "";
    text += Key.Name;
    if (Key.Nth > 1)
        text += " (its line " + std::to_string(Key.Nth) + " from the top)";
    return text;
}

// The field a change renames its entry by, if it does: a conflict then names both names.
const TFieldChange* Rename(const TEntryChange& Change) {
    for (const TFieldChange& field : Change.Fields)
        if (field.Field.Meaning == TRecordField::Name)
            return &field;
    return nullptr;
}

// The entry and the fields a change of it makes, as a conflict in words names them.
std::string ChangeText(const TEntryChange& Change) {
    std::string text = EntryText(Change.Entry);
    if (const TFieldChange* rename = Rename(Change))
        text += " (renamed " + rename->New + ")";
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

std::string LineNumbers(const std::vector<int>& Lines) {
    std::string text;
    for (std::size_t i = 0; i < Lines.size() && i < 4; ++i)
        text += (i ? ", " : "") + std::to_string(Lines[i] + 1);
    if (Lines.size() > 4)
        text += " and " + std::to_string(Lines.size() - 4) + " more";
    return text;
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

// What a patch does to the file's lines, by line: lines added before it, the line removed
// or replaced. Position Count() takes lines added at the end.
struct TLineEdit {
    std::vector<std::string> Added;
    bool Removed = false;
    std::optional<std::string> Replaced;
};

// The edits as the spans of one history step.
THistoryStep StepOf(const TVersion& Lines, const std::map<int, TLineEdit>& Edits) {
    THistoryStep step;
    for (auto at = Edits.begin(); at != Edits.end();) {
        TLineSpan span;
        span.Line = at->first;
        int next = at->first;
        // Edits of lines next to each other make one span.
        for (; at != Edits.end() && at->first == next; ++at, ++next) {
            const TLineEdit& edit = at->second;
            span.New.insert(span.New.end(), edit.Added.begin(), edit.Added.end());
            if (next == Lines.Count())
                continue;
            span.Old.emplace_back(Lines.Get(next));
            if (!edit.Removed)
                span.New.push_back(edit.Replaced ? *edit.Replaced : std::string(Lines.Get(next)));
        }
        step.Spans.push_back(std::move(span));
    }
    return step;
}

// The line of a change among the lines listed under its name field, the lines of a
// family; the change of its entry merged there field by field.
class TChangeCarrier {
public:
    TChangeCarrier(const TVersion& Lines, const TEntryDiff& Diff,
                   std::vector<TPatchConflict>& Conflicts)
        : FLines(Lines), FDiff(Diff), FConflicts(Conflicts) {}

    void Carry(std::map<int, TLineEdit>& Edits) {
        IndexFamilies();
        std::vector<int> targets;
        for (std::size_t c = 0; c < FDiff.Changed.size(); ++c)
            targets.push_back(Find(c));
        std::map<int, std::string> written;
        for (std::size_t c = 0; c < FDiff.Changed.size(); ++c) {
            if (targets[c] < 0)
                continue;
            if (FUnsure.count(FamilyOf(FDiff.Changed[c])) && FSeveral.count(c)) {
                // Another change of these lines found none of its own: which of the equal
                // lines is this one's cannot be told from their bytes.
                FConflicts.push_back(InWords(ChangeText(FDiff.Changed[c]) + " (" +
                                             LinesText(FDiff.Changed[c].OldLine, targets[c]) +
                                             "): the lines of " +
                                             Quoted(FamilyOf(FDiff.Changed[c]).second) +
                                             " moved; several of them are its old line"));
                continue;
            }
            const auto done = written.find(targets[c]);
            const std::string line =
                done != written.end() ? done->second : std::string(FLines.Get(targets[c]));
            if (std::optional<std::string> merged = Merge(c, line, targets[c]))
                written[targets[c]] = std::move(*merged);
        }
        for (auto& [line, text] : written)
            Edits[line].Replaced = std::move(text);
    }

private:
    using TFamily = std::pair<int, std::string>;
    using TKeyId = std::tuple<int, std::string, int>;

    static TKeyId KeyId(const TEntryKey& Key) {
        return {static_cast<int>(Key.List), Key.Name, Key.Nth};
    }
    // Whether the change holds the entry's old line: patches made before it was kept do not
    // (an empty line's old line is empty, and kept with its whole line).
    static bool KnowsOld(const TEntryChange& Change) {
        return !Change.OldText.empty() || Change.WholeLine;
    }

    TFamily FamilyOf(const TEntryChange& Change) const {
        const std::string name = !KnowsOld(Change)
                                     ? std::string(BaseName(Change.Entry.Name))
                                     : std::string(BlankSeparatedField(Change.OldText, 2));
        return {static_cast<int>(Change.Entry.List), name};
    }

    // A change that renames its entry finds it under the name it gets too (carried again).
    std::optional<TFamily> RenamedTo(const TEntryChange& Change) const {
        const TFieldChange* rename = Rename(Change);
        if (!rename || !KnowsOld(Change))
            return std::nullopt;
        return TFamily{static_cast<int>(Change.Entry.List), rename->New};
    }

    // The lines of a change's family, and of the family its entry is renamed into.
    std::vector<int> FamilyLines(const TEntryChange& Change) const {
        std::vector<int> lines = FFamilies.at(FamilyOf(Change));
        if (const std::optional<TFamily> renamed = RenamedTo(Change)) {
            const std::vector<int>& more = FFamilies.at(*renamed);
            lines.insert(lines.end(), more.begin(), more.end());
            std::sort(lines.begin(), lines.end());
            lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
        }
        return lines;
    }

    void IndexFamilies() {
        for (const TEntryChange& change : FDiff.Changed) {
            FFamilies.emplace(FamilyOf(change), std::vector<int>());
            if (const std::optional<TFamily> renamed = RenamedTo(change))
                FFamilies.emplace(*renamed, std::vector<int>());
        }
        for (const TEntryChange& change : FDiff.Changed)
            if (!KnowsOld(change))
                FKeyed.emplace(KeyId(change.Entry), -1);
        for (int i = 0; i < FLines.Count(); ++i) {
            if (!FLines.IsEntry(i))
                continue;
            const TEntryList list = ListOfKey(FLines.Key(i));
            if (!FKeyed.empty()) {
                const TLineKey& key = FLines.Key(i);
                const auto keyed =
                    FKeyed.find({static_cast<int>(list),
                                 std::string(FLines.Names.Name(key.Name / 2)), key.Nth});
                if (keyed != FKeyed.end())
                    keyed->second = i;
            }
            const std::string_view field = FLines.Names.Name(FLines.Family(i) / 2);
            // Lines listed under a run's suffixed name belong to the run they are listed in.
            const auto found = FFamilies.find({static_cast<int>(list), std::string(field)});
            if (found != FFamilies.end())
                found->second.push_back(i);
        }
    }

    bool KeyIs(int Line, const TEntryKey& Key) const {
        const TLineKey& key = FLines.Key(Line);
        return ListOfKey(key) == Key.List && key.Nth == Key.Nth &&
               FLines.Names.Name(key.Name / 2) == Key.Name;
    }

    // The patch's new line for the change, made on its old one; the values are checked as
    // kvw set checks them.
    std::string Theirs(const TEntryChange& Change, std::string_view Old) const {
        if (Change.WholeLine)
            return Change.NewText;
        std::vector<TFieldEdit> edits;
        for (const TFieldChange& field : Change.Fields)
            edits.push_back({field.Field, field.New});
        try {
            return ApplyFieldEdits(Old, Change.Entry.List, edits);
        } catch (const EFieldEdit& error) {
            throw EPatchValue(EntryText(Change.Entry) + " (" + LinesText(Change.OldLine, -1) +
                              "): " + error.what());
        }
    }

    // Whether Line has the fields of Old but for those the patch changes in its entry.
    bool SameButFor(std::string_view Line, const TEntryChange& Change) const {
        const TRecordLayout& layout = EntryLayout(Change.Entry.List, Change.OldText);
        std::vector<int> skip;
        for (const TEntryChange& other : FDiff.Changed)
            if (other.Entry == Change.Entry)
                for (const TFieldChange& field : other.Fields)
                    skip.push_back(field.Field.Meaning ? layout.FieldNumber(*field.Field.Meaning)
                                                       : field.Field.Number);
        const TLineFields line(Line);
        const TLineFields old(Change.OldText);
        const int count = std::max(line.Count(), old.Count());
        for (int number = 1; number <= count; ++number)
            if (std::find(skip.begin(), skip.end(), number) == skip.end() &&
                line.FieldView(number) != old.FieldView(number))
                return false;
        return true;
    }

    // The line change Index is for, -1 with a conflict when there is none to be sure of.
    int Find(std::size_t Index) {
        const TEntryChange& change = FDiff.Changed[Index];
        const std::vector<int> family = FamilyLines(change);
        int atKey = -1;
        for (const int line : family)
            if (KeyIs(line, change.Entry))
                atKey = line;
        const std::string who = ChangeText(change);
        if (!KnowsOld(change)) {
            // A patch made before the old line was kept: the entry at its name and place.
            const auto keyed = FKeyed.find(KeyId(change.Entry));
            atKey = keyed != FKeyed.end() ? keyed->second : -1;
            if (atKey < 0)
                FConflicts.push_back(
                    InWords(who + " (" + LinesText(change.OldLine, -1) + "): no such entry here"));
            return atKey;
        }
        const std::string theirs = Theirs(change, change.OldText);
        // The places that fit: the lines that hold the old line or the line it becomes.
        std::vector<int> fits;
        for (const int line : family)
            if (FLines.Get(line) == change.OldText || FLines.Get(line) == theirs)
                fits.push_back(line);
        const bool keyFits = std::find(fits.begin(), fits.end(), atKey) != fits.end();
        if (fits.size() == 1)
            return fits.front();
        if (fits.size() > 1) {
            // Equal lines: the one at the entry's place among them, as long as no other
            // change of these lines finds its own elsewhere.
            if (keyFits) {
                FSeveral.insert(Index);
                return atKey;
            }
            FUnsure.insert(FamilyOf(change));
            FConflicts.push_back(InWords(who + " (" + LinesText(change.OldLine, atKey) +
                                         "): lines " + LineNumbers(fits) +
                                         " here are each its old line or its new one"));
            return -1;
        }
        const bool alone = family.size() == 1 && change.Entry.Nth == 1 &&
                           BaseName(change.Entry.Name) == change.Entry.Name;
        if (alone)
            return family.front();
        // Among several lines of the name, the one at its place that differs from its old
        // line only where the patch changes it (its conflicts are then told field by field).
        if (atKey >= 0 && SameButFor(FLines.Get(atKey), change))
            return atKey;
        FUnsure.insert(FamilyOf(change));
        FConflicts.push_back(InWords(who + " (" + LinesText(change.OldLine, atKey) +
                                     "): no line of " + Quoted(FamilyOf(change).second) +
                                     " here is its old line"));
        return -1;
    }

    // The change's fields merged into Line: the merged line, with every field that does
    // not conflict (its conflicts told), or nullopt when it cannot be merged at all.
    std::optional<std::string> Merge(std::size_t Index, const std::string& Line, int Here) {
        const TEntryChange& change = FDiff.Changed[Index];
        const std::string where = LinesText(change.OldLine, Here);
        std::string base = change.OldText;
        if (!KnowsOld(change)) {
            // The old values of the fields the patch changes, in the line as it is here.
            std::vector<TFieldEdit> old;
            for (const TFieldChange& field : change.Fields)
                old.push_back({field.Field, field.Old});
            try {
                base = EditEntryLine(Line, change.Entry.List, old);
            } catch (const EFieldEdit& error) {
                FConflicts.push_back(
                    InWords(EntryText(change.Entry) + " (" + where + "): " + error.what()));
                return std::nullopt;
            }
        }
        const std::string theirs = Theirs(change, base);
        if (change.Settled.empty() && (Line == base || Line == theirs))
            return theirs;
        TFieldMerge merged = MergeEntryFields(change.Entry.List, base, Line, theirs);
        if (!change.Settled.empty())
            return Settle(Index, base, Line, theirs, merged, where);
        for (const TFieldMergeConflict& conflict : merged.Conflicts)
            Tell(Index, conflict, where);
        // With conflicts, the line keeps its own values in them and takes the rest.
        return std::move(merged.Line);
    }

    void Tell(std::size_t Index, const TFieldMergeConflict& Conflict, const std::string& Where) {
        const TEntryChange& change = FDiff.Changed[Index];
        std::size_t field = 0;
        while (field < change.Fields.size() && !(change.Fields[field].Field == Conflict.Field))
            ++field;
        std::string message = EntryText(change.Entry) + " " + FieldRefName(Conflict.Field) + " (" +
                              Where + "): is " + Quoted(Conflict.Mine) + ", the patch changes " +
                              Quoted(Conflict.Base) + " to " + Quoted(Conflict.Theirs);
        if (field == change.Fields.size()) {
            FConflicts.push_back(InWords(std::move(message)));
            return;
        }
        FConflicts.push_back(
            {std::move(message), TFieldConflict{Index, field, change.Entry, Conflict.Field,
                                                Conflict.Mine, Conflict.Base, Conflict.Theirs}});
    }

    // The merge with the settled fields holding their values; the other conflicts told.
    std::optional<std::string> Settle(std::size_t Index, const std::string& Base,
                                      const std::string& Line, const std::string& Theirs,
                                      const TFieldMerge& Merged, const std::string& Where) {
        const TEntryChange& change = FDiff.Changed[Index];
        std::vector<std::optional<std::string>> values;
        for (const TFieldMergeConflict& conflict : Merged.Conflicts) {
            std::optional<std::string> value;
            for (const auto& [field, settled] : change.Settled)
                if (field == conflict.Field)
                    value = settled;
            if (!value)
                Tell(Index, conflict, Where);
            values.push_back(std::move(value));
        }
        // A value neither version holds passes the rules of kvw set, or the patch is bad.
        for (const auto& settledField : change.Settled) {
            const TFieldRef& field = settledField.first;
            const std::string& value = settledField.second;
            const TRecordLayout& layout = EditedLayout(Line, change.Entry.List, {{field, value}});
            const auto holds = [&](const std::string& Text) {
                return ReadField(Text, EntryLayout(change.Entry.List, Text), field).value_or("") ==
                       value;
            };
            if (holds(Line) || holds(Theirs) || holds(Base))
                continue;
            if (const std::string problem = ValueProblem(field, layout, value); !problem.empty())
                throw EPatchValue(EntryText(change.Entry) + " (" + Where +
                                  "): " + FieldRefName(field) + "=" + value + ": " + problem);
        }
        try {
            std::string line =
                SettleEntryFields(change.Entry.List, Base, Line, Theirs, values, TMergeSide::Mine);
            // A settled field holds its value also where the versions no longer conflict
            // (carried again, or settled back to the old value).
            std::vector<TFieldEdit> edits;
            const TRecordLayout& layout = EntryLayout(change.Entry.List, line);
            for (const auto& [field, value] : change.Settled)
                if (ReadField(line, layout, field).value_or("") != value)
                    edits.push_back({field, value});
            return edits.empty() ? line : EditEntryLine(line, change.Entry.List, edits);
        } catch (const EFieldEdit& error) {
            FConflicts.push_back(
                InWords(EntryText(change.Entry) + " (" + Where + "): " + error.what()));
            return std::nullopt;
        }
    }

    const TVersion& FLines;
    const TEntryDiff& FDiff;
    std::vector<TPatchConflict>& FConflicts;
    std::map<TFamily, std::vector<int>> FFamilies;
    std::map<TKeyId, int> FKeyed;   // the lines of the changes found by name and place alone
    std::set<TFamily> FUnsure;      // families where a change found no line of its own
    std::set<std::size_t> FSeveral; // changes whose line was one of several equal lines
};

// A step in words, by its first line that changes: lines it keeps around them (taken in so
// that it fits in one place) are no change of it.
std::string HunkText(const TLineHunk& Hunk) {
    const auto same = [](const TDiffLine& A, const TDiffLine& B) { return A.Text == B.Text; };
    std::size_t head = 0;
    while (head < Hunk.Removed.size() && head < Hunk.Added.size() &&
           same(Hunk.Removed[head], Hunk.Added[head]))
        ++head;
    std::size_t tail = 0;
    while (tail < Hunk.Removed.size() - head && tail < Hunk.Added.size() - head &&
           same(Hunk.Removed[Hunk.Removed.size() - 1 - tail],
                Hunk.Added[Hunk.Added.size() - 1 - tail]))
        ++tail;
    const bool adds = Hunk.Added.size() > head + tail;
    const bool removes = Hunk.Removed.size() > head + tail;
    // Nothing changes but the lines' places (entries renumbered): its first line.
    const TDiffLine& line = adds                  ? Hunk.Added[head]
                            : removes             ? Hunk.Removed[head]
                            : !Hunk.Added.empty() ? Hunk.Added.front()
                                                  : Hunk.Removed.front();
    const bool added = adds || (!removes && !Hunk.Added.empty());
    std::string text = added ? "added " : "removed ";
    if (line.Entry)
        text += (line.Entry->List == TEntryList::Weapon ? "weapon entry " : "gun-aiming entry ") +
                line.Entry->Name;
    else
        text += "line " + Quoted(line.Text);
    // A step that removes an entry and adds it renamed names both.
    if (adds && removes && Hunk.Removed[head].Entry && line.Entry &&
        Hunk.Removed[head].Entry->Name != line.Entry->Name)
        text += " in place of " + Hunk.Removed[head].Entry->Name;
    return text + " (line " + std::to_string(line.Line + 1) + " of the " + (added ? "new" : "old") +
           " file)";
}

// Where each step goes: found from the top, each after the one before, in the only place
// that fits it. A step already made in the only place that fits is left; a step that fits
// nowhere, or in several places, is a conflict.
void CarryHunks(const TVersion& Lines, const TEntryDiff& Diff, std::map<int, TLineEdit>& Edits,
                std::vector<TPatchConflict>& Conflicts) {
    const THunkPlaces places(Lines, Diff.Hunks);
    using TState = THunkPlaces::TState;
    struct TPlace : THunkPlaces::TPlace {
        int Expected = 0; // where it would be, after the steps before it
    };
    std::vector<TPlace> chosen;
    int from = 0;
    int shift = 0;
    for (const TLineHunk& hunk : Diff.Hunks) {
        const int removed = static_cast<int>(hunk.Removed.size());
        const int added = static_cast<int>(hunk.Added.size());
        TPlace place{places.Place(hunk, from), 0};
        place.Expected = std::clamp(hunk.OldLine + shift, from, Lines.Count());
        if (place.Others.empty() && place.State == TState::Old) {
            shift = place.At - hunk.OldLine;
            from = place.At + removed;
        } else if (place.Others.empty() && place.State == TState::Made) {
            shift = place.At + added - removed - hunk.OldLine;
            from = place.At + added;
        }
        chosen.push_back(std::move(place));
    }

    // Added entries this file has already, each with the same name and bytes, outside the
    // lines the patch removes: a step that adds only such entries was carried before.
    std::set<int> removedHere;
    for (std::size_t h = 0; h < chosen.size(); ++h)
        if (chosen[h].State == TState::Old && chosen[h].Others.empty())
            for (int k = 0; k < static_cast<int>(Diff.Hunks[h].Removed.size()); ++k)
                removedHere.insert(chosen[h].At + k);
    // Only an entry alone under its name: a line that joins a run or a repeated name may
    // have taken the name of one the patch adds.
    const auto entryHere = [&](const TDiffLine& Added) {
        if (!Added.Entry || Added.Entry->Nth != 1 ||
            TrimControl(BlankSeparatedField(Added.Text, 2)) != Added.Entry->Name)
            return -1;
        // Alone under that name here too.
        if (places.WithText(Added.Text).size() != 1 || places.FamilySize(Added) != 1)
            return -1;
        for (const int at : places.WithText(Added.Text))
            if (!removedHere.count(at) && places.LineIs(at, Added, false))
                return at;
        return -1;
    };

    for (std::size_t h = 0; h < chosen.size(); ++h) {
        const TLineHunk& hunk = Diff.Hunks[h];
        const TPlace& place = chosen[h];
        if (place.State == TState::Made && place.Others.empty())
            continue;
        int here = -1;
        bool allHere = hunk.Removed.empty();
        for (const TDiffLine& line : hunk.Added) {
            const int at = entryHere(line);
            allHere = allHere && at >= 0;
            if (here < 0)
                here = at;
        }
        if (allHere)
            continue;
        if (place.State == TState::Missing) {
            Conflicts.push_back(InWords(HunkText(hunk) +
                                        ": the lines around it are not here (near line " +
                                        std::to_string(place.Expected + 1) + ")"));
        } else if (!place.Others.empty()) {
            std::vector<int> all{place.At};
            all.insert(all.end(), place.Others.begin(), place.Others.end());
            Conflicts.push_back(InWords(HunkText(hunk) + ": it fits at lines " + LineNumbers(all) +
                                        " here; it cannot be told which"));
        } else if (place.State == TState::Unclear) {
            Conflicts.push_back(InWords(HunkText(hunk) + " (line " + std::to_string(place.At + 1) +
                                        " here): its lines fit here both as they were and as "
                                        "they become; it cannot be told whether it is made"));
        } else if (here >= 0 && hunk.Removed.empty()) {
            Conflicts.push_back(
                InWords(HunkText(hunk) + ": an entry it adds is here already (line " +
                        std::to_string(here + 1) + "), the other lines it adds are not"));
        } else {
            for (int k = 0; k < static_cast<int>(hunk.Removed.size()); ++k)
                Edits[place.At + k].Removed = true;
            std::vector<std::string>& addedHere = Edits[place.At].Added;
            for (const TDiffLine& line : hunk.Added)
                addedHere.push_back(line.Text);
        }
    }
}

// The names a patch looks for in a file: its entries' names as listed and their name
// fields, the names renamed entries get, its steps' lines and neighbours.
std::set<std::string, std::less<>> NamesOf(const TEntryDiff& Diff) {
    std::set<std::string, std::less<>> names;
    const auto add = [&names](const TEntryKey& Key, std::string_view Text) {
        names.insert(Key.Name);
        names.insert(std::string(BaseName(Key.Name)));
        names.emplace(BlankSeparatedField(Text, 2));
    };
    for (const TEntryChange& change : Diff.Changed) {
        add(change.Entry, change.OldText);
        if (const TFieldChange* rename = Rename(change))
            names.insert(rename->New);
    }
    for (const TLineHunk& hunk : Diff.Hunks) {
        for (const auto* line :
             {hunk.Before ? &*hunk.Before : nullptr, hunk.After ? &*hunk.After : nullptr})
            if (line && line->Entry)
                add(*line->Entry, line->Text);
        for (const auto* body : {&hunk.Removed, &hunk.Added})
            for (const TDiffLine& line : *body)
                if (line.Entry)
                    add(*line.Entry, line.Text);
    }
    return names;
}
} // namespace

TCarriedDiff CarryEntryDiff(const LineList& Lines, const TEntryDiff& Diff) {
    RequireSteps(Diff);
    const TLines lines(Lines);
    TEntryNames names;
    TDiffSteps steps;
    const std::set<std::string, std::less<>> wanted = NamesOf(Diff);
    const TVersion version = ReadVersion(lines, names, steps, &wanted);
    TCarriedDiff carried;
    std::map<int, TLineEdit> edits;
    TChangeCarrier(version, Diff, carried.Conflicts).Carry(edits);
    std::map<int, TLineEdit> hunkEdits;
    CarryHunks(version, Diff, hunkEdits, carried.Conflicts);
    for (auto& [line, edit] : hunkEdits) {
        TLineEdit& into = edits[line];
        if (edit.Removed && into.Replaced) {
            // A diff never changes a line it removes; a patch that does is carried neither way.
            carried.Conflicts.push_back(InWords("line " + std::to_string(line + 1) +
                                                " here: the patch both changes and removes it"));
            into.Replaced.reset();
        }
        into.Removed = into.Removed || edit.Removed;
        into.Added.insert(into.Added.end(), std::make_move_iterator(edit.Added.begin()),
                          std::make_move_iterator(edit.Added.end()));
    }
    carried.Step = StepOf(version, edits);
    // Steps already made over lines that come out the same change nothing: they are neither
    // in the step nor counted.
    std::erase_if(carried.Step.Spans, [](const TLineSpan& Span) { return Span.Old == Span.New; });
    auto span = carried.Step.Spans.begin();
    for (const auto& [line, edit] : edits) {
        while (span != carried.Step.Spans.end() &&
               span->Line + std::max<int>(1, static_cast<int>(span->Old.size())) <= line)
            ++span;
        if (span == carried.Step.Spans.end() || line < span->Line)
            continue;
        carried.Added += static_cast<int>(edit.Added.size());
        carried.Removed += edit.Removed ? 1 : 0;
        if (edit.Replaced && !edit.Removed && *edit.Replaced != version.Get(line)) {
            ++carried.Entries;
            carried.Fields +=
                ChangedFields(ListOfKey(version.Key(line)), version.Get(line), *edit.Replaced);
        }
    }
    return carried;
}

void ApplyStep(LineList& Lines, const THistoryStep& Step) {
    LineList result;
    int next = 0;
    const auto keep = [&](int Until) {
        for (; next < Until; ++next)
            result.Insert(result.Count(), Lines.Get(next));
    };
    for (const TLineSpan& span : Step.Spans) {
        keep(span.Line);
        for (const std::string& line : span.New)
            result.Insert(result.Count(), line);
        next += static_cast<int>(span.Old.size());
    }
    keep(Lines.Count());
    Lines = std::move(result);
}

std::vector<TPatchConflict> ApplyEntryDiff(LineList& Lines, const TEntryDiff& Diff, bool Force) {
    TCarriedDiff carried = CarryEntryDiff(Lines, Diff);
    if (carried.Conflicts.empty() || Force)
        ApplyStep(Lines, carried.Step);
    return std::move(carried.Conflicts);
}

TEntryDiff SettleConflict(TEntryDiff Diff, const TFieldConflict& Conflict, std::string Value) {
    TEntryChange& change = Diff.Changed.at(Conflict.Change);
    const TFieldRef& ref = change.Fields.at(Conflict.Field).Field;
    for (auto& [field, value] : change.Settled)
        if (field == ref) {
            value = std::move(Value);
            return Diff;
        }
    change.Settled.emplace_back(ref, std::move(Value));
    return Diff;
}
