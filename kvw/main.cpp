#include "Kvw.h"

#include <iostream>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    return RunKvw(argc, argv, std::cout, std::cerr);
}
