#pragma once

#include "EditSession.h"
#include "EntryLists.h"
#include "FieldNames.h"
#include "LineList.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// What changed between two versions of a file, entry by entry and field by field, in a
// form that can be carried onto a third version.

struct TEntryKey {
    TEntryList List;
    std::string Name; // as the list shows it
    int Nth = 1;      // which of the lines listed under Name, counted from the top

    bool operator==(const TEntryKey&) const = default;
};

struct TFieldChange {
    TFieldRef Field;
    std::string Old;
    std::string New;
};

// An entry both versions have, with other bytes.
struct TEntryChange {
    TEntryKey Entry;
    int OldLine = 0; // 0-based
    int NewLine = 0;
    std::vector<TFieldChange> Fields; // by meaning (marker first), then extra fields by number
    // Set when changing Fields alone would not give the new line (its blanks changed, or
    // fields were dropped): the line is replaced as a whole.
    bool WholeLine = false;
    std::string OldText; // the whole old line; among lines listed under one name, the one
                         // to find ("" in patches made before it was kept: found by name)
    std::string NewText; // the whole new line, for a change made with it (WholeLine); else
                         // "": the fields say what the old line becomes
    // Conflicts settled (SettleConflict): each field takes its value, whatever the two
    // versions hold. Not part of a patch file.
    std::vector<std::pair<TFieldRef, std::string>> Settled;
};

struct TDiffLine {
    std::string Text;
    std::optional<TEntryKey> Entry; // the entry the line is, if any
    int Line = 0;                   // 0-based, in the version it comes from
};

// Lines removed from the old version and lines added in their place.
struct TLineHunk {
    int OldLine = 0;                 // where the removed lines start, or the lines go
    std::optional<TDiffLine> Before; // the line before them in the new version; none at the top
    std::optional<TDiffLine> After;  // the line after them in the new version; none at the end
    bool AfterKnown = true;          // false for patches made before After was kept
    std::vector<TDiffLine> Removed;
    std::vector<TDiffLine> Added;
};

// A line of the old version that the new one has at another place or in another form, as
// the comparison paired them: the hunks remove it and add what it became, and a text of the
// changes tells it as one change. Not part of a patch.
struct TLineMove {
    enum class TKind {
        Moved,        // the same bytes elsewhere (an entry moved)
        MovedChanged, // an entry moved and changed
        OtherList,    // an entry moved to the other list (its marker changed)
        CommentedOut, // an entry commented out
        Uncommented,  // a commented-out entry taken back in
        Unlisted,     // an entry no longer listed (below the end marker)
        Listed,       // a line listed as an entry now (above the end marker)
        Rewritten,    // an entry changed where the lines of its name could not tell it apart
    };
    TKind Kind = TKind::Moved;
    int OldLine = 0; // 0-based
    int NewLine = 0;
};

struct TEntryDiff {
    std::vector<TEntryChange> Changed;
    std::vector<TLineHunk> Hunks;
    std::vector<TLineMove> Moves;

    bool Empty() const { return Changed.empty() && Hunks.empty(); }
};

TEntryDiff DiffLineLists(const LineList& Old, const LineList& New);
// How far a comparison has come, asked at the start of each pass over the lines and every
// few thousand lines; false stops it.
using TDiffProgress = std::function<bool(std::size_t Done, std::size_t Total)>;
// The same, telling Progress; nullopt when Progress stopped it, and nothing else is done.
std::optional<TEntryDiff> DiffLineLists(const LineList& Old, const LineList& New,
                                        const TDiffProgress& Progress);
// The same over lines held elsewhere (see TTextLines), which must outlive the call.
TEntryDiff DiffLineViews(const std::vector<std::string_view>& Old,
                         const std::vector<std::string_view>& New);
// The same over two files' lines as TTextLines holds them.
class TTextLines;
TEntryDiff DiffTextLines(const TTextLines& Old, const TTextLines& New);

// The entry each line is, by index.
std::vector<std::optional<TEntryKey>> EntryKeysOf(const LineList& Lines);

// A patch that cannot be carried as it is, whatever the file: a value that Diff would write
// and an edit may not (see ValueProblem), or a step that changes nothing.
class EPatchValue : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// A field whose value here is neither the patch's old value nor its new one: Diff's
// Changed[Change].Fields[Field], whose entry here holds Mine.
struct TFieldConflict {
    std::size_t Change = 0;
    std::size_t Field = 0;
    TEntryKey Entry;
    TFieldRef Ref;
    std::string Mine;
    std::string Base;
    std::string Theirs;
};

// What a patch cannot carry over, in words; a field conflict also as the values.
struct TPatchConflict {
    std::string Message;
    std::optional<TFieldConflict> Field;
};

// Carries Diff onto Lines, so that carrying it twice changes nothing the second time. A
// field is changed where the entry has the old value, left where it already has the new
// one; any other value is a conflict. Among lines listed under one name (a run) an entry is
// the line at its place that has its old text, or differs from it only in the fields the
// patch changes (then told field by field); its old text at another place of the run means
// the run moved, a conflict, and no other change of the patch writes on that line. Removed
// and added lines go where their neighbours in the new version are (an entry as a
// neighbour known by its name and place among the lines of that name), and are left where
// they already are; a hunk that only adds entries Lines already has, each with the same
// name and bytes, is not added again; no place for them is a conflict. Returns the
// conflicts, each naming the entry (and field) or the line and the lines; Lines changes
// only when there are none, or with Force (then everything else is applied). Throws
// EPatchValue, with Lines unchanged.
std::vector<TPatchConflict> ApplyEntryDiff(LineList& Lines, const TEntryDiff& Diff, bool Force);

// What carrying Diff onto Lines makes of them, as ApplyEntryDiff carries it: the conflicts,
// and the step of the history that makes every change that does not conflict (all of them
// when there is no conflict), its spans in the lines as they are. Throws EPatchValue.
struct TCarriedDiff {
    std::vector<TPatchConflict> Conflicts;
    THistoryStep Step;
    // What the step makes: entries changed (ChangedFields fields of them), lines added and
    // removed.
    int Entries = 0, Fields = 0, Added = 0, Removed = 0;
};
TCarriedDiff CarryEntryDiff(const LineList& Lines, const TEntryDiff& Diff);
// Lines with Step made (a step whose spans are in order, in Lines as they are).
void ApplyStep(LineList& Lines, const THistoryStep& Step);

// Diff with Conflict settled: the entry's field is to hold Value once Diff is carried over
// (Mine keeps it, Theirs takes the other file's value); applying it again changes nothing.
TEntryDiff SettleConflict(TEntryDiff Diff, const TFieldConflict& Conflict, std::string Value);
