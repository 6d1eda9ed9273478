#pragma once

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

// A hash of bytes given in pieces, the same however they are cut.
class TStampHasher {
public:
    void Feed(std::string_view Bytes);
    std::uint64_t Value() const;

private:
    void Mix(std::uint64_t Word);

    std::uint64_t FState = 0x9E3779B97F4A7C15u;
    std::uint64_t FCarry = 0; // bytes that do not yet fill a word
    unsigned FCarried = 0;
    std::uint64_t FLength = 0;
};

// Reads the file and stamps it; a missing file gives a stamp that does not exist.
// Throws EFOpenError when the file exists but cannot be read.
TFileStamp StampFile(const std::string& Path);

// True when the file's bytes are no longer those the stamp saw, or it is gone. Another
// time or another inode with the same bytes (a program that saved it unchanged) is no
// change: nothing would be lost by writing over it.
bool ChangedOnDisk(const std::string& Path, const TFileStamp& Read);
