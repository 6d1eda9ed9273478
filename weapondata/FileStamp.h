#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What a file was when it was read, to tell later whether someone else has changed it.
struct TFileStamp {
    bool Exists = false;
    std::uint64_t Size = 0;
    std::int64_t Modified = 0;
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::uint64_t Hash = 0; // of the bytes

    bool operator==(const TFileStamp&) const = default;
};

// A hash of bytes given in pieces, the same however they are cut. Four lanes of words are
// mixed side by side, so that the multiplications do not wait on one another.
class TStampHasher {
public:
    void Feed(std::string_view Bytes);
    std::uint64_t Value() const;

private:
    static constexpr std::size_t kBlock = 32;
    void Mix(const char* Block);

    std::uint64_t FLanes[4] = {0x9E3779B97F4A7C15u, 0xC2B2AE3D27D4EB4Fu, 0x165667B19E3779F9u,
                               0x27D4EB2F165667C5u};
    char FCarry[kBlock]{}; // bytes that do not yet fill a block
    std::size_t FCarried = 0;
    std::uint64_t FLength = 0;
};

// Reads the file and stamps it; a missing file gives a stamp that does not exist.
// Throws EFOpenError when the file exists but cannot be read.
TFileStamp StampFile(const std::string& Path);

// True when the file's bytes are no longer those the stamp saw, or it is gone. Another
// time or another inode with the same bytes (a program that saved it unchanged) is no
// change: nothing would be lost by writing over it.
bool ChangedOnDisk(const std::string& Path, const TFileStamp& Read);
