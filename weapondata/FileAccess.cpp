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

std::string SystemReason(int Error) { return std::generic_category().message(Error); }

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
bool WriteAll(std::FILE* File, std::string_view Data) {
    if (!Data.empty() && std::fwrite(Data.data(), 1, Data.size(), File) != Data.size())
        return false;
    return std::fflush(File) == 0 && SyncFile(File);
}
} // namespace

std::string ReadWholeFile(const std::string& Path) {
    errno = 0;
    FilePtr file(std::fopen(Path.c_str(), "rb"));
    if (!file)
        throw EFOpenError(FullPath(Path), SystemReason(errno));
    std::string data;
    // Room for the whole file at once spares the copies of a growing string; the loop
    // below still reads whatever the file really holds.
    std::error_code sizeError;
    const std::uintmax_t size = fs::file_size(fs::path(Path), sizeError);
    if (!sizeError && size < data.max_size())
        data.reserve(static_cast<std::size_t>(size));
    errno = 0;
    char buffer[1 << 16];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        data.append(buffer, got);
    if (std::ferror(file.get()))
        throw EFOpenError(FullPath(Path), SystemReason(errno ? errno : EIO));
    return data;
}

void ReplaceFileContents(const std::string& Path, std::string_view Data) {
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

    const auto discard = [&](int Error) {
        file.reset();
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw EFCreateError(shownPath, SystemReason(Error ? Error : EIO));
    };
    if (replacing) {
        fs::permissions(temporary, status.permissions(), ec);
        if (ec)
            discard(ec.value());
        CopyOwner(target, file.get());
    }
    errno = 0;
    if (!WriteAll(file.get(), Data))
        discard(errno);
    errno = 0;
    if (std::fclose(file.release()) != 0)
        discard(errno);
    fs::rename(temporary, target, ec);
    if (ec)
        discard(ec.value());
}
