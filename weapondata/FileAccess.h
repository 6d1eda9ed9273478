#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct TFileStamp;

// Whole-file reads and writes with the document's error messages.

// Hands the file's bytes to Consume in order, a piece at a time; fills Stamp, when given,
// with what the file was as it was read.
// Throws EFOpenError naming the full path and the system's reason.
void ReadFileInPieces(const std::string& Path,
                      const std::function<void(std::string_view Piece)>& Consume,
                      TFileStamp* Stamp = nullptr);

// A file read from its start a piece at a time, for a reader that may stop early; a file on
// a disk can also be read at any place, its end first, say. Every failure throws
// EFOpenError naming the full path and the system's reason.
class TFileReading {
public:
    explicit TFileReading(const std::string& Path);
    ~TFileReading();
    TFileReading(const TFileReading&) = delete;
    TFileReading& operator=(const TFileReading&) = delete;

    // The next piece, valid until the next call; empty at the end.
    std::string_view Next();
    // How many bytes Next has given.
    std::uint64_t Given() const;
    // False for a pipe or a device, which only Next can read.
    bool CanReadAt() const;
    // With CanReadAt: the file's size, and up to Size of its bytes from Offset (fewer only
    // at its end), valid until the next call; Next goes on where it was.
    std::uint64_t Size() const;
    std::string_view ReadAt(std::uint64_t Offset, std::size_t Size);

private:
    struct TState;
    std::unique_ptr<TState> FState;
};

// Writes the pieces NextPiece returns, until it returns an empty one, so that a failure
// never leaves a damaged file behind and the user keeps the file they had:
// - normally to a new file beside the target, moved over the target once every byte is on
//   disk;
// - in place, when a move would split the target's hard links or change its owner or group:
//   a copy of the old bytes is flushed beside the target first and put back on a failure;
// - a symbolic link is followed and the file it names is written;
// - a new file gets the access every other program gives one.
// With Unchanged, the save is refused when the target's bytes are no longer those it stamps.
// Returns the stamp of the file as written.
// Throws EFCreateError naming the full path and the system's reason.
TFileStamp ReplaceFileContents(const std::string& Path,
                               const std::function<std::string_view()>& NextPiece,
                               const TFileStamp* Unchanged = nullptr);

// The reason a save gives when the file is no longer what was read.
inline constexpr char kChangedOnDiskReason[] = "The file has changed on disk since it was read";
// The reason a save over a read-only file gives (no write permission for anyone; on Windows
// the read-only attribute), the file as it was.
inline constexpr char kReadOnlyReason[] = "The file is read-only; nothing was written";
