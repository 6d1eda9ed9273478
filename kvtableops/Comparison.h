#pragma once

#include "EntryDiff.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// How an entry of the document stands against another version of the file, entries matched
// as the core's diff matches them.
enum class TCompareState { Same, Changed, OnlyHere, OnlyThere };

class TComparison {
public:
    // An entry that only the other file has, and where the document would take it.
    struct TOnlyThere {
        int TheirLine;
        int InsertAt; // the document's line it would go before
        // The document's line of the same entry where the other file moved it (by its
        // bytes, as the diff pairs moves); -1 for an entry the document lacks.
        int MovedFrom = -1;
    };
    struct TChanged {
        int TheirLine;
        std::vector<TFieldChange> Fields; // Old is the document's value, New the other's
    };

    TComparison() = default;
    TComparison(const LineList& Mine, const LineList& Theirs);
    // The same, telling Progress how far it has come; nullopt when Progress stopped it.
    static std::optional<TComparison> Made(const LineList& Mine, const LineList& Theirs,
                                           const TDiffProgress& Progress);

    TCompareState StateOf(int MyLine) const;
    // The entry the other file has for MyLine when it differs; nullptr otherwise.
    const TChanged* ChangeOf(int MyLine) const;
    // The other file's value of Field where it differs from MyLine's; nullopt where not.
    std::optional<std::string> TheirValue(int MyLine, TRecordField Field) const;
    const std::vector<TOnlyThere>& OnlyThere(TEntryList List) const {
        return FOnlyThere[List == TEntryList::Weapon ? 0 : 1];
    }
    // Where the other file has MyLine's entry at another place; nullptr where it does not.
    const TOnlyThere* MoveOf(int MyLine) const;

private:
    explicit TComparison(const TEntryDiff& Diff);

    std::unordered_map<int, TChanged> FChanged;
    std::unordered_set<int> FOnlyHere;
    std::vector<TOnlyThere> FOnlyThere[2];
};
