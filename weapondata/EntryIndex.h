#pragma once

#include "LineList.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which lines a list shows as entries, and under which names.
struct TEntryListing {
    enum class TKind {
        Marked, // every line without a marker character, named by its field NameField
        Tagged, // lines whose field TagField is Tag, named by their field 2
    };
    TKind Kind;
    std::string Separator;
    std::string EndMarker; // nothing at or after it is listed; "" lists to the end
    std::string MarkersOrTag;
    int Field; // NameField or TagField
};

// The weapon list and the gun-aiming list of the editor.
const TEntryListing& WeaponListing();
const TEntryListing& GunAimingListing();

// Append the listed names to Target (never cleared here). A missing end marker lists nothing.
void ListEntries(const LineList& Lines, std::string_view Separator, std::string_view EndMarker,
                 std::string_view Markers, int NameField, std::vector<std::string>& Target);
void ListTaggedEntries(const LineList& Lines, std::string_view Separator,
                       std::string_view EndMarker, std::string_view Tag, int TagField,
                       std::vector<std::string>& Target);
void ListEntries(const LineList& Lines, const TEntryListing& Listing,
                 std::vector<std::string>& Target);

// A listed name with the index of the line it is listed for.
struct TListedEntry {
    std::string Name;
    int Line;
};

// The listed names with their lines, in list order (Target is never cleared here).
void ListEntryLines(const LineList& Lines, const TEntryListing& Listing,
                    std::vector<TListedEntry>& Target);
// The same handed to Visit one by one, name and line index, with nothing held: the name
// lasts until the next call.
void VisitListedEntries(const LineList& Lines, const TEntryListing& Listing,
                        const std::function<void(std::string_view Name, int Line)>& Visit);

// The name Listing lists line Line under (its suffix included, as the window's lists and kvw
// show it); "" when the line is not listed. Line lies before the end marker; only the run of
// equal names it ends is read, so that a message may name an entry of a long file.
std::string ListedName(const LineList& Lines, const TEntryListing& Listing, int Line);

// Index of the first line that Listing lists under exactly Name; -1 when none
// (always for the empty name).
int ResolveEntry(const LineList& Lines, const TEntryListing& Listing, std::string_view Name);

// Position in the listing of the entry whose name resolves to line Line: the entry listed
// at Line, unless an earlier entry has the same name (every lookup of it then reaches the
// earlier line). -1 when no listed name resolves to Line.
int EntryPosition(const LineList& Lines, const TEntryListing& Listing, int Line);

// Field FieldNumber of the line Name resolves to; "" when it resolves to none.
std::string GetEntryField(const LineList& Lines, const TEntryListing& Listing,
                          std::string_view Name, int FieldNumber);

// Puts NewLine in place of exactly the line Name resolves to and gives that
// line's index; nullopt, with nothing changed, when Name resolves to no line.
std::optional<int> ReplaceEntryLine(LineList& Lines, const TEntryListing& Listing,
                                    std::string_view Name, std::string NewLine);
