#include "ProgramStart.h"

#include <malloc.h>

std::vector<std::string> StartProgram(int argc, char** argv) {
    // A file is a million small line strings at worst: grow the heap in large steps
    // rather than one system call every few pages.
    mallopt(M_TOP_PAD, 64 << 20);
    // The arguments are the bytes the shell gave, UTF-8 in any usual locale.
    return {argv, argv + argc};
}
