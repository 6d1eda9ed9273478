#pragma once

#include <string>

// A program interrupted (Ctrl+C, SIGINT, SIGTERM, SIGHUP, its console closed) removes the
// files its saves noted, then ends as the interruption would have ended it. Installed once
// by a program that wants it, at its start; a save works the same without.
void RemoveTemporaryFileOnInterruption();

// Holds interruptions back in the whole process, every thread, while any hold is open: one
// that comes meanwhile takes effect when the last hold closes. Held where an interruption
// would cut something in two: a file overwritten in place, a file created and not yet noted.
class TInterruptionHold {
public:
    TInterruptionHold() noexcept;
    ~TInterruptionHold();
    TInterruptionHold(const TInterruptionHold&) = delete;
    TInterruptionHold& operator=(const TInterruptionHold&) = delete;
};

// A file to remove if the program is interrupted, from Note until Forget. A file the save
// creates is noted inside the hold it is created in, so no moment passes with it unnoted.
class TNotedFile {
public:
    TNotedFile() = default;
    ~TNotedFile() { Forget(); }
    TNotedFile(const TNotedFile&) = delete;
    TNotedFile& operator=(const TNotedFile&) = delete;

    // Path in UTF-8. Throws ESystemError when it cannot be noted (too long, too many at once).
    void Note(const std::string& Path);
    void Forget() noexcept;

private:
    int FSlot = -1;
};
