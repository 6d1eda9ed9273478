#pragma once

#include "Comparison.h"
#include "EditSession.h"
#include "LineList.h"

#include <optional>
#include <string>

// Taking the other file's values, entries and lines into the document, each as one step.

struct TTaken {
    THistoryStep Step; // no spans: nothing was taken
    // Why nothing was taken; once taken, what the user should know of it ("" for nothing).
    std::string Told;
    bool Taken() const { return !Step.Spans.empty(); }
};

// The other file's value of Field for the entry on MyLine of List (-1: an entry only the
// other file has, which has no line here); refused as the value rules refuse a typed one.
TTaken TheirCellStep(const LineList& Mine, const TComparison& Comparison, TEntryList List,
                     int MyLine, TRecordField Field);
// The other file's entry: MyLine becomes their line, byte for byte (Told says what no cell
// showed); an entry only there (MyLine -1, TheirLine its line there) goes where the
// comparison places it. An entry the other file moved goes to its place there, once: taken
// from either of its rows, the line here is removed and theirs put in their place.
TTaken TheirEntryStep(const LineList& Mine, const LineList& Theirs, const TComparison& Comparison,
                      TEntryList List, int MyLine, int TheirLine);
// Every difference, as carrying a patch from this file to theirs would make it, except that
// entries only this file has are kept: changed entries become theirs, entries and other
// lines (comments, blank lines) only they have are added where they have them, other lines
// only this file has are removed. An entry they moved (as the diff pairs moves, by its
// bytes) is taken once, at their place. An entry they hold commented out (a comment line
// that ends with the entry's line) gives way to their comment. Told says what was taken.
// With a Progress that stops it, nullopt.
TTaken AllTheirsStep(const LineList& Mine, const LineList& Theirs);
std::optional<TTaken> AllTheirsStep(const LineList& Mine, const LineList& Theirs,
                                    const TDiffProgress& Progress);
