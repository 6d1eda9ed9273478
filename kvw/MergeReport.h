#pragma once

#include "EntryDiff.h"
#include "ModMerge.h"

#include <ostream>
#include <string>
#include <vector>

// What kvw merge tells of a merge of mods: each conflict in one line for the user, and the
// whole as JSON for a mod manager (--report).

// "weapon entry RIFLE (line 12 of base.dat) damage: base.dat 9, mod1.dat 20, mod2.dat 30",
// and for one Prefer settled, "; took 30 from mod2.dat". Paths as the user gave them.
std::string ModConflictText(const TModConflict& Conflict, const std::string& BasePath,
                            const std::vector<std::string>& ModPaths);

// The report: the base, each mod's changes against it (Contributions, one per mod), every
// conflict with each mod's value and the mod whose value the result holds, and whether the
// merge was written.
void WriteMergeReport(std::ostream& Out, const std::string& BasePath,
                      const std::vector<std::string>& ModPaths, const std::string& Prefer,
                      const TModMergeResult& Result, const std::vector<TEntryDiff>& Contributions);
