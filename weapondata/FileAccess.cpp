#include "FileAccess.h"

#include "Errors.h"
#include "FileSystemPort.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

std::string FullPath(const std::string& Path) {
    std::error_code ec;
    const fs::path full = fs::absolute(fs::path(Path), ec).lexically_normal();
    return ec ? Path : full.string();
}

std::string SystemReason(int Error) {
    return std::generic_category().message(Error);
}

// The file a save really writes: a symbolic link is followed so that the link stays.
fs::path ResolveLinks(fs::path Path) {
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(Path)); ++hops) {
        fs::path next = fs::read_symlink(Path);
        Path = next.is_absolute() ? next : Path.parent_path() / next;
    }
    return Path;
}

FilePtr CreateSibling(const fs::path& Target, fs::path& Created) {
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = Target;
        candidate += ".kvsave-" + std::to_string(random() % 1000000000ULL);
        errno = 0;
        // "x": fail rather than reuse a file that already exists.
        if (std::FILE* f = std::fopen(candidate.string().c_str(), "wbx")) {
            Created = candidate;
            return FilePtr(f);
        }
        if (errno != EEXIST)
            return nullptr;
    }
    return nullptr;
}

// Writes everything and pushes it to the disk; errno tells why on failure.
bool WriteAll(std::FILE* File, const std::function<std::string_view()>& NextPiece) {
    for (std::string_view piece = NextPiece(); !piece.empty(); piece = NextPiece())
        if (std::fwrite(piece.data(), 1, piece.size(), File) != piece.size())
            return false;
    return std::fflush(File) == 0 && SyncFile(File);
}
} // namespace

void ReadFileInPieces(const std::string& Path,
                      const std::function<void(std::string_view Piece)>& Consume) {
    errno = 0;
    FilePtr file(std::fopen(Path.c_str(), "rb"));
    if (!file)
        throw EFOpenError(FullPath(Path), SystemReason(errno));
    std::vector<char> buffer(1 << 16);
    errno = 0;
    std::size_t got;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), file.get())) > 0)
        Consume(std::string_view(buffer.data(), got));
    if (std::ferror(file.get()))
        throw EFOpenError(FullPath(Path), SystemReason(errno ? errno : EIO));
}

void ReplaceFileContents(const std::string& Path,
                         const std::function<std::string_view()>& NextPiece) {
    const std::string shownPath = FullPath(Path);
    std::error_code ec;
    const fs::path target = ResolveLinks(fs::absolute(fs::path(Path), ec));
    const fs::file_status status = fs::status(target, ec);
    const bool replacing = fs::exists(status);
    if (fs::is_directory(status))
        throw EFCreateError(shownPath, SystemReason(EISDIR));
    if (replacing && !fs::is_regular_file(status))
        throw EFCreateError(shownPath, "Not a regular file");

    fs::path temporary;
    FilePtr file = CreateSibling(target, temporary);
    if (!file)
        throw EFCreateError(shownPath, SystemReason(errno ? errno : EIO));

    const auto removeTemporary = [&] {
        file.reset();
        std::error_code ignored;
        fs::remove(temporary, ignored);
    };
    const auto discard = [&](int Error) {
        removeTemporary();
        throw EFCreateError(shownPath, SystemReason(Error ? Error : EIO));
    };
    if (replacing) {
        fs::permissions(temporary, status.permissions(), ec);
        if (ec)
            discard(ec.value());
        CopyOwner(target, file.get());
    }
    errno = 0;
    bool written = false;
    try {
        written = WriteAll(file.get(), NextPiece);
    } catch (...) {
        removeTemporary();
        throw;
    }
    if (!written)
        discard(errno);
    errno = 0;
    if (std::fclose(file.release()) != 0)
        discard(errno);
    fs::rename(temporary, target, ec);
    if (ec)
        discard(ec.value());
}
