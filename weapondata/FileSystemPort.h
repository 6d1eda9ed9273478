#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// The file operations a load and a safe save need, implemented once per platform
// (FileSystemPosix.cpp, FileSystemWindows.cpp). Paths are UTF-8. Every failure throws
// ESystemError carrying the system's own reason as text.

class ESystemError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An open file of the system, closed when destroyed.
class TSystemFile {
public:
    TSystemFile() = default;
    explicit TSystemFile(std::intptr_t Handle) : FHandle(Handle) {}
    TSystemFile(TSystemFile&& Other) noexcept : FHandle(Other.FHandle) { Other.FHandle = -1; }
    TSystemFile& operator=(TSystemFile&& Other) noexcept;
    TSystemFile(const TSystemFile&) = delete;
    TSystemFile& operator=(const TSystemFile&) = delete;
    ~TSystemFile();

    // Up to Size bytes; 0 only at the end of the file.
    std::size_t Read(char* Buffer, std::size_t Size);
    // Up to Size bytes from Offset of a regular file, where Read goes on afterwards as
    // before; 0 only at the end of the file.
    std::size_t ReadAt(std::uint64_t Offset, char* Buffer, std::size_t Size);
    void Write(std::string_view Bytes);
    // Returns once every byte written is on the disk.
    void Flush();
    // Reports what closing reveals, unlike the destructor.
    void Close();
    // Cuts a file open for writing to no bytes, to be written again from its start.
    void Truncate();
    std::intptr_t Handle() const { return FHandle; }

private:
    std::intptr_t FHandle = -1;
};

TSystemFile OpenForRead(const std::string& Path);

// What the system records of an open file besides its bytes.
struct TFileFacts {
    std::uint64_t Size = 0;
    std::int64_t Modified = 0; // in the system's own units
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::uint64_t Links = 1; // names the file has
};
TFileFacts FactsOf(const TSystemFile& File);
// True for a file on a disk, which ReadAt can read anywhere; false for a pipe or a device.
bool CanReadAt(const TSystemFile& File);

// An existing file opened for writing and emptied, keeping its identity, names and access.
TSystemFile OpenForOverwrite(const std::string& Path);

enum class ETargetKind { Missing, RegularFile, Folder, Other };

// The file a save really writes. A symbolic link is followed, so that the link stays and
// the file it names gets the new bytes; a link that loops or cannot be followed throws.
struct TSaveTarget {
    std::string Path;
    ETargetKind Kind = ETargetKind::Missing;
};
TSaveTarget ResolveTarget(const std::string& AbsolutePath);

// Throws when an existing file must not be replaced: write-protected, or not ours to write.
void CheckReplaceable(const std::string& Target);

// A new, hidden file in the target's folder whose name does not grow with the target's.
TSystemFile CreateTemporaryBeside(const std::string& Target, std::string& Temporary);

// Gives the new file what the replaced one had besides its bytes. False when the system
// will not let the new file have the target's owner or group: a rename would then change them.
bool CopyAccess(const std::string& Target, TSystemFile& Temporary);

// Gives a new file the access every other program gives one: all may read and write it, less
// what the user's file creation mask takes away.
void GiveNewFileAccess(TSystemFile& Temporary);

// Puts the closed temporary file in the target's place in one step. When that fails half
// way, the temporary file is kept (Temporary is cleared) and the error says where each file is.
void ReplaceTarget(std::string& Temporary, const std::string& Target, bool TargetExists);

// Makes the replacement itself survive a power cut.
void SyncFolder(const std::string& Target);

void RemoveFile(const std::string& Path) noexcept;
