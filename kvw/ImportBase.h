#pragma once

#include "Document.h"
#include "EntryTable.h"

#include <string>

// kvw import --base: a table exported from ORIGINAL carried into FILE, a later version of
// it, three-way: the cells that differ from ORIGINAL are the table's changes, FILE's own
// changes stay, and a cell FILE changed too is a conflict named by row and column.
struct TImportBaseArgs {
    std::string Path, Table, Base, Out;
    bool Quiet = false, DryRun = false;
};
void ImportAgainstBase(TRun& Run, const TImportBaseArgs& Args);

// What an import says besides its changes: values kept for their number format, entries no
// row names.
void TellImportNotes(TRun& Run, const TImportResult& Result);
