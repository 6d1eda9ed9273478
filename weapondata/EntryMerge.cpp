/*
 * Merges two edited versions of a list of lines against their common base. Merge reads the three
 * versions and pairs each side with the base, then TMergeBuilder walks from one base line that
 * both sides keep in place to the next: Stable merges that line, Chunk handles what lies between,
 * and both append to the result. Clean chunks hold finished lines, conflict chunks hold both
 * sides' lines and what clashes. The TMergeResult methods then record settlements and produce the
 * final lines. Chunks hold views, so the input lines must outlive the result.
 */
#include "EntryMerge.h"

#include "FieldEdit.h"
#include "TextLines.h"
#include "VersionLines.h"
#include "VersionPairs.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>

namespace {
using TViews = std::vector<std::string_view>;

// One side of the merge: its lines and how they pair with BASE's.
struct TSide {
    const TVersion& Lines;
    const TVersionPairs& Pairs;

    // The side's line for base line Base, -1 for none (removed).
    int Of(int Base) const { return Pairs.NewOf[static_cast<std::size_t>(Base)]; }
    // A base line in order on both sides is an anchor of Build's walk. One that a side moved
    // leaves its old place in the merge and is handled where it was moved to.
    bool InOrder(int Base) const { return Pairs.InOrder(Base); }
    bool Moved(int Base) const { return Pairs.Moved[static_cast<std::size_t>(Base)]; }
    // The base line a line of the side is, -1 for one it added.
    int Origin(int Line) const { return Pairs.OldOf[static_cast<std::size_t>(Line)]; }
};

TMergeSide Other(TMergeSide Side) {
    return Side == TMergeSide::Mine ? TMergeSide::Theirs : TMergeSide::Mine;
}
} // namespace

// Walks BASE with both sides, chunk by chunk, and writes the result's chunks.
class TMergeBuilder {
public:
    // Only references are kept, so the versions, the pairs inside the sides and Out must outlive
    // the builder.
    TMergeBuilder(const TVersion& Base, const TSide& Mine, const TSide& Theirs, TMergeResult& Out)
        : FBase(Base), FMine(Mine), FTheirs(Theirs), FOut(Out) {}

    void Build() {
        const int baseCount = FBase.Count();
        // The next unread line of the base, of mine and of theirs. They advance together, past an
        // anchor, so no line is read twice.
        int ib = 0, im = 0, it = 0;
        while (true) {
            // The next base line both sides keep in its place: all before it is one chunk.
            int b = ib;
            while (b < baseCount && !(FMine.InOrder(b) && FTheirs.InOrder(b)))
                ++b;
            // Past the last anchor the line counts stand in for its positions, so the final chunk
            // takes in whatever is left on both sides. With base A B, mine A X B and theirs A B Y,
            // anchor A is followed by a chunk holding X, anchor B by one holding Y.
            const int sm = b < baseCount ? FMine.Of(b) : FMine.Lines.Count();
            const int st = b < baseCount ? FTheirs.Of(b) : FTheirs.Lines.Count();
            if (ib < b || im < sm || it < st)
                Chunk(ib, b, im, sm, it, st);
            // Here sm and st are counts and not lines, so Stable must not be reached.
            if (b == baseCount)
                break;
            Stable(b, sm, st);
            ib = b + 1;
            im = sm + 1;
            it = st + 1;
        }
    }

private:
    // The outcome for one base line. When Clean, Line is the text to write and Kind means nothing.
    // Otherwise Line stays empty: with Fields set, Merge.Line and Merge.TheirsSide hold the two
    // sides' versions, and without it the callers show the lines as they are in the inputs.
    struct TLineMerge {
        std::string_view Line;
        TMergeOrigin Origin = TMergeOrigin::Base;
        bool Clean = true;
        bool Fields = false; // a field conflict (else the lines conflict as they are)
        TMergeConflictKind Kind = TMergeConflictKind::Lines;
        TFieldMerge Merge;
    };

    const TSide& SideOf(TMergeSide Side) const {
        return Side == TMergeSide::Mine ? FMine : FTheirs;
    }

    // Keeps a composed line alive in the result and gives a view of it. Chunks keep such views
    // while more lines are added, so FHeld must not relocate its strings as it grows: a short
    // string may store its characters inside the object itself.
    std::string_view Hold(std::string Line) { return FOut.FHeld.emplace_back(std::move(Line)); }

