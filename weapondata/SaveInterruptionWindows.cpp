#include "SaveInterruption.h"

#include <atomic>
#include <windows.h>

namespace {
// Read by the console's handler, which the system runs on a thread of its own.
wchar_t NotedPath[32768];
std::atomic<bool> Noted{false};
std::atomic<int> Holds{0};

BOOL WINAPI RemoveAndEnd(DWORD) {
    while (Holds.load() > 0)
        Sleep(10);
    if (Noted.load())
        DeleteFileW(NotedPath);
    // Not handled: the system's own handler ends the program.
    return FALSE;
}
} // namespace

void RemoveTemporaryFileOnInterruption() {
    SetConsoleCtrlHandler(RemoveAndEnd, TRUE);
}

void NoteTemporaryFile(const std::string& Path) noexcept {
    Noted = false;
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, Path.data(), static_cast<int>(Path.size()), NotedPath,
                            static_cast<int>(sizeof NotedPath / sizeof NotedPath[0]) - 1);
    if (size <= 0)
        return;
    NotedPath[size] = L'\0';
    Noted = true;
}

void ForgetTemporaryFile() noexcept {
    Noted = false;
}

TInterruptionHold::TInterruptionHold() noexcept {
    ++Holds;
}

TInterruptionHold::~TInterruptionHold() {
    --Holds;
}
