#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kvwtest {
struct TProgramRun {
    int Exit = -1;
    std::string Out, Err;
    std::string Failure; // why the program could not run or did not end by exiting; else empty
};

// Runs Program with Arguments (UTF-8) and an empty stdin, waits for it to end and returns
// what it wrote. Its output goes through files named stdout and stderr in Scratch.
TProgramRun RunProgram(const std::string& Program, const std::vector<std::string>& Arguments,
                       const std::filesystem::path& Scratch);

// Whether the system's command line can carry Argument's bytes unchanged.
bool CanPassArgument(const std::string& Argument);
} // namespace kvwtest