    // Fields can be merged only when all three lines are entries of the same list, since the list
    // is what tells MergeEntryFields how to read them.
    bool SameEntry(int Base, int Mine, int Theirs) const {
        if (!FBase.IsEntry(Base) || !FMine.Lines.IsEntry(Mine) || !FTheirs.Lines.IsEntry(Theirs))
            return false;
        const TEntryList list = ListOfKey(FBase.Key(Base));
        return ListOfKey(FMine.Lines.Key(Mine)) == list &&
               ListOfKey(FTheirs.Lines.Key(Theirs)) == list;
    }

    // Base line Base as the two sides have it, at Mine and Theirs.
    TLineMerge MergeLine(int Base, int Mine, int Theirs) {
        const std::string_view b = FBase.Get(Base);
        const std::string_view m = FMine.Lines.Get(Mine);
        const std::string_view t = FTheirs.Lines.Get(Theirs);
        TLineMerge merged;
        // The cheap cases come first, so fields are looked at only when both sides changed the
        // line and in different ways. For base "x", mine "y" and theirs "y" the line is "y" from
        // Both; with theirs still "x" it is "y" from Mine.
        if (m == t) {
            merged.Line = m;
            merged.Origin = m == b ? TMergeOrigin::Base : TMergeOrigin::Both;
        } else if (m == b) {
            merged.Line = t;
            merged.Origin = TMergeOrigin::Theirs;
        } else if (t == b) {
            merged.Line = m;
            merged.Origin = TMergeOrigin::Mine;
        } else if (SameEntry(Base, Mine, Theirs)) {
            merged.Merge = MergeEntryFields(ListOfKey(FBase.Key(Base)), b, m, t);
            merged.Origin = TMergeOrigin::Fields;
            merged.Clean = merged.Merge.Clean();
            merged.Fields = !merged.Clean;
            merged.Kind = TMergeConflictKind::Field;
            // The merged text was just built and belongs to no input, so it needs a holder before
            // a view of it can leave. In a field conflict the text stays in Merge for the caller
            // to hold.
            if (merged.Clean)
                merged.Line = Hold(std::move(merged.Merge.Line));
        } else {
            // An entry commented out (or no longer listed) on one side, changed on the other.
            merged.Clean = false;
            // Removed when the base line was an entry and at least one side's is not; any other
            // pair of differing lines is a plain conflict of lines.
            merged.Kind = FBase.IsEntry(Base) &&
                                  (!FMine.Lines.IsEntry(Mine) || !FTheirs.Lines.IsEntry(Theirs))
                              ? TMergeConflictKind::Removed
                              : TMergeConflictKind::Lines;
        }
        return merged;
    }

    // Side's line Line as that side's part of a conflict shows it: with the other side's
    // changes of the same base line that merge.
    std::string_view SideLine(TMergeSide Side, int Line) {
        const TSide& side = SideOf(Side);
        const TSide& other = SideOf(Other(Side));
        const int base = side.Origin(Line);
        // A line the side added, or one the other side removed, has no counterpart to merge with.
        if (base < 0 || other.Of(base) < 0)
            return side.Lines.Get(Line);
        // MergeLine takes mine before theirs whichever side is asking; swapped arguments would
        // swap the origins and the two texts of a field conflict.
        const int mine = Side == TMergeSide::Mine ? Line : other.Of(base);
        const int theirs = Side == TMergeSide::Mine ? other.Of(base) : Line;
        TLineMerge merged = MergeLine(base, mine, theirs);
        if (merged.Clean)
            return merged.Line;
        if (!merged.Fields)
            return side.Lines.Get(Line);
        // Merge.Line is mine's version in a field conflict and TheirsSide is theirs', which is why
        // the side selects the member.
        return Hold(Side == TMergeSide::Mine ? std::move(merged.Merge.Line)
                                             : std::move(merged.Merge.TheirsSide));
    }

    // Neighbouring clean lines share one chunk, so the start positions count only when a chunk is
    // opened. After a conflict a new chunk is needed, which keeps the chunks in output order.
    TMergeChunk& OpenClean(int Base, int Mine, int Theirs) {
        if (FOut.FChunks.empty() || FOut.FChunks.back().IsConflict()) {
            TMergeChunk& chunk = FOut.FChunks.emplace_back();
            chunk.BaseStart = Base;
            chunk.MineStart = Mine;
            chunk.TheirsStart = Theirs;
        }
        return FOut.FChunks.back();
    }

