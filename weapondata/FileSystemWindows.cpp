#include "FileSystemPort.h"

#include "FileAccess.h"

#include "WindowsSaveCalls.h"

#include <cstdint>
#include <random>
#include <string>
#include <windows.h>

namespace {
std::string Narrow(const std::wstring& Wide) {
    if (Wide.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, Wide.data(), static_cast<int>(Wide.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, Wide.data(), static_cast<int>(Wide.size()), text.data(), size,
                        nullptr, nullptr);
    return text;
}

// The system's own words for an error, in UTF-8.
std::string Reason(DWORD Error) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, Error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0)
        return "System error " + std::to_string(Error);
    std::wstring reason(text, length);
    LocalFree(text);
    while (!reason.empty() &&
           (reason.back() == L'\n' || reason.back() == L'\r' || reason.back() == L' '))
        reason.pop_back();
    return Narrow(reason);
}

[[noreturn]] void Fail(DWORD Error) {
    throw ESystemError(Reason(Error ? Error : ERROR_GEN_FAILURE));
}

[[noreturn]] void FailLast() {
    Fail(GetLastError());
}

std::wstring Wide(const std::string& Text) {
    if (Text.empty())
        return {};
    const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, Text.data(),
                                         static_cast<int>(Text.size()), nullptr, 0);
    if (size <= 0)
        FailLast();
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, Text.data(), static_cast<int>(Text.size()),
                        wide.data(), size);
    return wide;
}

constexpr std::wstring_view kLongPrefix = L"\\\\?\\";

// The full path in the form that lifts the old limit of 260 characters, which a name of
// 255 characters in any folder would pass.
std::wstring SystemPath(const std::string& Path) {
    std::wstring wide = Wide(Path);
    if (wide.starts_with(kLongPrefix))
        return wide;
    for (wchar_t& c : wide)
        if (c == L'/')
            c = L'\\';
    const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        FailLast();
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size)
        FailLast();
    full.resize(length);
    if (full.starts_with(L"\\\\"))
        return std::wstring(kLongPrefix) + L"UNC" + full.substr(1);
    return std::wstring(kLongPrefix) + full;
}

// A path as the user knows it, without the long-path prefix.
std::string Shown(const std::wstring& Path) {
    if (Path.starts_with(L"\\\\?\\UNC\\"))
        return Narrow(L"\\\\" + Path.substr(8));
    if (Path.starts_with(kLongPrefix))
        return Narrow(Path.substr(kLongPrefix.size()));
    return Narrow(Path);
}

HANDLE Handle(const TSystemFile& File) {
    return reinterpret_cast<HANDLE>(File.Handle());
}

TSystemFile Adopt(HANDLE Handle) {
    return TSystemFile(reinterpret_cast<std::intptr_t>(Handle));
}

std::wstring FolderOf(const std::wstring& Path) {
    return Path.substr(0, Path.find_last_of(L"\\/"));
}

DWORD AttributesOf(const std::wstring& Path) {
    return GetFileAttributesW(Path.c_str());
}

// The path a link finally names, links followed as the system follows them.
std::wstring FollowLinks(const std::wstring& Link) {
    HANDLE file =
        CreateFileW(Link.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        FailLast();
    std::wstring final(MAX_PATH, L'\0');
    DWORD length = 0;
    for (;;) {
        length = GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()),
                                           FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length < final.size())
            break;
        final.resize(length + 1);
    }
    const DWORD error = GetLastError();
    CloseHandle(file);
    if (length == 0)
        Fail(error);
    final.resize(length);
    return final;
}
} // namespace

TSystemFile& TSystemFile::operator=(TSystemFile&& Other) noexcept {
    if (this != &Other) {
        if (FHandle != -1)
            CloseHandle(::Handle(*this));
        FHandle = Other.FHandle;
        Other.FHandle = -1;
    }
    return *this;
}

TSystemFile::~TSystemFile() {
    if (FHandle != -1)
        CloseHandle(::Handle(*this));
}

