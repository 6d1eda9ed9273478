#pragma once

#include <cstdio>
#include <cstdlib>

// A broken property is a crash to libFuzzer: it keeps the input that shows it.
inline void Require(bool Holds, const char* What) {
    if (Holds)
        return;
    std::fprintf(stderr, "property broken: %s\n", What);
    std::abort();
}