    void EmitClean(std::string_view Line, TMergeOrigin Origin, int Base, int Mine, int Theirs) {
        TMergeChunk& chunk = OpenClean(Base, Mine, Theirs);
        // Lines and Origins run in parallel: entry k of one describes entry k of the other, so
        // both must grow together.
        chunk.Lines.push_back(Line);
        chunk.Origins.push_back(Origin);
    }

    // An index of -1 means the line is absent there, and leaves that entry key and text unset. For
    // a Field conflict Stable overwrites the three whole lines with the values of the field.
    TMergeConflict Described(TMergeConflictKind Kind, int Base, int Mine, int Theirs) const {
        TMergeConflict conflict;
        conflict.Kind = Kind;
        conflict.BaseLine = Base;
        conflict.MineLine = Mine;
        conflict.TheirsLine = Theirs;
        if (Base >= 0)
            conflict.BaseEntry = FBase.EntryKey(Base);
        if (Mine >= 0)
            conflict.MineEntry = FMine.Lines.EntryKey(Mine);
        if (Theirs >= 0)
            conflict.TheirsEntry = FTheirs.Lines.EntryKey(Theirs);
        if (Kind != TMergeConflictKind::Lines) {
            conflict.Base = Base >= 0 ? std::string(FBase.Get(Base)) : "";
            conflict.Mine = Mine >= 0 ? std::string(FMine.Lines.Get(Mine)) : "";
            conflict.Theirs = Theirs >= 0 ? std::string(FTheirs.Lines.Get(Theirs)) : "";
        }
        return conflict;
    }

    // A base line both sides keep in its place.
    void Stable(int Base, int Mine, int Theirs) {
        TLineMerge merged = MergeLine(Base, Mine, Theirs);
        if (merged.Clean) {
            EmitClean(merged.Line, merged.Origin, Base, Mine, Theirs);
            return;
        }
        // One conflict chunk for a single line. Appending to FChunks again before the function
        // ends could invalidate this reference; Hold appends only to FHeld.
        TMergeChunk& chunk = FOut.FChunks.emplace_back();
        chunk.BaseStart = Base;
        chunk.MineStart = Mine;
        chunk.TheirsStart = Theirs;
        chunk.Base = {FBase.Get(Base)};
        if (!merged.Fields) {
            chunk.Mine = {FMine.Lines.Get(Mine)};
            chunk.Theirs = {FTheirs.Lines.Get(Theirs)};
            chunk.Conflicts.push_back(Described(merged.Kind, Base, Mine, Theirs));
            return;
        }
        chunk.Mine = {Hold(std::move(merged.Merge.Line))};
        chunk.Theirs = {Hold(std::move(merged.Merge.TheirsSide))};
        chunk.List = ListOfKey(FBase.Key(Base));
        // The input lines as they were, next to the partly merged ones in Mine and Theirs:
        // settling a field works from these three again.
        chunk.BaseLine = FBase.Get(Base);
        chunk.MineLine = FMine.Lines.Get(Mine);
        chunk.TheirsLine = FTheirs.Lines.Get(Theirs);
        // One conflict for each clashing field, in the order of the field merge. SettledValues
        // gives the values back in this same order, so the conflicts of such a chunk must not be
        // sorted or removed.
        for (TFieldMergeConflict& field : merged.Merge.Conflicts) {
            TMergeConflict conflict = Described(TMergeConflictKind::Field, Base, Mine, Theirs);
            conflict.Field = field.Field;
            conflict.Base = std::move(field.Base);
            conflict.Mine = std::move(field.Mine);
            conflict.Theirs = std::move(field.Theirs);
            chunk.Conflicts.push_back(std::move(conflict));
        }
    }

    // A side's lines in a chunk, without the lines it keeps in their place that the other
    // side moved away: those go where the other side put them.
    std::vector<int> LinesOf(TMergeSide Side, int From, int To) const {
        const TSide& side = SideOf(Side);
        const TSide& other = SideOf(Other(Side));
        std::vector<int> lines;
        for (int x = From; x < To; ++x) {
            const int base = side.Origin(x);
            // Without this skip the line would be written twice, here and where the other side
            // moved it. A line that this side moved in itself passes, as it is not in order.
            if (base >= 0 && side.InOrder(base) && other.Moved(base))
                continue;
            lines.push_back(x);
        }
        return lines;
    }

