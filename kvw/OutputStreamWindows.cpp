#include "OutputStream.h"

#include <windows.h>

#include <io.h>

#include <algorithm>

namespace {
std::wstring Wide(const std::string& Text) {
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0)
        MultiByteToWideChar(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), wide.data(),
                            size);
    return wide;
}

// The volume and file number of a file on a disk; false for anything else.
bool IdentityOf(HANDLE File, BY_HANDLE_FILE_INFORMATION& Info) {
    return File != INVALID_HANDLE_VALUE && File != nullptr && GetFileType(File) == FILE_TYPE_DISK &&
           GetFileInformationByHandle(File, &Info) != 0;
}

bool IdentityOf(const std::string& Path, BY_HANDLE_FILE_INFORMATION& Info) {
    // Opened for nothing but its facts, shared every way, so that no writer is kept out.
    const HANDLE file =
        CreateFileW(Wide(Path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    const bool known = IdentityOf(file, Info);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    return known;
}

bool Same(const BY_HANDLE_FILE_INFORMATION& A, const BY_HANDLE_FILE_INFORMATION& B) {
    return A.dwVolumeSerialNumber == B.dwVolumeSerialNumber &&
           A.nFileIndexHigh == B.nFileIndexHigh && A.nFileIndexLow == B.nFileIndexLow;
}
} // namespace

std::optional<TStreamTarget> OutputStreamOf(const std::string& Path) {
    if (Path == "-" || Path == "/dev/stdout")
        return TStreamTarget{1, false};
    if (Path == "/dev/stderr")
        return TStreamTarget{2, false};
    // Replacing the file standard output or standard error writes into would leave its
    // writer on a file nobody sees: the result goes through that stream, where it stands.
    for (const int descriptor : {1, 2})
        if (WritesInto(descriptor, Path))
            return TStreamTarget{descriptor, false};
    return std::nullopt;
}

bool WritesInto(int Descriptor, const std::string& Path) {
    BY_HANDLE_FILE_INFORMATION open{};
    BY_HANDLE_FILE_INFORMATION named{};
    return IdentityOf(reinterpret_cast<HANDLE>(_get_osfhandle(Descriptor)), open) &&
           IdentityOf(Path, named) && Same(open, named);
}

void CloseStream(int Descriptor) {
    _close(Descriptor);
}

namespace {
HANDLE ConsoleOf(int Descriptor) {
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(Descriptor));
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr || !GetConsoleMode(handle, &mode))
        return nullptr;
    return handle;
}
} // namespace

bool ShowsUtf8(int Descriptor) {
    return ConsoleOf(Descriptor) != nullptr;
}

bool WriteConsoleText(int Descriptor, std::string_view Text) {
    const HANDLE console = ConsoleOf(Descriptor);
    if (console == nullptr)
        return false;
    const std::wstring wide = Wide(std::string(Text));
    for (std::size_t at = 0; at < wide.size();) {
        DWORD written = 0;
        const DWORD size = static_cast<DWORD>(std::min<std::size_t>(wide.size() - at, 1 << 14));
        if (!WriteConsoleW(console, wide.data() + at, size, &written, nullptr) || written == 0)
            return false;
        at += written;
    }
    return true;
}
