#pragma once

#include <filesystem>
#include <string>

// Invented weapon files of any length for the benchmarks: every record layout,
// gun-aiming lines, comments and runs of equal names, closed by the end marker.

// Exactly LineCount lines (at least 1), each followed by CR LF.
std::string MakeWeaponText(int LineCount);

void WriteWeaponFile(const std::filesystem::path& Path, int LineCount);

// A fresh folder under the system's temporary folder, removed with everything in it.
class TScratchFolder {
public:
    TScratchFolder();
    ~TScratchFolder();
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return FPath; }

private:
    std::filesystem::path FPath;
};