    // Whether a side's lines in a chunk are the base lines it keeps, in their place: the
    // side changed nothing here.
    bool Unchanged(TMergeSide Side, const std::vector<int>& Lines,
                   const std::vector<int>& Kept) const {
        const TSide& side = SideOf(Side);
        if (Lines.size() != Kept.size())
            return false;
        // Only origins and order are compared, never text. A line edited in place still counts as
        // unchanged here; its edit is picked up later by EmitTaken through Stable, or by
        // CheckDropped when the other side removed the line.
        for (std::size_t k = 0; k < Lines.size(); ++k)
            if (side.Origin(Lines[k]) != Kept[k] || !side.InOrder(Kept[k]))
                return false;
        return true;
    }

    // Two lines match by a shared base line even when their texts differ, as Stable can then merge
    // them, or by equal text when each side added the line on its own.
    bool Same(int Mine, int Theirs) const {
        const int base = FMine.Origin(Mine);
        return (base >= 0 && base == FTheirs.Origin(Theirs)) ||
               FMine.Lines.Get(Mine) == FTheirs.Lines.Get(Theirs);
    }

    // What goes wrong with a line Side took here that it moved from elsewhere: the other
    // side removed it, or moved it elsewhere too.
    void CheckMovedIn(TMergeSide Side, int Line, bool OtherHasItHere,
                      std::vector<TMergeConflict>& Conflicts) const {
        const TSide& side = SideOf(Side);
        const TSide& other = SideOf(Other(Side));
        const int base = side.Origin(Line);
        // A line that the other side also has at this spot went to the same place on both sides
        // and is no conflict.
        if (base < 0 || !side.Moved(base) || OtherHasItHere)
            return;
        const int otherLine = other.Of(base);
        const bool mine = Side == TMergeSide::Mine;
        // The missing side is given as -1. If the other side neither removed nor moved the line,
        // nothing is reported: the move wins, and LinesOf has left the line out of its old place.
        if (otherLine < 0)
            Conflicts.push_back(
                Described(TMergeConflictKind::Removed, base, mine ? Line : -1, mine ? -1 : Line));
        else if (other.Moved(base))
            Conflicts.push_back(Described(TMergeConflictKind::Moved, base, mine ? Line : otherLine,
                                          mine ? otherLine : Line));
    }

    // A base line Side keeps (changed or not) that the other side removed.
    void CheckDropped(TMergeSide Side, int Base, std::vector<TMergeConflict>& Conflicts) const {
        const TSide& side = SideOf(Side);
        const TSide& other = SideOf(Other(Side));
        const int line = side.Of(Base);
        // A removal wins silently over a line that still equals the base. Only an edited one is
        // reported, because its edit would otherwise vanish.
        if (line < 0 || other.Of(Base) >= 0 || side.Lines.Get(line) == FBase.Get(Base))
            return;
        const bool mine = Side == TMergeSide::Mine;
        Conflicts.push_back(
            Described(TMergeConflictKind::Removed, Base, mine ? line : -1, mine ? -1 : line));
    }

    // The lines of a chunk that one side changed and the other did not, or that both changed
    // alike, each merged with the other side's version of it.
    void EmitTaken(TMergeSide Side, const std::vector<int>& Lines, int Base, int Mine, int Theirs) {
        const TSide& side = SideOf(Side);
        const TSide& other = SideOf(Other(Side));
        for (const int x : Lines) {
            const int base = side.Origin(x);
            const int otherLine = base >= 0 ? other.Of(base) : -1;
            // Such a line has nothing to merge with and is written as it stands.
            if (otherLine < 0) {
                EmitClean(side.Lines.Get(x),
                          Side == TMergeSide::Mine ? TMergeOrigin::Mine : TMergeOrigin::Theirs,
                          Base, Mine, Theirs);
                continue;
            }
            const int mine = Side == TMergeSide::Mine ? x : otherLine;
            // This is how an edit follows a move: if theirs moved a line without changing it and
            // mine edited it in place, it is written at theirs' position with mine's text.
            const int theirs = Side == TMergeSide::Mine ? otherLine : x;
            // Stable() writes the line, or its conflict of fields.
            Stable(base, mine, theirs);
        }
    }

