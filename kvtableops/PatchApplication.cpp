/*
 * Carries a patch onto a copy of the document's lines and reports what conflicts. CarryPatch is
 * the first try; its conflicts, with the values chosen for them, then go to CarrySettledPatch,
 * which writes the values into the patch and applies it again from the untouched lines.
 */
#include "PatchApplication.h"

#include <algorithm>

TCarriedPatch CarryPatch(const LineList& Mine, const TEntryDiff& Patch) {
    TCarriedPatch carried{Mine, {}, false};
    carried.Conflicts = ApplyEntryDiff(carried.Lines, Patch, false);
    carried.Changed = carried.Lines.Lines() != Mine.Lines();
    return carried;
}

TCarriedPatch CarrySettledPatch(const LineList& Mine, TEntryDiff Patch,
                                const std::vector<TPatchConflict>& Conflicts,
                                const std::vector<std::string>& Values) {
    std::size_t next = 0;
    std::vector<std::string> shownLeftOut;
    // Only field conflicts use up a value: for field, worded, field with values a and b, a settles
    // the first and b the third.
    for (const TPatchConflict& conflict : Conflicts)
        if (!conflict.Field)
            shownLeftOut.push_back(conflict.Message);
        else if (next < Values.size())
            Patch = SettleConflict(std::move(Patch), *conflict.Field, Values[next++]);
    TCarriedPatch carried{Mine, {}, false};
    // Worded conflicts are recognised by their exact message; a field conflict that remains is
    // reported again.
    for (TPatchConflict& conflict : ApplyEntryDiff(carried.Lines, Patch, true))
        if (conflict.Field || std::find(shownLeftOut.begin(), shownLeftOut.end(),
                                        conflict.Message) == shownLeftOut.end())
            carried.Conflicts.push_back(std::move(conflict));
    carried.Changed = carried.Lines.Lines() != Mine.Lines();
    return carried;
}

std::string ConflictWords(const std::vector<TPatchConflict>& Conflicts) {
    std::string words;
    for (const TPatchConflict& conflict : Conflicts) {
        if (!words.empty())
            words += '\n';
        words += conflict.Message;
    }
    return words;
}
