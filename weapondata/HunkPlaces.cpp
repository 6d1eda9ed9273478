/*
 * Finds where each hunk of a diff fits in a version's lines, and whether it is still to be made
 * there or already made. The constructor gathers the texts and names the hunks can be looked for
 * by, then fills in their line numbers in one pass. Queries take candidate places from those
 * tables, and FitsAt checks each against the hunk's lines and neighbours before Place settles
 * overlapping fits. Only hunks given to the constructor can be asked about dependably. The tables
 * hold string views and a reference to the version, so the texts behind them must outlive the
 * object.
 */
#include "HunkPlaces.h"

#include "LineFields.h"

#include <algorithm>

namespace {
// The line a step is looked for by: its first own line, else the line before it, else the
// line after it; nullptr for a step with none (a whole file of its own).
const TDiffLine* AnchorOf(const TLineHunk& Hunk, const std::vector<TDiffLine>& Body, int& Offset) {
    // Offset is what to add to the line where the anchor is found to get the step's place: with
    // the line before found at 7, the step is at 8.
    if (!Body.empty()) {
        Offset = 0;
        return &Body.front();
    }
    if (Hunk.Before) {
        Offset = 1;
        return &*Hunk.Before;
    }
    if (Hunk.AfterKnown && Hunk.After) {
        Offset = 0;
        return &*Hunk.After;
    }
    return nullptr;
}

// The step's own lines must match by bytes. Just a neighbouring entry may go by name, and an
// anchor is a neighbour exactly when the body is empty.
bool ByName(const TDiffLine& Line, bool Neighbour) {
    return Neighbour && Line.Entry;
}
} // namespace

THunkPlaces::THunkPlaces(const TVersion& Lines, const std::vector<TLineHunk>& Hunks)
    : FLines(Lines) {
    // Each hunk is looked for both ways, so its removed and its added lines each get an anchor.
    for (const TLineHunk& hunk : Hunks)
        for (const std::vector<TDiffLine>* body : {&hunk.Removed, &hunk.Added}) {
            int offset = 0;
            const TDiffLine* anchor = AnchorOf(hunk, *body, offset);
            if (!anchor)
                continue;
            // An empty list marks the text as wanted; the pass below fills in wanted texts alone.
            // Hunks with the same anchor text share one list.
            FByText.emplace(anchor->Text, std::vector<int>());
            FTextPrints.Add(anchor->Text);
            if (ByName(*anchor, body->empty())) {
                // -1 stands until the pass meets such an entry.
                FByKey.emplace(TKey{static_cast<int>(anchor->Entry->List), anchor->Entry->Name,
                                    anchor->Entry->Nth},
                               -1);
                FKeyPrints.Add(anchor->Entry->Name);
            }
        }
    for (const TLineHunk& hunk : Hunks)
        for (const TDiffLine& line : hunk.Added)
            if (line.Entry) {
                // Every added entry is entered, not just the anchors, because WithText and
                // FamilySize look it up with at(), which throws for an unknown key.
                FByText.emplace(line.Text, std::vector<int>());
                FTextPrints.Add(line.Text);
                const std::string_view family = BlankSeparatedField(line.Text, 2);
                FFamilySizes.emplace(std::pair(static_cast<int>(line.Entry->List), family), 0);
                FFamilyPrints.Add(family);
            }
    for (int i = 0; i < Lines.Count(); ++i) {
        const std::string_view line = Lines.Get(i);
        // The print can say yes for a text that isn't wanted, but never no for one that is, so the
        // map still decides.
        if (FTextPrints.MayHold(line))
            if (const auto found = FByText.find(line); found != FByText.end())
                found->second.push_back(i);
        if (!FFamilySizes.empty() && Lines.IsEntry(i)) {
            const std::string_view family = Lines.Names.Name(Lines.Family(i) / 2);
            if (FFamilyPrints.MayHold(family)) {
                const auto found =
                    FFamilySizes.find(std::pair(static_cast<int>(ListOfKey(Lines.Key(i))), family));
                if (found != FFamilySizes.end())
                    ++found->second;
            }
        }
        // The continue in this block ends the work for the line, so a further step for each line
        // must come before it.
        if (!FByKey.empty() && Lines.IsEntry(i)) {
            const TLineKey& key = Lines.Key(i);
            const std::string_view name = Lines.Names.Name(key.Name / 2);
            if (!FKeyPrints.MayHold(name))
                continue;
            const TKey wanted{static_cast<int>(ListOfKey(key)), name, key.Nth};
            if (const auto found = FByKey.find(wanted); found != FByKey.end())
                found->second = i;
        }
    }
}

bool THunkPlaces::LineIs(int At, const TDiffLine& Line, bool Neighbour) const {
    const std::string_view text = FLines.Get(At);
    // Equal bytes are not enough: a line that is an entry on one side only does not match.
    if (!Line.Entry)
        return !FLines.IsEntry(At) && text == Line.Text;
    if (!FLines.IsEntry(At) || ListOfKey(FLines.Key(At)) != Line.Entry->List)
        return false;
    if (text == Line.Text)
        return true;
    if (!Neighbour)
        return false;
    // A neighbour the diff changes too: the entry at its place among the lines of its name.
    const TLineKey& key = FLines.Key(At);
    return key.Nth == Line.Entry->Nth && FLines.Names.Name(key.Name / 2) == Line.Entry->Name;
}

