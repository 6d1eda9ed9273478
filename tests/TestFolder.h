#pragma once

// Files and folders for the tests of the core and of kvw.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>

namespace kvtest {
namespace fs = std::filesystem;

// A path as the UTF-8 the core takes, whatever the local code page.
inline std::string Utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

inline fs::path FromUtf8(const std::string& text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}

inline std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    ASSERT_TRUE(out) << "cannot write " << path;
}

// A fresh, empty folder for one test, removed with everything in it afterwards.
class TTempDir {
public:
    TTempDir() {
        std::random_device seed;
        for (int attempt = 0; attempt < 100; ++attempt) {
            FPath = fs::temp_directory_path() /
                    ("kv-tests-" + std::to_string(seed()) + std::to_string(seed()));
            if (fs::create_directory(FPath))
                return;
        }
        ADD_FAILURE() << "no temporary folder";
    }
    ~TTempDir() {
        std::error_code ignored;
        fs::remove_all(FPath, ignored);
    }
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    const fs::path& Path() const { return FPath; }
    fs::path operator/(const fs::path& name) const { return FPath / name; }

    // Names of everything in the folder, to show that no stray file was left.
    std::set<std::string> Entries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(FPath))
            names.insert(Utf8(entry.path().filename()));
        return names;
    }

private:
    fs::path FPath;
};
} // namespace kvtest
