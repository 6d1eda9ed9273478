/*
 * Folds mods one after the other into a running list of lines, each by a three-way merge against
 * the same BASE. Chunks without a conflict are taken over, lines that both sides only added are
 * joined, and any other conflict is first told and then settled for one side. The running lines
 * are mostly views, so the inputs, and the strings held for lines no input has, must stay in place
 * until the result is copied out. Conflicts are gathered over all steps, and only at the end do
 * they decide whether the result gets any lines.
 */
#include "ModMerge.h"

#include "EntryLists.h"
#include "LineFields.h"
#include "VersionLines.h"
#include "VersionPairs.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <stdexcept>
#include <tuple>

namespace {
using TViews = std::vector<std::string_view>;

// How each mod's lines pair with BASE's, as the merge pairs them: read only once a
// conflict asks what every mod has there.
class TModPairs {
public:
    // BASE and every mod are read with the same FNames and FSteps, and FNames is sealed only after
    // the last of them is read. Pairing comes after that, in a second loop, so FPairs[i] belongs
    // to Mods[i].
    TModPairs(const TViews& Base, const std::vector<TModFile>& Mods) {
        FLines.emplace_back(Base);
        FBase.emplace_back(ReadVersion(FLines.back(), FNames, FSteps));
        for (const TModFile& mod : Mods) {
            FLines.emplace_back(mod.Lines);
            FMods.emplace_back(ReadVersion(FLines.back(), FNames, FSteps));
        }
        FNames.Seal();
        for (const TVersion& mod : FMods)
            FPairs.push_back(PairVersions(FBase.front(), mod, FSteps));
    }

    const TVersion& Base() const { return FBase.front(); }
    const TVersion& Mod(std::size_t Mod) const { return FMods[Mod]; }
    const TVersionPairs& Pairs(std::size_t Mod) const { return FPairs[Mod]; }
    std::size_t Count() const { return FMods.size(); }

private:
    // A deque that grows at its end leaves its elements where they are, so a reference to
    // FLines.back() is still good after the next mod is added. A vector could move them.
    std::deque<TLines> FLines;
    TEntryNames FNames;
    TDiffSteps FSteps;
    std::deque<TVersion> FBase;
    std::deque<TVersion> FMods;
    std::vector<TVersionPairs> FPairs;
};

// A field known by its meaning is looked up in the layout of this very line, so two lines with
// different layouts are still compared on the same value. A layout without the field, or a line
// too short to reach it, gives "".
std::string FieldValue(TEntryList List, std::string_view Line, const TFieldRef& Ref) {
    int number = Ref.Number;
    if (Ref.Meaning)
        number = EntryLayout(List, Line).FieldNumber(*Ref.Meaning);
    if (number <= 0)
        return "";
    const std::vector<std::string_view> fields = SplitFields(Line);
    return number <= static_cast<int>(fields.size())
               ? std::string(fields[static_cast<std::size_t>(number - 1)])
               : "";
}

// Compares two half-open ranges byte for byte; two empty ranges are the same.
bool SameLines(const TVersion& A, int AFrom, int ATo, const TVersion& B, int BFrom, int BTo) {
    if (ATo - AFrom != BTo - BFrom)
        return false;
    for (int k = 0; k < ATo - AFrom; ++k)
        if (A.Get(AFrom + k) != B.Get(BFrom + k))
            return false;
    return true;
}

// What each mod has where a conflict is, and which of them the result holds.
class TConflictTeller {
public:
    TConflictTeller(const TViews& Base, const std::vector<TModFile>& Mods, TModPrefer Prefer)
        : FBaseLines(Base), FMods(Mods), FPrefer(Prefer) {}

