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
// copy of the user's bytes (then Path is cleared).
struct TTemporary {
    TSystemFile File;
    std::string Path;

    TTemporary() = default;
    TTemporary(const TTemporary&) = delete;
    TTemporary& operator=(const TTemporary&) = delete;
    ~TTemporary() {
        File = TSystemFile();
        // Removed before it is forgotten, so that an interruption in between still finds it.
        if (!Path.empty())
            RemoveFile(Path);
        ForgetTemporaryFile();
    }
};

// Copies every byte of From to To.
void CopyBytes(TSystemFile& From, TSystemFile& To) {
    std::vector<char> buffer(1 << 16);
    while (const std::size_t got = From.Read(buffer.data(), buffer.size()))
        To.Write(std::string_view(buffer.data(), got));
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
    } catch (const std::exception& e) {
        try {
            target = OpenForOverwrite(Target);
            TSystemFile backup = OpenForRead(Backup.Path);
            CopyBytes(backup, target);
            target.Flush();
            target.Close();
        } catch (const ESystemError&) {
            // Kept: an interruption now must not remove the only copy of the old bytes.
            ForgetTemporaryFile();
            const std::string kept = Backup.Path;
            Backup.Path.clear();
            throw ESystemError(std::string(e.what()) + ". The file's previous contents are in \"" +
                               WithoutLongPrefix(kept) + "\"");
        }
        throw;
    }
}
} // namespace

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
        temporary.File = CreateTemporaryBeside(target.Path, temporary.Path);
        NoteTemporaryFile(temporary.Path);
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
        ReplaceTarget(temporary.Path, target.Path, replacing);
        temporary.Path.clear();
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