std::size_t TSystemFile::Read(char* Buffer, std::size_t Size) {
    DWORD got = 0;
    const DWORD wanted = static_cast<DWORD>(Size < (1u << 30) ? Size : (1u << 30));
    if (!ReadFile(::Handle(*this), Buffer, wanted, &got, nullptr))
        FailLast();
    return got;
}

std::size_t TSystemFile::ReadAt(std::uint64_t Offset, char* Buffer, std::size_t Size) {
    // A read at an offset moves the file's own place: it is put back afterwards.
    LARGE_INTEGER place{};
    if (!SetFilePointerEx(::Handle(*this), LARGE_INTEGER{}, &place, FILE_CURRENT))
        FailLast();
    LARGE_INTEGER offset{};
    offset.QuadPart = static_cast<LONGLONG>(Offset);
    if (!SetFilePointerEx(::Handle(*this), offset, nullptr, FILE_BEGIN))
        FailLast();
    DWORD got = 0;
    const DWORD wanted = static_cast<DWORD>(Size < (1u << 30) ? Size : (1u << 30));
    const BOOL read = ReadFile(::Handle(*this), Buffer, wanted, &got, nullptr);
    const DWORD error = GetLastError();
    if (!SetFilePointerEx(::Handle(*this), place, nullptr, FILE_BEGIN))
        FailLast();
    if (!read)
        Fail(error);
    return got;
}

void TSystemFile::Write(std::string_view Bytes) {
    while (!Bytes.empty()) {
        const DWORD wanted =
            static_cast<DWORD>(Bytes.size() < (1u << 30) ? Bytes.size() : (1u << 30));
        DWORD put = 0;
        if (!WriteFile(::Handle(*this), Bytes.data(), wanted, &put, nullptr))
            FailLast();
        if (put == 0)
            Fail(ERROR_WRITE_FAULT);
        Bytes.remove_prefix(put);
    }
}

void TSystemFile::Flush() {
    if (!FlushFileBuffers(::Handle(*this)))
        FailLast();
}

void TSystemFile::Close() {
    const HANDLE handle = ::Handle(*this);
    FHandle = -1;
    if (!CloseHandle(handle))
        FailLast();
}

void TSystemFile::Truncate() {
    if (!SetFilePointerEx(::Handle(*this), LARGE_INTEGER{}, nullptr, FILE_BEGIN) ||
        !SetEndOfFile(::Handle(*this)))
        FailLast();
}

TSystemFile OpenForRead(const std::string& Path) {
    const HANDLE file =
        CreateFileW(SystemPath(Path).c_str(), GENERIC_READ,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        FailLast();
    return Adopt(file);
}

bool CanReadAt(const TSystemFile& File) {
    return GetFileType(::Handle(File)) == FILE_TYPE_DISK;
}

TFileFacts FactsOf(const TSystemFile& File) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(::Handle(File), &info))
        FailLast();
    TFileFacts facts;
    facts.Size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    facts.Modified =
        static_cast<std::int64_t>((std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) |
                                  info.ftLastWriteTime.dwLowDateTime);
    facts.Device = info.dwVolumeSerialNumber;
    facts.Inode = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    facts.Links = info.nNumberOfLinks;
    return facts;
}

TSystemFile OpenForOverwrite(const std::string& Path) {
    const HANDLE file = CreateFileW(SystemPath(Path).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                    nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        FailLast();
    return Adopt(file);
}

TSaveTarget ResolveTarget(const std::string& AbsolutePath) {
    std::wstring path = SystemPath(AbsolutePath);
    DWORD attributes = AttributesOf(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND)
            return {Narrow(path), ETargetKind::Missing};
        Fail(error);
    }
    // A link that cannot be followed to an existing file is refused here, where the
    // system would otherwise replace the link itself.
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        path = FollowLinks(path);
        attributes = AttributesOf(path);
        if (attributes == INVALID_FILE_ATTRIBUTES)
            FailLast();
    }
    return {Narrow(path),
            attributes & FILE_ATTRIBUTE_DIRECTORY ? ETargetKind::Folder : ETargetKind::RegularFile};
}

