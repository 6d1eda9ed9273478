#pragma once

#include "FileSystemPort.h"

#include <cstddef>
#include <string>

// A file read from its start as its reader asks for bytes (a parser that pulls them), where
// ReadFileInPieces pushes them. Pipes and FIFOs are read as they come.
class TFileReader {
public:
    // Throws EFOpenError naming the full path and the system's reason, as a load does.
    explicit TFileReader(const std::string& Path);

    // Up to Size bytes; 0 only at the end. Throws EFOpenError.
    std::size_t Read(char* Buffer, std::size_t Size);

private:
    std::string FPath;
    TSystemFile FFile;
};
