#pragma once

#include <string_view>

// A smoke run (--smoke as the first argument): every benchmark runs once or twice at its
// smallest size, to show that it still builds and runs. Its numbers judge nothing; it fails
// only when a benchmark could not be measured.
inline bool TakeSmokeFlag(int& Argc, char** Argv) {
    if (Argc < 2 || std::string_view(Argv[1]) != "--smoke")
        return false;
    for (int i = 1; i < Argc; ++i)
        Argv[i] = Argv[i + 1];
    --Argc;
    return true;
}
