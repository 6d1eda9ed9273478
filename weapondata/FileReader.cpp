/*
 * Opens a file on construction and hands out its bytes on request, turning each ESystemError from
 * the file layer into an EFOpenError that names the full path.
 */
#include "FileReader.h"

#include "Errors.h"

#include <filesystem>

namespace {
// The name messages show: absolute, without "." and ".." steps.
std::string FullPath(const std::string& Path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::u8string full = fs::absolute(fs::path(std::u8string(Path.begin(), Path.end())), ec)
                                   .lexically_normal()
                                   .u8string();
    // If the absolute path cannot be found, the message shows the path as given.
    return ec ? Path : std::string(full.begin(), full.end());
}
} // namespace

TFileReader::TFileReader(const std::string& Path) : FPath(Path) {
    try {
        FFile = OpenForRead(Path);
    } catch (const ESystemError& e) {
        throw EFOpenError(FullPath(Path), e.what());
    }
}

std::size_t TFileReader::Read(char* Buffer, std::size_t Size) {
    try {
        return FFile.Read(Buffer, Size);
    } catch (const ESystemError& e) {
        // FPath is kept for this message alone; reading needs just FFile.
        throw EFOpenError(FullPath(FPath), e.what());
    }
}
