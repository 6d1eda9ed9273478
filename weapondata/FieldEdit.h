#pragma once

#include "EntryEdit.h"
#include "EntryLists.h"
#include "FieldNames.h"
#include "ValueRules.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Reading and changing the fields of one entry line by meaning or by number, with the
// rules of a commit of the window.

// An edit that cannot be made: a field the layout lacks, a field given twice, ...
class EFieldEdit : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

struct TFieldEdit {
    TFieldRef Field;
    std::string Value;
};

// How many fields Line has (a leading blank adds an empty field 1).
int FieldCount(std::string_view Line);

// The value of Ref on Line read in Layout; nullopt for a meaning Layout does not carry.
std::optional<std::string> ReadField(std::string_view Line, const TRecordLayout& Layout,
                                     const TFieldRef& Ref);
// How many fields of an entry of List differ from Old to New, by meaning in the layouts
// they are in (a field one layout lacks is a change), the marker and the fields beyond the
// layout by number.
int ChangedFields(TEntryList List, std::string_view Old, std::string_view New);

// The fields after the layout's last one.
std::vector<std::string> ExtraFields(std::string_view Line, const TRecordLayout& Layout);

// Line with Edits made. A new fire type that selects another layout recomposes the line in
// it (fields then go by meaning only); otherwise the fields change in place and every
// other field keeps its bytes. Flag digits given with a new layout are written as given
// where its groups keep them. Throws EFieldEdit, before building anything for a field
// number beyond every layout.
std::string EditEntryLine(std::string_view Line, TEntryList List,
                          const std::vector<TFieldEdit>& Edits);

// The layout Line is in once Edits are made: a new fire type may select another.
const TRecordLayout& EditedLayout(std::string_view Line, TEntryList List,
                                  const std::vector<TFieldEdit>& Edits);

// Throws EFieldEdit when a fire type that changes Line's layout to NewLayout would leave
// fields of the new layout empty that Edits do not fill.
void RequireRecomposedValues(std::string_view Line, const TRecordLayout& NewLayout,
                             const std::vector<TFieldEdit>& Edits);

// Throws EFieldEdit when a fire type that changes Line's layout to NewLayout would drop
// flag digits of Line other than "0" (groups the new layout lacks), and Edits give no flags.
void RequireFlagsNotCut(std::string_view Line, const TRecordLayout& NewLayout,
                        const std::vector<TFieldEdit>& Edits);

// Throws EFieldEdit when NewLine, written with one space between its fields, would not read
// back as written: an empty field with a later one after it, which would move the later
// ones up. Edits (those that made NewLine) name the value to blame; Layout names fields.
void RequireReadBack(std::string_view NewLine, const TRecordLayout& Layout,
                     const std::vector<TFieldEdit>& Edits);

// Line with Edits made, after every check of its values: each value as ValueProblem wants
// it in the layout the edits leave, the values a recomposed line needs, flag digits that
// a new layout's groups keep (given, or the line's own), and a line that reads back as set.
// A field given the bytes it holds already is no change and not judged; Line itself when
// no edit is left. Throws EFieldEdit naming the field and the value.
std::string ApplyFieldEdits(std::string_view Line, TEntryList List,
                            const std::vector<TFieldEdit>& Edits);

// The line a commit of the weapon pages writes (CommitWeaponPage) once the values it
// writes pass the rules: every changed value writable, and a number where the field holds
// numbers (NumberProblem), a recomposed line with a value in each field of its layout, a
// line that reads back as the pages hold it. Throws EFieldEdit.
std::string CheckedCommitWeaponPage(std::string_view OldLine, const TWeaponPage& Shown,
                                    const TWeaponPage& Edited);
// The same for the gun-aiming page.
std::string CheckedCommitGunAimPage(std::string_view OldLine, const TGunAimPage& Shown,
                                    const TGunAimPage& Edited);
