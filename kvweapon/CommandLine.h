#pragma once

#include <string>

// What the editor's command line asks for. It is read before the window's application
// exists, so that --help and --version need no display.
enum class TEditorRequest { Start, Help, Version };

// Arguments as main() has them, the program's name first. Everything else (a FILE, Qt's own
// options such as -platform) is left to the application and the window.
TEditorRequest EditorRequest(int argc, const char* const* argv);

// The text --help prints, for the program run as ProgramName.
std::string EditorUsage(const std::string& ProgramName);

// The line --version prints.
std::string EditorVersion();
