/*
 * Starts the command-line program and hands its arguments and the standard streams to RunKvw.
 */
#include "Kvw.h"
#include "ProgramStart.h"
#include "SaveInterruption.h"

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> arguments = StartProgram(argc, argv);
    // An interrupted save leaves no temporary file behind.
    RemoveTemporaryFileOnInterruption();
    // These point into the strings of arguments, which must stay unchanged while RunKvw runs. The
    // closing null, as in argv, is not counted.
    std::vector<char*> pointers;
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    std::ios::sync_with_stdio(false);
    return RunKvw(static_cast<int>(arguments.size()), pointers.data(), std::cout, std::cerr);
}
