#pragma once

#include <string>

// A search path as Windows keeps it (the Path environment value): folders separated by ';'.
// Windows finds a folder in it without regard to case, to a trailing backslash or to quotes
// around it, so these compare entries the same way. Entries other than the one named keep
// their text and their separators, empty ones included.

// Whether List names Folder.
bool PathListHolds(const std::wstring& List, const std::wstring& Folder);
// List with Folder appended; List itself when it already names Folder.
std::wstring PathListAdd(const std::wstring& List, const std::wstring& Folder);
// List without any entry naming Folder.
std::wstring PathListRemove(const std::wstring& List, const std::wstring& Folder);
