#pragma once

#include "EntryDiff.h"

#include <string>
#include <string_view>

// A diff as a JSON patch and back. Text is UTF-8, each byte read as its Windows-1252
// character; line numbers count from 1.
std::string PatchToJson(const TEntryDiff& Diff);
// Throws EKvw for anything that is not such a patch.
TEntryDiff PatchFromJson(std::string_view Text);
