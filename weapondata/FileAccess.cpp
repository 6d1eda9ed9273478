#include "FileAccess.h"

#include "Errors.h"
#include "FileStamp.h"
#include "FileSystemPort.h"
#include "SaveInterruption.h"

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {
// Paths are UTF-8 throughout; std::filesystem would read a plain string in the local code
// page on some systems.
fs::path PathOf(const std::string& Utf8) {
    return fs::path(std::u8string(Utf8.begin(), Utf8.end()));
}

std::string Utf8Of(const fs::path& Path) {
    const std::u8string text = Path.u8string();
    return std::string(text.begin(), text.end());
}

std::string AbsolutePath(const std::string& Path) {
    std::error_code ec;
    const fs::path full = fs::absolute(PathOf(Path), ec);
    return ec ? Path : Utf8Of(full);
}

// The name error messages show: absolute, without "." and ".." steps.
std::string FullPath(const std::string& Path) {
    std::error_code ec;
    const fs::path full = fs::absolute(PathOf(Path), ec).lexically_normal();
    return ec ? Path : Utf8Of(full);
}

// A Windows path as the user knows it, without the prefix for long paths.
std::string WithoutLongPrefix(const std::string& Path) {
    if (Path.starts_with("\\\\?\\UNC\\"))
        return "\\\\" + Path.substr(8);
    if (Path.starts_with("\\\\?\\"))
        return Path.substr(4);
    return Path;
}

// The temporary file of a save, removed unless it took the target's place or holds the only
// copy of the user's bytes (then Path is cleared). An interruption removes it too, from the
// moment it exists.
struct TTemporary {
    TSystemFile File;
    std::string Path;
    TNotedFile Noted;

    TTemporary() = default;
    TTemporary(const TTemporary&) = delete;
    TTemporary& operator=(const TTemporary&) = delete;
    ~TTemporary() {
        File = TSystemFile();
        // Removed and forgotten in one hold: an interruption between them would find a name
        // another program may have taken meanwhile.
        const TInterruptionHold hold;
        if (!Path.empty())
            RemoveFile(Path);
        Noted.Forget();
    }

    void CreateBeside(const std::string& Target) {
        const TInterruptionHold hold;
        File = CreateTemporaryBeside(Target, Path);
        Noted.Note(Path);
    }

    // The file stays: it holds what the user must not lose. Allocates nothing.
    std::string Keep() noexcept {
        Noted.Forget();
        std::string kept = std::move(Path);
        Path.clear();
        return kept;
    }
};

// Copies every byte of From to To through Buffer.
void CopyBytes(TSystemFile& From, TSystemFile& To, std::vector<char>& Buffer) {
    while (const std::size_t got = From.Read(Buffer.data(), Buffer.size()))
        To.Write(std::string_view(Buffer.data(), got));
}

// Copies every byte of From to To.
void CopyBytes(TSystemFile& From, TSystemFile& To) {
    std::vector<char> buffer(1 << 16);
    CopyBytes(From, To, buffer);
}

// Writes the pieces to File, stamping what goes out.
void WritePieces(TSystemFile& File, const std::function<std::string_view()>& NextPiece,
                 TStampHasher& Hasher) {
    for (std::string_view piece = NextPiece(); !piece.empty(); piece = NextPiece()) {
        File.Write(piece);
        Hasher.Feed(piece);
    }
}

TFileStamp StampOf(const TSystemFile& File, const TStampHasher& Hasher) {
    const TFileFacts facts = FactsOf(File);
    return {true, facts.Size, facts.Modified, facts.Device, facts.Inode, Hasher.Value()};
}

// Puts the old bytes back into the target, open for writing or closed, with only what was
// made ready before the write: the restore must not fail for want of memory.
bool PutBack(const std::string& Target, TSystemFile& TargetFile, TSystemFile& Backup,
             std::vector<char>& Buffer) noexcept {
    try {
        if (TargetFile.Handle() == -1)
            TargetFile = OpenForOverwrite(Target);
        else
            TargetFile.Truncate();
        CopyBytes(Backup, TargetFile, Buffer);
        TargetFile.Flush();
        TargetFile.Close();
        return true;
    } catch (...) {
        return false;
    }
}

// Overwrites the target where it is, its old bytes first kept in Backup (a new file beside
// it) and put back if the new ones cannot all be written.
TFileStamp WriteInPlace(const std::string& Target, TTemporary& Backup,
                        const std::function<std::string_view()>& NextPiece) {
    {
        TSystemFile old = OpenForRead(Target);
        CopyBytes(old, Backup.File);
    }
    Backup.File.Flush();
    Backup.File.Close();
    // What putting the old bytes back takes, readied while nothing is lost yet.
    TSystemFile backup = OpenForRead(Backup.Path);
    std::vector<char> buffer(1 << 16);

    // From here on an interruption would leave the target half written.
    const TInterruptionHold hold;
    TSystemFile target = OpenForOverwrite(Target);
    TStampHasher hasher;
    try {
        WritePieces(target, NextPiece, hasher);
        target.Flush();
        const TFileStamp stamp = StampOf(target, hasher);
        target.Close();
        return stamp;
    } catch (...) {
        if (PutBack(Target, target, backup, buffer))
            throw;
        // Kept: the copy is now the only one of the old bytes.
        const std::string kept = Backup.Keep();
        try {
            throw;
        } catch (const std::exception& e) {
            throw ESystemError(std::string(e.what()) + ". The file's previous contents are in \"" +
                               WithoutLongPrefix(kept) + "\"");
        }
    }
}
} // namespace

