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

// Where a run's standard streams lead, when not to the defaults.
struct TProgramStreams {
    std::filesystem::path In;  // stdin from this file; empty: an empty stdin
    std::filesystem::path Out; // stdout to this file (not read back); empty: to Scratch
};

// Runs Program with Arguments (UTF-8), waits for it to end and returns what it wrote. Its
// output goes through files named stdout and stderr in Scratch.
TProgramRun RunProgram(const std::string& Program, const std::vector<std::string>& Arguments,
                       const std::filesystem::path& Scratch, const TProgramStreams& Streams = {});

// Whether the system's command line can carry Argument's bytes unchanged.
bool CanPassArgument(const std::string& Argument);
} // namespace kvwtest