    // Conflict of Chunk, whose base lines end before End, found merging mod Mod onto the
    // ones before it.
    void Tell(const TMergeChunk& Chunk, const TMergeConflict& Conflict, int End, std::size_t Mod) {
        // Base line, kind and field name together identify a conflict, so two fields of one entry
        // are told apart, while the same field met again by a later mod is not told twice.
        const std::string field = Conflict.Field ? FieldRefName(*Conflict.Field) : "";
        const auto key = std::tuple(Conflict.BaseLine, static_cast<int>(Conflict.Kind), field);
        const auto known = FKnown.find(key);
        if (known != FKnown.end()) {
            // Every mod's value is told already, but for lines: the ones this mod has.
            if (Conflict.Kind == TMergeConflictKind::Lines)
                AddSide(FConflicts[known->second], Chunk.Theirs, Mod, Chunk.TheirsStart);
            return;
        }
        // The index is noted before the push below, so it is the place the new conflict will take.
        // It stays right because FConflicts only grows until Conflicts() sorts it.
        FKnown.emplace(key, FConflicts.size());
        if (!FPairs)
            FPairs = std::make_unique<TModPairs>(FBaseLines, FMods);
        TModConflict told;
        told.Kind = Conflict.Kind;
        told.Entry = Conflict.BaseEntry;
        told.Field = Conflict.Field;
        told.BaseLine = Conflict.BaseLine;
        switch (Conflict.Kind) {
        case TMergeConflictKind::Field:
            told.Base = Conflict.Base;
            for (std::size_t mod = 0; mod < FMods.size(); ++mod)
                AddFieldValue(told, mod);
            break;
        case TMergeConflictKind::Removed:
        case TMergeConflictKind::Moved:
            told.Base = Conflict.Base;
            for (std::size_t mod = 0; mod < FMods.size(); ++mod)
                AddLineValue(told, mod);
            break;
        case TMergeConflictKind::Lines: {
            for (const std::string_view line : Chunk.Base) {
                told.Base += line;
                told.Base += '\n';
            }
            // End is where the next chunk starts, but the range must cover at least the chunk's
            // own base lines: with BaseStart 10, three base lines and End 12, it ends at 13.
            const int end = std::max(End, Chunk.BaseStart + static_cast<int>(Chunk.Base.size()));
            // MINE is the work of all mods before Mod, so it is named by the nearest earlier one
            // whose own lines differ from BASE's here: for Mod 3 the loop tries 2, 1, then 0. If
            // none differs, Mod - 1 stands with no line. Mod is at least 1, as the first mod is
            // never merged as THEIRS, so the subtraction cannot wrap.
            std::size_t earlier = Mod - 1;
            int line = -1;
            for (std::size_t mod = Mod; mod-- > 0;)
                if (const std::optional<int> at = ChangedLines(mod, Chunk.BaseStart, end)) {
                    earlier = mod;
                    line = *at;
                    break;
                }
            AddSide(told, Chunk.Mine, earlier, line);
            AddSide(told, Chunk.Theirs, Mod, Chunk.TheirsStart);
            break;
        }
        }
        FConflicts.push_back(std::move(told));
    }

    // Call once, after the last Tell: sorting breaks the indexes in FKnown, and the list is moved
    // out. Values stand in load order, so with values from mods 1 and 3 Later picks 3 and Earlier
    // picks 1. The stable sort keeps conflicts on the same base line in the order they were told.
    std::vector<TModConflict> Conflicts() {
        for (TModConflict& told : FConflicts)
            if (FPrefer != TModPrefer::None && !told.Values.empty())
                told.Winner =
                    FPrefer == TModPrefer::Later ? told.Values.back().Mod : told.Values.front().Mod;
        std::stable_sort(
            FConflicts.begin(), FConflicts.end(),
            [](const TModConflict& A, const TModConflict& B) { return A.BaseLine < B.BaseLine; });
        return std::move(FConflicts);
    }

private:
    // A side without lines counts as having removed them, and then has no line number, whatever
    // Line says.
    static void AddSide(TModConflict& Told, const std::vector<std::string_view>& Lines,
                        std::size_t Mod, int Line) {
        TModValue value;
        value.Mod = Mod;
        value.Line = Lines.empty() ? -1 : Line;
        value.Removed = Lines.empty();
        for (const std::string_view line : Lines) {
            value.Value += line;
            value.Value += '\n';
        }
        Told.Values.push_back(std::move(value));
    }
    void AddFieldValue(TModConflict& Told, std::size_t Mod) const {
        const TVersion& base = FPairs->Base();
        const TVersion& mod = FPairs->Mod(Mod);
        const int line = FPairs->Pairs(Mod).NewOf[static_cast<std::size_t>(Told.BaseLine)];
        TModValue value;
        value.Mod = Mod;
        value.Line = line;
        // No partner means the entry is gone; a partner that is no longer an entry has no fields
        // to read, so its whole line is given as the value.
        if (line < 0 || !mod.IsEntry(line)) {
            value.Removed = true;
            if (line >= 0)
                value.Value = std::string(mod.Get(line));
            Told.Values.push_back(std::move(value));
            return;
        }
        // The list comes from BASE's entry, so BaseLine must be an entry line there.
        const TEntryList list = ListOfKey(base.Key(Told.BaseLine));
        value.Value = FieldValue(list, mod.Get(line), *Told.Field);
        if (value.Value != Told.Base)
            Told.Values.push_back(std::move(value));
    }

