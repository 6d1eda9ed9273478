#pragma once

#include <ostream>

// Exit codes: 0 done, 1 a difference, a finding or a conflict, 2 an error.
constexpr int kExitOk = 0;
constexpr int kExitFound = 1;
constexpr int kExitError = 2;
// merge-file's error, as git merge-file has it (-1): git takes a driver's exit above 128 for
// a failure, not for conflicts.
constexpr int kExitMergeFileError = 255;

// Runs the command line argv, writing to Out and Err. ShowsUtf8: Out is a terminal that is
// given UTF-8 (see ShowsUtf8), so the file's bytes are converted for it.
int RunKvw(int argc, char** argv, std::ostream& Out, std::ostream& Err, bool OutShowsUtf8 = false);
