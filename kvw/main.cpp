#include "Kvw.h"

#include <malloc.h>

#include <iostream>

int main(int argc, char** argv) {
    // A file is a million small line strings at worst: grow the heap in large steps
    // rather than one system call every few pages.
    mallopt(M_TOP_PAD, 64 << 20);
    std::ios::sync_with_stdio(false);
    return RunKvw(argc, argv, std::cout, std::cerr);
}
