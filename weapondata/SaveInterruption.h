#pragma once

#include <string>

// A program interrupted while it saves (Ctrl+C, SIGINT, SIGTERM, SIGHUP, its console
// closed) removes the save's temporary file first, then ends as the interruption would have
// ended it. Installed once by a program that wants it; a save works the same without.
void RemoveTemporaryFileOnInterruption();

// The save's side: the one file to remove, noted while it exists. Safe to call whether or
// not the program installed the removal.
void NoteTemporaryFile(const std::string& Path) noexcept;
void ForgetTemporaryFile() noexcept;

// Holds interruptions back while the target itself is being overwritten, so that one
// cannot leave it half written; they take effect when the hold ends.
class TInterruptionHold {
public:
    TInterruptionHold() noexcept;
    ~TInterruptionHold();
    TInterruptionHold(const TInterruptionHold&) = delete;
    TInterruptionHold& operator=(const TInterruptionHold&) = delete;

private:
    alignas(16) unsigned char FSaved[128]{}; // the platform's record of what was held before
};