    // The lines between two base lines that both sides keep in their place.
    void Chunk(int ib, int b, int im, int sm, int it, int st) {
        // Base lines a side moved away are neither here nor in the other side's lines.
        std::vector<int> kept;
        // Lines removed by a side stay in kept, so that side's list comes out shorter and counts
        // as changed.
        for (int base = ib; base < b; ++base)
            if (!FMine.Moved(base) && !FTheirs.Moved(base))
                kept.push_back(base);
        const std::vector<int> mine = LinesOf(TMergeSide::Mine, im, sm);
        const std::vector<int> theirs = LinesOf(TMergeSide::Theirs, it, st);
        std::vector<TMergeConflict> conflicts;
        const bool mineUnchanged = Unchanged(TMergeSide::Mine, mine, kept);
        const bool theirsUnchanged = Unchanged(TMergeSide::Theirs, theirs, kept);
        // Nothing is lost here. Both sides can be unchanged only if kept is empty, since a base
        // line in order on both would have been an anchor; then neither side has lines here
        // either.
        if (mineUnchanged && theirsUnchanged)
            return;
        // One side changed the chunk, so its lines are taken unless that would lose an edit of the
        // other side or clash with its moves. Any conflict found makes the whole chunk a conflict,
        // by falling through to the call at the end.
        if (mineUnchanged || theirsUnchanged) {
            const TMergeSide taken = mineUnchanged ? TMergeSide::Theirs : TMergeSide::Mine;
            for (const int base : kept)
                CheckDropped(Other(taken), base, conflicts);
            for (const int x : mineUnchanged ? theirs : mine)
                CheckMovedIn(taken, x, false, conflicts);
            if (conflicts.empty()) {
                EmitTaken(taken, mineUnchanged ? theirs : mine, ib, im, it);
                return;
            }
        } else if (mine.size() == theirs.size() &&
                   std::equal(mine.begin(), mine.end(), theirs.begin(),
                              [this](int M, int T) { return Same(M, T); })) {
            // Both sides made the same change. If each added the same line X here, the lists are
            // one long and match by text, and X is written once with origin Both.
            for (std::size_t k = 0; k < mine.size(); ++k) {
                const bool sameBase = FMine.Origin(mine[k]) >= 0 &&
                                      FMine.Origin(mine[k]) == FTheirs.Origin(theirs[k]);
                CheckMovedIn(TMergeSide::Mine, mine[k], sameBase, conflicts);
                CheckMovedIn(TMergeSide::Theirs, theirs[k], sameBase, conflicts);
            }
            if (conflicts.empty()) {
                for (std::size_t k = 0; k < mine.size(); ++k) {
                    const int base = FMine.Origin(mine[k]);
                    if (base >= 0 && base == FTheirs.Origin(theirs[k]))
                        Stable(base, mine[k], theirs[k]);
                    else
                        EmitClean(FMine.Lines.Get(mine[k]), TMergeOrigin::Both, ib, im, it);
                }
                return;
            }
        } else {
            for (const int x : mine)
                CheckMovedIn(TMergeSide::Mine, x, false, conflicts);
            for (const int x : theirs)
                CheckMovedIn(TMergeSide::Theirs, x, false, conflicts);
            // Where the lines are (or would be) in each input.
            TMergeConflict lines;
            lines.BaseLine = ib;
            lines.MineLine = im;
            lines.TheirsLine = it;
            // The conflict of the lines themselves goes ahead of those about single lines, and
            // Conflict's sort keeps it there.
            conflicts.insert(conflicts.begin(), std::move(lines));
        }
        Conflict(ib, im, it, kept, mine, theirs, std::move(conflicts));
    }

    // A side's part of a conflict: its lines, and the lines the other side moved in here
    // that it keeps elsewhere (so that the line is in the result whichever side is taken).
    std::vector<std::string_view> ConflictSide(TMergeSide Side, const std::vector<int>& Lines,
                                               const std::vector<int>& OtherLines) {
        const TSide& side = SideOf(Side);
        const TSide& other = SideOf(Other(Side));
        std::vector<std::string_view> shown;
        for (const int x : Lines)
            shown.push_back(SideLine(Side, x));
        for (std::size_t k = 0; k < OtherLines.size(); ++k) {
            const int base = other.Origin(OtherLines[k]);
            if (base < 0 || !other.Moved(base) || !side.InOrder(base))
                continue;
            // The line goes to the index it has on the other side, or to the end if this side is
            // shorter. With P Q here and R S there, S moved in from elsewhere and R added, k is 1
            // for S and this side shows P S Q.
            const std::size_t at = std::min(k, shown.size());
            shown.insert(shown.begin() + static_cast<std::ptrdiff_t>(at),
                         SideLine(Side, side.Of(base)));
        }
        return shown;
    }

