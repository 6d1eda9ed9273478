#pragma once

#include "EntryLists.h"
#include "FieldNames.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One entry's line as three versions have it, merged field by field: the rule every path
// that carries changes between versions of a file goes through (the merge, a patch, an
// import against its base).

enum class TMergeSide { Mine, Theirs };

struct TFieldMergeConflict {
    TFieldRef Field;
    std::string Base, Mine, Theirs; // "" where a line's layout lacks the field
};

struct TFieldMerge {
    // With no conflict, the merged line. With conflicts, MINE's line with every change of
    // THEIRS that did merge; TheirsSide the same the other way round.
    std::string Line;
    std::string TheirsSide;
    std::vector<TFieldMergeConflict> Conflicts; // marker, then fields by meaning, then by number

    bool Clean() const { return Conflicts.empty(); }
};

// Base, Mine and Theirs, lines of one entry of List, merged. A line equal to Base leaves the
// other side's line as it is, byte for byte, and so do two equal sides. Otherwise each field
// is compared, by meaning (and the marker and the fields after a layout's last by number):
// one changed on one side takes that side's value, changed on both to the same value takes
// it, changed to two values is a conflict. A fire type that selects another layout takes the
// fields that layout has; a field it drops that the other side changed is a conflict. The
// line is then written as an edit writes it: the fields joined by one space (a blank first
// field kept). Fields that would leave an empty field before a later one are a conflict of
// the first such field. Never throws for lines of List.
TFieldMerge MergeEntryFields(TEntryList List, std::string_view Base, std::string_view Mine,
                             std::string_view Theirs);

// The merged line with each conflict of MergeEntryFields(List, Base, Mine, Theirs) holding
// the value at its place in Values, or Prefer's value where that is nullopt (or missing). A
// value neither side has must pass ValueProblem in the layout the line ends in; a settled
// fire type must select a layout every field of which has a value. Throws EFieldEdit.
std::string SettleEntryFields(TEntryList List, std::string_view Base, std::string_view Mine,
                              std::string_view Theirs,
                              const std::vector<std::optional<std::string>>& Values,
                              TMergeSide Prefer);
