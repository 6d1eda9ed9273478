#pragma once

#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

// The reasons the system gives for the failures the tests provoke: written out for POSIX,
// asked of the system itself on Windows, whose wording differs between versions.
namespace kvtest {
#ifdef _WIN32
inline std::string WindowsText(DWORD Code) {
    char buffer[512] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, Code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                                        buffer, sizeof buffer, nullptr);
    std::string text(buffer, length);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}
inline std::string NoSuchFileText() {
    return WindowsText(ERROR_FILE_NOT_FOUND);
}
inline std::string AccessDeniedText() {
    return WindowsText(ERROR_ACCESS_DENIED);
}
#else
inline std::string NoSuchFileText() {
    return "No such file or directory";
}
inline std::string AccessDeniedText() {
    return "Permission denied";
}
#endif
} // namespace kvtest
