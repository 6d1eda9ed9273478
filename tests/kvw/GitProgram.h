#pragma once

// git as the tests of kvw's git recipes run it.
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace kvwtest {
#ifndef _WIN32
inline std::string Utf8(const std::filesystem::path& Path) {
    const std::u8string text = Path.u8string();
    return {text.begin(), text.end()};
}

// git as the shell would find it.
inline std::filesystem::path FindGit() {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        std::error_code ignored;
        if (!folder.empty() &&
            std::filesystem::is_regular_file(std::filesystem::path(folder) / "git", ignored))
            return std::filesystem::path(folder) / "git";
    }
    return {};
}
#endif
} // namespace kvwtest