    void AddLineValue(TModConflict& Told, std::size_t Mod) const {
        const TVersion& base = FPairs->Base();
        const TVersion& mod = FPairs->Mod(Mod);
        const TVersionPairs& pairs = FPairs->Pairs(Mod);
        const auto at = static_cast<std::size_t>(Told.BaseLine);
        const int line = pairs.NewOf[at];
        TModValue value;
        value.Mod = Mod;
        value.Line = line;
        if (line >= 0)
            value.Value = std::string(mod.Get(line));
        // A line that was no entry in BASE cannot be removed by not being one in the mod; only its
        // absence counts.
        value.Removed = line < 0 || (base.IsEntry(Told.BaseLine) && !mod.IsEntry(line));
        // A moved line may have the same bytes as BASE's, so comparing the text alone would leave
        // that mod out.
        if (value.Removed || pairs.Moved[at] || value.Value != Told.Base)
            Told.Values.push_back(std::move(value));
    }

    // Where mod Mod's lines between the base lines around [From, To) that it keeps in their
    // place start, when they differ from BASE's.
    std::optional<int> ChangedLines(std::size_t Mod, int From, int To) const {
        const TVersion& base = FPairs->Base();
        const TVersion& mod = FPairs->Mod(Mod);
        const TVersionPairs& pairs = FPairs->Pairs(Mod);
        int before = From - 1;
        while (before >= 0 && !pairs.InOrder(before))
            --before;
        int after = To;
        while (after < base.Count() && !pairs.InOrder(after))
            ++after;
        const int modFrom = before >= 0 ? pairs.NewOf[static_cast<std::size_t>(before)] + 1 : 0;
        const int modTo =
            after < base.Count() ? pairs.NewOf[static_cast<std::size_t>(after)] : mod.Count();
        if (SameLines(mod, modFrom, modTo, base, before + 1, after))
            return std::nullopt;
        return modFrom;
    }

    const TViews& FBaseLines;
    const std::vector<TModFile>& FMods;
    TModPrefer FPrefer;
    // Null until the first conflict is told. AddFieldValue, AddLineValue and ChangedLines use it
    // unchecked, so they may be called only from Tell, after it is made.
    std::unique_ptr<TModPairs> FPairs;
    std::map<std::tuple<int, int, std::string>, std::size_t> FKnown;
    std::vector<TModConflict> FConflicts;
};

// Lines only added at one place, by both sides: nothing of BASE is there, and no entry is
// moved or removed.
bool OnlyAdded(const TMergeChunk& Chunk) {
    // A chunk that passes is joined without being told, so additions alone do not stop a merge
    // under None. The kinds are checked too, as a move or removal must still be told.
    return Chunk.Base.empty() &&
           std::all_of(Chunk.Conflicts.begin(), Chunk.Conflicts.end(),
                       [](const TMergeConflict& C) { return C.Kind == TMergeConflictKind::Lines; });
}

// The merged lines of each step: views into the inputs, or into the lines held here that
// no input has (merged fields, settled conflicts), which last until the end.
class TMergedLines {
public:
    explicit TMergedLines(const TViews& First) : FLines(First) {}