    void Conflict(int ib, int im, int it, const std::vector<int>& Kept,
                  const std::vector<int>& Mine, const std::vector<int>& Theirs,
                  std::vector<TMergeConflict> Conflicts) {
        TMergeChunk chunk;
        chunk.BaseStart = ib;
        chunk.MineStart = im;
        chunk.TheirsStart = it;
        for (const int base : Kept)
            chunk.Base.push_back(FBase.Get(base));
        chunk.Mine = ConflictSide(TMergeSide::Mine, Mine, Theirs);
        chunk.Theirs = ConflictSide(TMergeSide::Theirs, Theirs, Mine);
        // In base line order whichever side they were found on: swapped sides give them in
        // the same order.
        std::stable_sort(Conflicts.begin(), Conflicts.end(),
                         [](const TMergeConflict& A, const TMergeConflict& B) {
                             const auto key = [](const TMergeConflict& C) {
                                 // False sorts before true, so conflicts of lines come first; the
                                 // others follow by base line and then by kind.
                                 return std::tuple(C.Kind != TMergeConflictKind::Lines, C.BaseLine,
                                                   static_cast<int>(C.Kind));
                             };
                             return key(A) < key(B);
                         });
        chunk.Conflicts = std::move(Conflicts);
        FOut.FChunks.push_back(std::move(chunk));
    }

    // None of these is owned. The result is written to through FOut as the walk goes on.
    const TVersion& FBase;
    const TSide& FMine;
    const TSide& FTheirs;
    TMergeResult& FOut;
};

namespace {
// The three versions are read with the same names before Seal, and the sides are paired only after
// it. The versions and pairs end with this function, so the views in the result must reach through
// them to the caller's text.
TMergeResult Merge(const TLines& Base, const TLines& Mine, const TLines& Theirs) {
    TEntryNames names;
    TDiffSteps steps;
    const TVersion base = ReadVersion(Base, names, steps);
    const TVersion mine = ReadVersion(Mine, names, steps);
    const TVersion theirs = ReadVersion(Theirs, names, steps);
    names.Seal();
    const TVersionPairs minePairs = PairVersions(base, mine, steps);
    const TVersionPairs theirsPairs = PairVersions(base, theirs, steps);
    TMergeResult result;
    const TSide mineSide{mine, minePairs};
    const TSide theirsSide{theirs, theirsPairs};
    TMergeBuilder(base, mineSide, theirsSide, result).Build();
    return result;
}

// The views point into the strings of the list, which must stay unchanged while the merge result
// is in use.
TViews ViewsOf(const LineList& Lines) {
    return TViews(Lines.Lines().begin(), Lines.Lines().end());
}
} // namespace

TMergeResult MergeLineViews(const TViews& Base, const TViews& Mine, const TViews& Theirs) {
    return Merge(TLines(Base), TLines(Mine), TLines(Theirs));
}

TMergeResult MergeLineLists(const LineList& Base, const LineList& Mine, const LineList& Theirs) {
    return MergeLineViews(ViewsOf(Base), ViewsOf(Mine), ViewsOf(Theirs));
}

TMergeResult MergeTextLines(const TTextLines& Base, const TTextLines& Mine,
                            const TTextLines& Theirs) {
    return Merge(TLines(Base), TLines(Mine), TLines(Theirs));
}

// Counts conflicts and not chunks: a line with two clashing fields adds 2. Settling a conflict
// does not lower the count.
std::size_t TMergeResult::ConflictCount() const {
    std::size_t count = 0;
    for (const TMergeChunk& chunk : FChunks)
        count += chunk.Conflicts.size();
    return count;
}