struct TFileReading::TState {
    std::string Path;
    TSystemFile File;
    std::vector<char> Buffer = std::vector<char>(1 << 16);
    std::string At;
    std::uint64_t Given = 0;
    bool CanReadAt = false;
    std::uint64_t Size = 0;
};

TFileReading::TFileReading(const std::string& Path) : FState(std::make_unique<TState>()) {
    FState->Path = Path;
    try {
        FState->File = OpenForRead(Path);
        FState->CanReadAt = ::CanReadAt(FState->File);
        if (FState->CanReadAt)
            FState->Size = FactsOf(FState->File).Size;
    } catch (const ESystemError& e) {
        throw EFOpenError(FullPath(Path), e.what());
    }
}

TFileReading::~TFileReading() = default;

std::string_view TFileReading::Next() {
    try {
        const std::size_t got = FState->File.Read(FState->Buffer.data(), FState->Buffer.size());
        FState->Given += got;
        return {FState->Buffer.data(), got};
    } catch (const ESystemError& e) {
        throw EFOpenError(FullPath(FState->Path), e.what());
    }
}

std::uint64_t TFileReading::Given() const {
    return FState->Given;
}

bool TFileReading::CanReadAt() const {
    return FState->CanReadAt;
}

std::uint64_t TFileReading::Size() const {
    return FState->Size;
}

std::string_view TFileReading::ReadAt(std::uint64_t Offset, std::size_t Size) {
    try {
        FState->At.resize(Size);
        std::size_t have = 0;
        while (have < Size) {
            const std::size_t got =
                FState->File.ReadAt(Offset + have, FState->At.data() + have, Size - have);
            if (got == 0)
                break;
            have += got;
        }
        return std::string_view(FState->At).substr(0, have);
    } catch (const ESystemError& e) {
        throw EFOpenError(FullPath(FState->Path), e.what());
    }
}

void ReadFileInPieces(const std::string& Path,
                      const std::function<void(std::string_view Piece)>& Consume,
                      TFileStamp* Stamp) {
    try {
        TSystemFile file = OpenForRead(Path);
        TStampHasher hasher;
        std::vector<char> buffer(1 << 16);
        while (const std::size_t got = file.Read(buffer.data(), buffer.size())) {
            const std::string_view piece(buffer.data(), got);
            if (Stamp)
                hasher.Feed(piece);
            Consume(piece);
        }
        if (Stamp)
            *Stamp = StampOf(file, hasher);
    } catch (const ESystemError& e) {
        throw EFOpenError(FullPath(Path), e.what());
    }
}

TFileStamp ReplaceFileContents(const std::string& Path,
                               const std::function<std::string_view()>& NextPiece,
                               const TFileStamp* Unchanged) {
    const std::string shownPath = FullPath(Path);
    try {
        const TSaveTarget target = ResolveTarget(AbsolutePath(Path));
        if (target.Kind == ETargetKind::Folder)
            throw EFCreateError(shownPath, std::generic_category().message(EISDIR));
        if (target.Kind == ETargetKind::Other)
            throw EFCreateError(shownPath, "Not a regular file");
        const bool replacing = target.Kind == ETargetKind::RegularFile;
        if (replacing)
            CheckReplaceable(target.Path);

        TTemporary temporary;
        temporary.CreateBeside(target.Path);
        bool standsIn = true;
        if (replacing) {
            standsIn = CopyAccess(target.Path, temporary.File) &&
                       FactsOf(OpenForRead(target.Path)).Links == 1;
        } else {
            GiveNewFileAccess(temporary.File);
        }
        if (!standsIn) {
            if (Unchanged && ChangedOnDisk(target.Path, *Unchanged))
                throw EFCreateError(shownPath, kChangedOnDiskReason);
            return WriteInPlace(target.Path, temporary, NextPiece);
        }

        TStampHasher hasher;
        WritePieces(temporary.File, NextPiece, hasher);
        temporary.File.Flush();
        const TFileStamp stamp = StampOf(temporary.File, hasher);
        temporary.File.Close();
        // Checked as late as can be, so that little time is left for another writer.
        if (Unchanged && ChangedOnDisk(target.Path, *Unchanged))
            throw EFCreateError(shownPath, kChangedOnDiskReason);
        {
            // A replace that stops half way keeps the new bytes in the temporary file
            // (its path cleared); no interruption may take them after that.
            const TInterruptionHold hold;
            try {
                ReplaceTarget(temporary.Path, target.Path, replacing);
            } catch (...) {
                if (temporary.Path.empty())
                    temporary.Noted.Forget();
                throw;
            }
            temporary.Path.clear();
        }
        // The new bytes are in place now, but until the folder is on the disk a power cut
        // may bring the old file back; a failure here is reported so the user saves again.
        SyncFolder(target.Path);
        return stamp;
    } catch (const ESystemError& e) {
        throw EFCreateError(shownPath, e.what());
    } catch (const EFOpenError&) {
        // The target could not be read again to compare it with what was read before.
        throw EFCreateError(shownPath, kChangedOnDiskReason);
    }
}
