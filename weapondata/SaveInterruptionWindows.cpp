#include "InterruptionState.h"
#include "SaveInterruption.h"

#include <windows.h>

namespace {
// The console's handler, which the system runs on a thread of its own. It waits for every
// hold to close and claims the end in the same step, so no save starts in between.
BOOL WINAPI OnInterruption(DWORD) {
    while (!interruption::ClaimEnding())
        Sleep(5);
    interruption::RemoveNotedFiles();
    // Not handled: the system's own handler ends the program.
    return FALSE;
}

wchar_t WidePath[32768];
} // namespace

void RemoveTemporaryFileOnInterruption() {
    SetConsoleCtrlHandler(OnInterruption, TRUE);
}

namespace interruption {
void RemoveNotedPath(const char* Utf8Path) noexcept {
    // Only the ending program's one handler gets here: the buffer is its own.
    const int size = MultiByteToWideChar(CP_UTF8, 0, Utf8Path, -1, WidePath,
                                         static_cast<int>(sizeof WidePath / sizeof WidePath[0]));
    if (size > 0)
        DeleteFileW(WidePath);
}

// The console's handler is the only way an interruption reaches the program here.
void EndBy(int Signal) noexcept {
    ExitProcess(static_cast<UINT>(Signal));
}

void WaitForEnd() noexcept {
    for (;;)
        Sleep(INFINITE);
}
} // namespace interruption