namespace {
// Looking at the first conflict is enough, because Stable fills a chunk with Field conflicts alone
// and Conflict never adds one.
bool HasFieldConflicts(const TMergeChunk& Chunk) {
    return !Chunk.Conflicts.empty() && Chunk.Conflicts.front().Kind == TMergeConflictKind::Field;
}

// One value for each conflict, in chunk order, with nullopt for a field still open.
std::vector<std::optional<std::string>> SettledValues(const TMergeChunk& Chunk) {
    std::vector<std::optional<std::string>> values;
    for (const TMergeConflict& conflict : Chunk.Conflicts)
        values.push_back(conflict.Settled);
    return values;
}
} // namespace

void TMergeResult::SettleField(std::size_t Chunk, std::size_t Conflict, std::string Value) {
    // An index out of range throws std::out_of_range, and nothing has changed by then.
    TMergeChunk& chunk = FChunks.at(Chunk);
    TMergeConflict& conflict = chunk.Conflicts.at(Conflict);
    if (conflict.Kind != TMergeConflictKind::Field)
        throw std::logic_error("only a field conflict is settled with a value");
    std::vector<std::optional<std::string>> values = SettledValues(chunk);
    // A copy, since Value is still needed once the trial has passed. The other fields keep what
    // they were settled with, so the new value is tried together with them.
    values[Conflict] = Value;
    // Refused here, before anything changes, when the value cannot be written.
    SettleEntryFields(chunk.List, chunk.BaseLine, chunk.MineLine, chunk.TheirsLine, values,
                      TMergeSide::Mine);
    conflict.Settled = std::move(Value);
}

void TMergeResult::SettleChunk(std::size_t Chunk, TMergeSide Side, bool Both) {
    TMergeChunk& chunk = FChunks.at(Chunk);
    // Conflicts of fields are refused because SettledLines never reads the side for them; they are
    // settled one by one through SettleField.
    if (!chunk.IsConflict() || HasFieldConflicts(chunk))
        throw std::logic_error("only a conflict of lines is settled by side");
    chunk.SettledSide = Side;
    chunk.SettledBoth = Both;
}

std::vector<std::string> TMergeResult::SettledLines(std::size_t Chunk, TMergeSide Prefer) const {
    const TMergeChunk& chunk = FChunks.at(Chunk);
    if (!chunk.IsConflict())
        return {chunk.Lines.begin(), chunk.Lines.end()};
    if (HasFieldConflicts(chunk))
        return {SettleEntryFields(chunk.List, chunk.BaseLine, chunk.MineLine, chunk.TheirsLine,
                                  SettledValues(chunk), Prefer)};
    // Prefer counts only while no side has been chosen.
    const TMergeSide side = chunk.SettledSide.value_or(Prefer);
    std::vector<std::string> lines;
    const auto add = [&lines](const std::vector<std::string_view>& From) {
        lines.insert(lines.end(), From.begin(), From.end());
    };
    // Both overrides the side, and mine always comes first. With mine "a" and theirs "b" and "c",
    // both gives a, b, c; unsettled with Prefer set to Theirs gives b, c.
    if (chunk.SettledBoth) {
        add(chunk.Mine);
        add(chunk.Theirs);
    } else {
        add(side == TMergeSide::Mine ? chunk.Mine : chunk.Theirs);
    }
    return lines;
}

// Hands out the result in chunk order. The lines of a settled conflict are temporaries, so a
// caller that keeps a line must copy it, as Lines does.
void TMergeResult::VisitLines(TMergeSide Prefer,
                              const std::function<void(std::string_view)>& Visit) const {
    for (std::size_t c = 0; c < FChunks.size(); ++c) {
        const TMergeChunk& chunk = FChunks[c];
        if (!chunk.IsConflict()) {
            for (const std::string_view line : chunk.Lines)
                Visit(line);
            continue;
        }
        for (const std::string& line : SettledLines(c, Prefer))
            Visit(line);
    }
}

std::vector<std::string> TMergeResult::Lines(TMergeSide Prefer) const {
    std::vector<std::string> lines;
    VisitLines(Prefer, [&lines](std::string_view Line) { lines.emplace_back(Line); });
    return lines;
}

const char* MergeConflictKindName(TMergeConflictKind Kind) {
    switch (Kind) {
    case TMergeConflictKind::Field:
        return "field";
    case TMergeConflictKind::Removed:
        return "changed and removed";
    case TMergeConflictKind::Moved:
        return "moved to two places";
    // Leaves the switch for the return below, which also answers a value outside the enumeration.
    // With no default label, a compiler can warn when a new kind has no case.
    case TMergeConflictKind::Lines:
        break;
    }
    return "lines";
}
