#include "FileSystemPort.h"

#include "FileAccess.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {
[[noreturn]] void Fail(int Error) {
    throw ESystemError(std::generic_category().message(Error ? Error : EIO));
}

int Descriptor(const TSystemFile& File) {
    return static_cast<int>(File.Handle());
}

std::string FolderOf(const std::string& Path) {
    const auto slash = Path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : Path.substr(0, slash);
}

// The path a symbolic link names, taken relative to the link's own folder.
std::string FollowLink(const std::string& Link) {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t got = readlink(Link.c_str(), buffer.data(), buffer.size());
        if (got < 0)
            Fail(errno);
        if (static_cast<std::size_t>(got) < buffer.size()) {
            const std::string next(buffer.data(), static_cast<std::size_t>(got));
            return next.front() == '/' ? next : FolderOf(Link) + "/" + next;
        }
        buffer.resize(buffer.size() * 2);
    }
}
} // namespace

TSystemFile& TSystemFile::operator=(TSystemFile&& Other) noexcept {
    if (this != &Other) {
        if (FHandle >= 0)
            close(Descriptor(*this));
        FHandle = Other.FHandle;
        Other.FHandle = -1;
    }
    return *this;
}

TSystemFile::~TSystemFile() {
    if (FHandle >= 0)
        close(Descriptor(*this));
}

std::size_t TSystemFile::Read(char* Buffer, std::size_t Size) {
    for (;;) {
        const ssize_t got = read(Descriptor(*this), Buffer, Size);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            Fail(errno);
    }
}

std::size_t TSystemFile::ReadAt(std::uint64_t Offset, char* Buffer, std::size_t Size) {
    for (;;) {
        const ssize_t got = pread(Descriptor(*this), Buffer, Size, static_cast<off_t>(Offset));
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            Fail(errno);
    }
}

void TSystemFile::Write(std::string_view Bytes) {
    while (!Bytes.empty()) {
        const ssize_t put = write(Descriptor(*this), Bytes.data(), Bytes.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            Fail(errno);
        Bytes.remove_prefix(static_cast<std::size_t>(put));
    }
}

void TSystemFile::Flush() {
    if (fsync(Descriptor(*this)) != 0)
        Fail(errno);
}

void TSystemFile::Close() {
    const int descriptor = Descriptor(*this);
    FHandle = -1;
    // Linux closes the descriptor even when close reports EINTR, so it is never retried.
    if (close(descriptor) != 0 && errno != EINTR)
        Fail(errno);
}

void TSystemFile::Truncate() {
    if (ftruncate(Descriptor(*this), 0) != 0 || lseek(Descriptor(*this), 0, SEEK_SET) != 0)
        Fail(errno);
}

TSystemFile OpenForRead(const std::string& Path) {
    const int descriptor = open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        Fail(errno);
    return TSystemFile(descriptor);
}

bool CanReadAt(const TSystemFile& File) {
    struct stat info {};
    return fstat(Descriptor(File), &info) == 0 && S_ISREG(info.st_mode);
}

TFileFacts FactsOf(const TSystemFile& File) {
    struct stat info {};
    if (fstat(Descriptor(File), &info) != 0)
        Fail(errno);
    TFileFacts facts;
    facts.Size = static_cast<std::uint64_t>(info.st_size);
    facts.Modified =
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    facts.Device = static_cast<std::uint64_t>(info.st_dev);
    facts.Inode = static_cast<std::uint64_t>(info.st_ino);
    facts.Links = static_cast<std::uint64_t>(info.st_nlink);
    return facts;
}

TSystemFile OpenForOverwrite(const std::string& Path) {
    const int descriptor = open(Path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (descriptor < 0)
        Fail(errno);
    return TSystemFile(descriptor);
}

TSaveTarget ResolveTarget(const std::string& AbsolutePath) {
    // The same bound on links in a row as the kernel's, with its error.
    constexpr int kMaxLinks = 40;
    TSaveTarget target{AbsolutePath, ETargetKind::Missing};
    for (int links = 0;; ++links) {
        struct stat info {};
        if (lstat(target.Path.c_str(), &info) != 0) {
            // A new file, or one a link names but that does not exist yet: the folder it
            // goes into is checked when the temporary file is created there.
            if (errno == ENOENT)
                return target;
            Fail(errno);
        }
        if (!S_ISLNK(info.st_mode)) {
            target.Kind = S_ISREG(info.st_mode)   ? ETargetKind::RegularFile
                          : S_ISDIR(info.st_mode) ? ETargetKind::Folder
                                                  : ETargetKind::Other;
            return target;
        }
        if (links == kMaxLinks)
            Fail(ELOOP);
        target.Path = FollowLink(target.Path);
    }
}

void CheckReplaceable(const std::string& Target) {
    struct stat info {};
    if (stat(Target.c_str(), &info) != 0)
        Fail(errno);
    // A file with no write bit for anyone was protected on purpose. A privileged process
    // passes the bits, and the rename would pass them for anyone who may write the folder,
    // so that protection is honoured here for everyone; the kernel rules on the rest.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        throw ESystemError(kReadOnlyReason);
    if (faccessat(AT_FDCWD, Target.c_str(), W_OK, AT_EACCESS) != 0)
        Fail(errno);
}

TSystemFile CreateTemporaryBeside(const std::string& Target, std::string& Temporary) {
    constexpr std::string_view kSuffix = ".tmp";
    std::string name = FolderOf(Target);
    if (name.back() != '/')
        name += '/';
    name += ".kv-XXXXXX" + std::string(kSuffix);
    const int descriptor = mkostemps(name.data(), kSuffix.size(), O_CLOEXEC);
    if (descriptor < 0)
        Fail(errno);
    Temporary = name;
    return TSystemFile(descriptor);
}

bool CopyAccess(const std::string& Target, TSystemFile& Temporary) {
    struct stat info {};
    if (stat(Target.c_str(), &info) != 0)
        Fail(errno);
    // Only a privileged process may give a file away, and only a member of a group give it
    // to that group; the owner goes first because changing it may clear the special bits.
    const bool given = fchown(Descriptor(Temporary), info.st_uid, info.st_gid) == 0;
    if (fchmod(Descriptor(Temporary), info.st_mode & 07777) != 0)
        Fail(errno);
    struct stat made {};
    if (fstat(Descriptor(Temporary), &made) != 0)
        Fail(errno);
    return given && made.st_uid == info.st_uid && made.st_gid == info.st_gid;
}

void GiveNewFileAccess(TSystemFile& Temporary) {
    // The mask can only be read by setting it; it is put back at once.
    const mode_t mask = umask(077);
    umask(mask);
    if (fchmod(Descriptor(Temporary), 0666 & ~mask) != 0)
        Fail(errno);
}

void ReplaceTarget(std::string& Temporary, const std::string& Target, bool) {
    if (rename(Temporary.c_str(), Target.c_str()) != 0)
        Fail(errno);
}

void SyncFolder(const std::string& Target) {
    // A folder we may write but not read cannot be opened to be flushed: nothing more to do.
    const int folder = open(FolderOf(Target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    const int synced = fsync(folder);
    const int error = errno;
    close(folder);
    // Some file systems cannot flush a folder at all; any other failure means the disk did
    // not confirm the new name, and the caller must hear it.
    if (synced != 0 && error != EINVAL && error != ENOTSUP && error != EOPNOTSUPP)
        Fail(error);
}

void RemoveFile(const std::string& Path) noexcept {
    unlink(Path.c_str());
}
