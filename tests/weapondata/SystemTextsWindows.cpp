#include "SystemTexts.h"

#include <windows.h>

namespace kvtest {
std::string WindowsText(unsigned long Code) {
    char buffer[512] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, Code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                                        buffer, sizeof buffer, nullptr);
    std::string text(buffer, length);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}
std::string NoSuchFileText() {
    return WindowsText(ERROR_FILE_NOT_FOUND);
}
// Windows names no missing folder apart from a path through a file.
std::string NoSuchFolderText() {
    return WindowsText(ERROR_PATH_NOT_FOUND);
}
std::string NotAFolderText() {
    return WindowsText(ERROR_PATH_NOT_FOUND);
}
// A folder cannot be opened as a file: Windows calls that access denied.
std::string ReadFolderText() {
    return WindowsText(ERROR_ACCESS_DENIED);
}
} // namespace kvtest
