#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace kvwtest {
namespace fs = std::filesystem;

inline fs::path DataDir() {
    return fs::path(KV_TEST_DATA_DIR) / "kvw";
}

inline fs::path ExpectedDir() {
    return DataDir() / "expected";
}

inline std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    EXPECT_TRUE(out) << "cannot write " << path;
}

// A fresh, empty folder, removed with everything in it afterwards.
class TTempDir {
public:
    TTempDir() {
        std::random_device seed;
        for (int attempt = 0; attempt < 100; ++attempt) {
            FPath = fs::temp_directory_path() /
                    ("kvw-tests-" + std::to_string(seed()) + std::to_string(seed()));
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

    fs::path operator/(const std::string& name) const { return FPath / name; }
    const fs::path& Path() const { return FPath; }

private:
    fs::path FPath;
};
} // namespace kvwtest
