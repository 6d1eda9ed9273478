#pragma once

#include "EntryDiff.h"

#include <stdexcept>
#include <string>
#include <string_view>

// Text that is not a patch made by kvw diff --json, and why.
class EPatchFormat : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A diff as a JSON patch and back. Text is UTF-8, each byte read as its Windows-1252
// character; line numbers count from 1.
std::string PatchToJson(const TEntryDiff& Diff);
// Throws EPatchFormat for anything that is not such a patch.
TEntryDiff PatchFromJson(std::string_view Text);