    const TViews& Lines() const { return FLines; }
    // Fills FNext while FLines stays as it is, because the step being read was merged from FLines;
    // Finish then swaps the two.
    void Start() {
        FNext.clear();
        FNext.reserve(FLines.size());
    }
    void Add(std::string_view Line) { FNext.push_back(Line); }
    void Hold(std::string Line) { FNext.push_back(FHeld.emplace_back(std::move(Line))); }
    void Finish() { FLines.swap(FNext); }

private:
    TViews FLines, FNext;
    // A deque, as the views made by Hold point into these strings: a vector that grew would move
    // them, and short strings keep their text inside the object.
    std::deque<std::string> FHeld;
};

// The earlier mods' lines, then the later mod's, but for the lines the earlier ones already
// added with the same bytes (one for one; blank lines are all kept).
void AddBoth(const TMergeChunk& Chunk, TMergedLines& Out) {
    // Each of MINE's lines can cancel only one of THEIRS: with A, B in MINE and A, A, C in THEIRS
    // the result is A, B, A, C.
    std::vector<bool> matched(Chunk.Mine.size(), false);
    for (const std::string_view line : Chunk.Mine)
        Out.Hold(std::string(line));
    for (const std::string_view line : Chunk.Theirs) {
        bool blank = TrimControl(line).empty();
        bool found = false;
        for (std::size_t k = 0; !blank && !found && k < Chunk.Mine.size(); ++k)
            if (!matched[k] && Chunk.Mine[k] == line)
                matched[k] = found = true;
        if (!found)
            Out.Hold(std::string(line));
    }
}
} // namespace

TModMergeResult MergeMods(const TViews& Base, const std::vector<TModFile>& Mods,
                          TModPrefer Prefer) {
    // Must come before Mods.front(), which is undefined for an empty vector.
    if (Mods.empty())
        throw std::invalid_argument("no mod to merge");
    TModMergeResult result;
    TMergedLines merged(Mods.front().Lines);
    TConflictTeller teller(Base, Mods, Prefer);
    // The mod of a step comes later in load order than everything in MINE, so Later means THEIRS.
    // None goes on with MINE as well, so that the remaining mods are still merged and their
    // conflicts told.
    const TMergeSide side = Prefer == TModPrefer::Later ? TMergeSide::Theirs : TMergeSide::Mine;
    // Starts at 1 because merged already holds the first mod; with a single mod the loop is
    // skipped and its lines are the result.
    for (std::size_t m = 1; m < Mods.size(); ++m) {
        const TMergeResult step = MergeLineViews(Base, merged.Lines(), Mods[m].Lines);
        merged.Start();
        const std::vector<TMergeChunk>& chunks = step.Chunks();
        for (std::size_t c = 0; c < chunks.size(); ++c) {
            const TMergeChunk& chunk = chunks[c];
            if (!chunk.IsConflict()) {
                // A line merged from both sides' fields is the step's own: the rest are the
                // inputs' lines.
                for (std::size_t k = 0; k < chunk.Lines.size(); ++k)
                    if (chunk.Origins[k] == TMergeOrigin::Fields)
                        merged.Hold(std::string(chunk.Lines[k]));
                    else
                        merged.Add(chunk.Lines[k]);
                continue;
            }
            if (OnlyAdded(chunk)) {
                AddBoth(chunk, merged);
                continue;
            }
            const int end =
                c + 1 < chunks.size() ? chunks[c + 1].BaseStart : static_cast<int>(Base.size());
            for (const TMergeConflict& conflict : chunk.Conflicts)
                teller.Tell(chunk, conflict, end, m);
            for (std::string& line : step.SettledLines(c, side))
                merged.Hold(std::move(line));
        }
        merged.Finish();
    }
    result.Conflicts = teller.Conflicts();
    result.Merged = result.Conflicts.empty() || Prefer != TModPrefer::None;
    // Copies the views into strings of the result's own, as merged and its held lines end with
    // this call.
    if (result.Merged)
        result.Lines.assign(merged.Lines().begin(), merged.Lines().end());
    return result;
}

// Each mod is compared with BASE alone, not with the mods before it, so its diff does not depend
// on load order. No mods give an empty list here, where MergeMods throws.
std::vector<TEntryDiff> ModContributions(const TViews& Base, const std::vector<TModFile>& Mods) {
    std::vector<TEntryDiff> diffs;
    diffs.reserve(Mods.size());
    for (const TModFile& mod : Mods)
        diffs.push_back(DiffLineViews(Base, mod.Lines));
    return diffs;
}
