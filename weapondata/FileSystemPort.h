#pragma once

#include <cstdio>
#include <filesystem>

// The few file operations the C++ library does not offer.

// Forces the file's data to the disk; false (with errno set) on failure.
bool SyncFile(std::FILE* File);

// Gives the new file the owner of the file it replaces, where the process may.
void CopyOwner(const std::filesystem::path& From, std::FILE* To);
