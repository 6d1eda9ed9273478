#pragma once

#include <string>

// The reasons the system gives for the failures the tests provoke: written out for POSIX,
// asked of the system itself on Windows, whose wording differs between versions.
namespace kvtest {
std::string NoSuchFileText();   // a file that is not there
std::string NoSuchFolderText(); // a file in a folder that is not there
std::string NotAFolderText();   // a file below a regular file
std::string ReadFolderText();   // a folder opened to be read as a file
// Windows only: the system's text for an error code.
std::string WindowsText(unsigned long Code);
} // namespace kvtest
