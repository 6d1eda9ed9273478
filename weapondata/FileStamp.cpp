/*
 * Hashes a stream of bytes and uses file stamps to tell whether a file still holds what was read
 * earlier. Feed cuts incoming pieces into 32-byte blocks and Mix folds each block into four
 * running lanes. Value combines the lanes, the leftover bytes and the length without altering
 * them. ChangedOnDisk takes a fresh stamp through StampFile and compares it with the earlier one.
 */
#include "FileStamp.h"

#include "FileAccess.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {
constexpr std::uint64_t kMultiplier = 0xBF58476D1CE4E5B9u;

std::uint64_t Word(const char* Bytes) {
    std::uint64_t word;
    std::memcpy(&word, Bytes, sizeof word);
    return word;
}

std::uint64_t Mixed(std::uint64_t State, std::uint64_t Word) {
    State = (State ^ Word) * kMultiplier;
    // Multiplying carries a difference only towards the higher bits; the shift brings it back
    // down.
    return State ^ (State >> 31);
}
} // namespace

void TStampHasher::Mix(const char* Block) {
    for (int lane = 0; lane < 4; ++lane)
        FLanes[lane] = Mixed(FLanes[lane], Word(Block + 8 * lane));
}

void TStampHasher::Feed(std::string_view Bytes) {
    FLength += Bytes.size();
    if (FCarried > 0) {
        const std::size_t taken = std::min(kBlock - FCarried, Bytes.size());
        std::memcpy(FCarry + FCarried, Bytes.data(), taken);
        FCarried += taken;
        Bytes.remove_prefix(taken);
        // Without this return the copy at the end would set FCarried to 0 and lose the carried
        // bytes.
        if (FCarried < kBlock)
            return;
        Mix(FCarry);
        FCarried = 0;
    }
    while (Bytes.size() >= kBlock) {
        Mix(Bytes.data());
        Bytes.remove_prefix(kBlock);
    }
    std::memcpy(FCarry, Bytes.data(), Bytes.size());
    FCarried = Bytes.size();
}

std::uint64_t TStampHasher::Value() const {
    // The last bytes padded with zeros; the length tells "a" from "a\0".
    char tail[kBlock] = {};
    std::memcpy(tail, FCarry, FCarried);
    std::uint64_t state = FLength;
    for (int lane = 0; lane < 4; ++lane)
        state = Mixed(state, Mixed(FLanes[lane], Word(tail + 8 * lane)));
    return Mixed(state, FLength);
}

TFileStamp StampFile(const std::string& Path) {
    std::error_code ec;
    const auto status =
        std::filesystem::status(std::filesystem::path(std::u8string(Path.begin(), Path.end())), ec);
    // Other status errors go on to the read.
    if (status.type() == std::filesystem::file_type::not_found)
        return {};
    TFileStamp stamp;
    ReadFileInPieces(
        Path, [](std::string_view) {}, &stamp);
    return stamp;
}

bool ChangedOnDisk(const std::string& Path, const TFileStamp& Read) {
    const TFileStamp now = StampFile(Path);
    // A file missing both times compares equal, so it counts as unchanged.
    return now.Exists != Read.Exists || now.Size != Read.Size || now.Hash != Read.Hash;
}
