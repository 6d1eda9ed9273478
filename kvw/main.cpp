#include "Kvw.h"
#include "OutputBuffer.h"
#include "OutputStream.h"
#include "ProgramStart.h"
#include "SaveInterruption.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments = StartProgram(argc, argv);
    // An interrupted save leaves no temporary file behind.
    RemoveTemporaryFileOnInterruption();
    std::vector<char*> pointers;
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    std::ios::sync_with_stdio(false);
    // A terminal is given text it shows as letters; a pipe or a file the bytes as they are.
    const bool outTerminal = ShowsUtf8(1);
    TDescriptorBuffer outBuffer(1, outTerminal);
    TDescriptorBuffer errBuffer(2, ShowsUtf8(2));
    std::ostream out(&outBuffer);
    std::ostream err(&errBuffer);
    // Each message goes out as it is written, as an unbuffered stderr has it.
    err << std::unitbuf;
    return RunKvw(static_cast<int>(arguments.size()), pointers.data(), out, err, outTerminal);
}