bool THunkPlaces::FitsAt(const TLineHunk& Hunk, const std::vector<TDiffLine>& Body, int At) const {
    const int count = FLines.Count();
    const int end = At + static_cast<int>(Body.size());
    if (At < 0 || end > count)
        return false;
    // A hunk without a line before belongs at the very start, so just place 0 will do.
    if (Hunk.Before ? At == 0 || !LineIs(At - 1, *Hunk.Before, true) : At != 0)
        return false;
    // With AfterKnown set and no After, the body must reach the end of the file; with AfterKnown
    // unset, whatever follows is accepted.
    if (Hunk.AfterKnown &&
        (Hunk.After ? end == count || !LineIs(end, *Hunk.After, true) : end != count))
        return false;
    for (std::size_t k = 0; k < Body.size(); ++k)
        if (!LineIs(At + static_cast<int>(k), Body[k], false))
            return false;
    return true;
}

std::vector<int> THunkPlaces::Candidates(const TLineHunk& Hunk,
                                         const std::vector<TDiffLine>& Body) const {
    int offset = 0;
    const TDiffLine* anchor = AnchorOf(Hunk, Body, offset);
    // With no anchor there is no line before, and FitsAt then accepts no place but 0.
    if (!anchor)
        return {0};
    std::vector<int> candidates;
    if (const auto found = FByText.find(anchor->Text); found != FByText.end())
        for (const int line : found->second)
            candidates.push_back(line + offset);
    if (ByName(*anchor, Body.empty())) {
        const auto found = FByKey.find(
            {static_cast<int>(anchor->Entry->List), anchor->Entry->Name, anchor->Entry->Nth});
        // The same neighbour may already have been found by its text, and a place listed twice
        // would look like two fits.
        if (found != FByKey.end() && found->second >= 0 &&
            std::find(candidates.begin(), candidates.end(), found->second + offset) ==
                candidates.end())
            candidates.push_back(found->second + offset);
    }
    std::sort(candidates.begin(), candidates.end());
    return candidates;
}

const std::vector<int>& THunkPlaces::WithText(std::string_view Text) const {
    return FByText.at(Text);
}

int THunkPlaces::FamilySize(const TDiffLine& Added) const {
    return FFamilySizes.at(
        std::pair(static_cast<int>(Added.Entry->List), BlankSeparatedField(Added.Text, 2)));
}

THunkPlaces::TFits THunkPlaces::Fits(const TLineHunk& Hunk, int From) const {
    TFits fits;
    for (const int at : Candidates(Hunk, Hunk.Removed))
        if (at >= From && FitsAt(Hunk, Hunk.Removed, at))
            fits.Old.push_back(at);
    for (const int at : Candidates(Hunk, Hunk.Added))
        if (at >= From && FitsAt(Hunk, Hunk.Added, at))
            fits.Made.push_back(at);
    return fits;
}

THunkPlaces::TPlace THunkPlaces::Place(const TLineHunk& Hunk, int From) const {
    const TFits fits = Fits(Hunk, From);
    const int removed = static_cast<int>(Hunk.Removed.size());
    const int added = static_cast<int>(Hunk.Added.size());
    // Whether a fit's own lines stand among the lines another fit reads (its neighbours and
    // its own): then both read the same lines, one way or the other.
    const auto bodyIn = [](int Body, int Count, int At, int Other) {
        // A fit at At reads lines At - 1 to At + Other. A body of 2 at 5 covers 5 and 6: it meets
        // a fit of one line at 7, which reads 6 to 8, but not one at 8, which reads 7 to 9.
        return Count > 0 && Body < At + Other + 1 && Body + Count > At - 1;
    };
    const auto overlap = [&](int Old, int Made) {
        return bodyIn(Old, removed, Made, added) || bodyIn(Made, added, Old, removed);
    };
    // Of two fits that read the same lines, the one whose own lines are more of them; the
    // same count either way is the same lines made over (entries renumbered elsewhere)
    // when their bytes are the same, else unclear.
    const bool sameText =
        std::equal(Hunk.Removed.begin(), Hunk.Removed.end(), Hunk.Added.begin(), Hunk.Added.end(),
                   [](const TDiffLine& A, const TDiffLine& B) { return A.Text == B.Text; });
    std::vector<std::pair<int, TState>> found;
    for (const int old : fits.Old) {
        TState state = TState::Old;
        bool kept = true;
        for (std::size_t m = 0; m < fits.Made.size(); ++m) {
            if (!overlap(old, fits.Made[m]))
                continue;
            // Take a file of two plain lines "a" and a hunk adding "a" after "a", with the line
            // after unknown. Old fits at 1 and 2, Made at 1; both Old fits overlap the made line
            // and are dropped, leaving Made at 1.
            if (added > removed)
                kept = false;
            else if (added == removed && !sameText)
                state = TState::Unclear;
        }
        if (kept)
            found.emplace_back(old, state);
    }
    for (std::size_t m = 0; m < fits.Made.size(); ++m) {
        // The reverse of the test above, so an overlapping pair never loses both fits or keeps
        // both.
        const bool overlapsKept = std::any_of(fits.Old.begin(), fits.Old.end(), [&](int Old) {
            return overlap(Old, fits.Made[m]) && added <= removed;
        });
        if (!overlapsKept)
            found.emplace_back(fits.Made[m], TState::Made);
    }
    // One place can appear twice only when both bodies are empty; Old sorts before Made, so it is
    // the one kept.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end(),
                            [](const auto& A, const auto& B) { return A.first == B.first; }),
                found.end());
    TPlace place;
    if (!found.empty()) {
        place.At = found.front().first;
        place.State = found.front().second;
        for (std::size_t f = 1; f < found.size(); ++f)
            place.Others.push_back(found[f].first);
    }
    return place;
}