void CheckReplaceable(const std::string& Target) {
    const std::wstring path = SystemPath(Target);
    // The replace alone would go around the read-only attribute, and so may an opening
    // for writing with the privileges to pass it.
    const DWORD attributes = AttributesOf(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        FailLast();
    if (attributes & FILE_ATTRIBUTE_READONLY)
        throw ESystemError(kReadOnlyReason);
    // The file's access list, and whether another program holds it in a way that forbids
    // the replace: asked by opening it as the replace will, which changes nothing. Asking
    // first also spares a failed replace, which may leave a file of its own behind.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE | DELETE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        FailLast();
    CloseHandle(file);
}

TSystemFile CreateTemporaryBeside(const std::string& Target, std::string& Temporary) {
    const std::wstring folder = FolderOf(SystemPath(Target));
    constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::wstring name = folder + L"\\.kv-";
        for (int i = 0; i < 6; ++i)
            name += static_cast<wchar_t>(kLetters[pick(random)]);
        name += L".tmp";
        const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            Temporary = Narrow(name);
            return Adopt(file);
        }
        if (GetLastError() != ERROR_FILE_EXISTS)
            FailLast();
    }
    Fail(ERROR_FILE_EXISTS);
}

TWindowsSaveCalls& WindowsSaveCalls() {
    static TWindowsSaveCalls calls;
    return calls;
}

// The replacement takes the replaced file's owner, access list and attributes in
// ReplaceTarget.
bool CopyAccess(const std::string&, TSystemFile&) {
    return true;
}

// A new file takes the access list its folder passes on, as every program's new files do.
void GiveNewFileAccess(TSystemFile&) {}

void ReplaceTarget(std::string& Temporary, const std::string& Target, bool TargetExists) {
    const std::wstring temporary = SystemPath(Temporary);
    const std::wstring target = SystemPath(Target);
    const TWindowsSaveCalls& calls = WindowsSaveCalls();
    constexpr DWORD kMoveFlags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
    // The temporary file was hidden only while it was being written.
    const DWORD attributes = TargetExists ? AttributesOf(target) : FILE_ATTRIBUTE_NORMAL;
    if (!SetFileAttributesW(temporary.c_str(), attributes == INVALID_FILE_ATTRIBUTES
                                                   ? FILE_ATTRIBUTE_NORMAL
                                                   : attributes))
        FailLast();
    if (!TargetExists) {
        if (!calls.Move(temporary.c_str(), target.c_str(), kMoveFlags))
            FailLast();
        return;
    }
    // With a backup name, a replace that stops half way leaves the old file under a name
    // we know: its own, or the backup's.
    const std::wstring backup = temporary.substr(0, temporary.size() - 4) + L".bak";
    if (calls.Replace(target.c_str(), temporary.c_str(), backup.c_str(),
                      REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
        DeleteFileW(backup.c_str());
        return;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_UNABLE_TO_MOVE_REPLACEMENT && error != ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
        Fail(error);
    // The new file is still under its own name: it is moved in place the plain way.
    if (calls.Move(temporary.c_str(), target.c_str(), kMoveFlags)) {
        DeleteFileW(backup.c_str());
        return;
    }
    const DWORD moveError = GetLastError();
    const bool oldInPlace = AttributesOf(target) != INVALID_FILE_ATTRIBUTES;
    Temporary.clear();
    throw ESystemError(Reason(moveError ? moveError : error) + ". The new contents are in \"" +
                       Shown(temporary) + "\", the previous contents in \"" +
                       Shown(oldInPlace ? target : backup) + "\"");
}

// Windows has no call to flush a folder for an ordinary user; the replace and the move
// above are recorded in the file system's journal.
void SyncFolder(const std::string&) {}

void RemoveFile(const std::string& Path) noexcept {
    try {
        DeleteFileW(SystemPath(Path).c_str());
    } catch (...) {
    }
}
