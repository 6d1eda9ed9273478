#pragma once

#include <string>
#include <string_view>

// Whole-file reads and writes with the document's error messages.

// Throws EFOpenError naming the full path and the system's reason.
std::string ReadWholeFile(const std::string& Path);

// Writes Data to a new file beside the target and moves it over the target only
// once every byte is on disk, so a failure never leaves a damaged file behind.
// Throws EFCreateError naming the full path and the system's reason.
void ReplaceFileContents(const std::string& Path, std::string_view Data);
