#pragma once

// What the holds, the noted files and the platform's interruption handler share
// (SaveInterruption.cpp); the handler's half is in SaveInterruptionPosix.cpp and
// SaveInterruptionWindows.cpp. Every step is one atomic change of one word, so that a
// handler and a save on other threads never see each other half way.
namespace interruption {
// For a handler on POSIX: true when a hold is open, and Signal is then kept for the last
// hold to end the program by; false when the program is to end now (no hold can open then).
bool KeepWhileHeld(int Signal) noexcept;
// For a handler that can wait (Windows): true when no hold is open, and the program is to
// end now (no hold can open then); false while a hold is open.
bool ClaimEnding() noexcept;
// Removes every noted file; once the program is ending.
void RemoveNotedFiles() noexcept;

// The platform's own steps.
void RemoveNotedPath(const char* Utf8Path) noexcept;
// Ends the program as Signal would have, its handler undone; called once the program is ending.
[[noreturn]] void EndBy(int Signal) noexcept;
// A hold asked for while the program is ending: waits for the end, which is moments away.
[[noreturn]] void WaitForEnd() noexcept;
} // namespace interruption
