/*
 * Locates kvw's fixtures and expected outputs under the build's test data folder and shares the
 * scratch-folder helpers.
 */
#pragma once

#include "../TestFolder.h"

#include <filesystem>

namespace kvwtest {
namespace fs = std::filesystem;

inline fs::path DataDir() {
    return fs::path(KV_TEST_DATA_DIR) / "kvw";
}

inline fs::path ExpectedDir() {
    return DataDir() / "expected";
}

using kvtest::ReadBytes;
using kvtest::TTempDir;
using kvtest::WriteBytes;
} // namespace kvwtest
