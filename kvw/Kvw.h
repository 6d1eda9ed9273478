#pragma once

#include <ostream>

// Exit codes: 0 done, 1 a difference, a finding or a conflict, 2 an error.
constexpr int kExitOk = 0;
constexpr int kExitFound = 1;
constexpr int kExitError = 2;

int RunKvw(int argc, char** argv, std::ostream& Out, std::ostream& Err);
