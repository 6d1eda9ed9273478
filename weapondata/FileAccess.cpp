#include "FileAccess.h"

#include "Errors.h"
#include "FileSystemPort.h"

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

// The temporary file of a save, removed unless it took the target's place.
struct TTemporary {
    TSystemFile File;
    std::string Path;

    TTemporary() = default;
    TTemporary(const TTemporary&) = delete;
    TTemporary& operator=(const TTemporary&) = delete;
    ~TTemporary() {
        File = TSystemFile();
        if (!Path.empty())
            RemoveFile(Path);
    }
};
} // namespace

void ReadFileInPieces(const std::string& Path,
                      const std::function<void(std::string_view Piece)>& Consume) {
    try {
        TSystemFile file = OpenForRead(Path);
        std::vector<char> buffer(1 << 16);
        while (const std::size_t got = file.Read(buffer.data(), buffer.size()))
            Consume(std::string_view(buffer.data(), got));
    } catch (const ESystemError& e) {
        throw EFOpenError(FullPath(Path), e.what());
    }
}

void ReplaceFileContents(const std::string& Path,
                         const std::function<std::string_view()>& NextPiece) {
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
        if (replacing)
            CopyAccess(target.Path, temporary.File);
        for (std::string_view piece = NextPiece(); !piece.empty(); piece = NextPiece())
            temporary.File.Write(piece);
        temporary.File.Flush();
        temporary.File.Close();
        ReplaceTarget(temporary.Path, target.Path, replacing);
        temporary.Path.clear();
        // The new bytes are in place now, but until the folder is on the disk a power cut
        // may bring the old file back; a failure here is reported so the user saves again.
        SyncFolder(target.Path);
    } catch (const ESystemError& e) {
        throw EFCreateError(shownPath, e.what());
    }
}
