#include "FileStamp.h"

#include "FileAccess.h"

#include <filesystem>
#include <system_error>

void TStampHasher::Mix(std::uint64_t Word) {
    // Multiply and fold: several times faster than a byte-wise hash on large files.
    FState ^= Word;
    FState *= 0xBF58476D1CE4E5B9u;
    FState ^= FState >> 31;
}

void TStampHasher::Feed(std::string_view Bytes) {
    FLength += Bytes.size();
    while (FCarried != 0 && FCarried < 8 && !Bytes.empty()) {
        FCarry |= std::uint64_t{static_cast<unsigned char>(Bytes.front())} << (8 * FCarried++);
        Bytes.remove_prefix(1);
    }
    if (FCarried == 8) {
        Mix(FCarry);
        FCarry = 0;
        FCarried = 0;
    }
    while (Bytes.size() >= 8) {
        std::uint64_t word = 0;
        for (unsigned i = 0; i < 8; ++i)
            word |= std::uint64_t{static_cast<unsigned char>(Bytes[i])} << (8 * i);
        Mix(word);
        Bytes.remove_prefix(8);
    }
    for (const char c : Bytes)
        FCarry |= std::uint64_t{static_cast<unsigned char>(c)} << (8 * FCarried++);
}

std::uint64_t TStampHasher::Value() const {
    std::uint64_t state = FState;
    state ^= FCarry + 0x94D049BB133111EBu * (FCarried + 1);
    state *= 0xBF58476D1CE4E5B9u;
    state ^= FLength;
    state *= 0x94D049BB133111EBu;
    return state ^ (state >> 29);
}

TFileStamp StampFile(const std::string& Path) {
    std::error_code ec;
    const auto status =
        std::filesystem::status(std::filesystem::path(std::u8string(Path.begin(), Path.end())), ec);
    if (status.type() == std::filesystem::file_type::not_found)
        return {};
    TFileStamp stamp;
    ReadFileInPieces(
        Path, [](std::string_view) {}, &stamp);
    return stamp;
}

bool ChangedOnDisk(const std::string& Path, const TFileStamp& Read) {
    const TFileStamp now = StampFile(Path);
    return now.Exists != Read.Exists || now.Size != Read.Size || now.Hash != Read.Hash;
}
