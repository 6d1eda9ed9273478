#pragma once

#include <string>
#include <vector>

// The system's part of starting kvw: readies the standard streams and the heap, and returns
// the arguments, file paths among them, as UTF-8 (the core's encoding for paths).
std::vector<std::string> StartProgram(int argc, char** argv);
