#pragma once

#include <optional>
#include <string>
#include <string_view>

// The system's part of writing a command's result where -o names it.

// A stream a result is written into in place, as it is made.
struct TStreamTarget {
    int Descriptor = -1; // 1 standard output, 2 standard error, else opened here
    bool Owned = false;  // opened here, closed once written
};

// The stream Path names: "-", a name of a descriptor (/dev/stdout, /dev/stderr, /dev/fd/N),
// a FIFO, a terminal or another character device, or the regular file standard output or
// standard error already writes to. nullopt for a path to be saved as a file. Throws EKvw
// when the stream cannot be opened for writing.
std::optional<TStreamTarget> OutputStreamOf(const std::string& Path);

// Whether Descriptor writes into the regular file at Path (followed through links).
bool WritesInto(int Descriptor, const std::string& Path);

// Closes a descriptor OutputStreamOf opened.
void CloseStream(int Descriptor);

// Whether Descriptor is a terminal that is to be given UTF-8: on Linux a terminal when the
// user's locale has the codeset UTF-8, on Windows a console (written through its wide
// output, whatever its code page).
bool ShowsUtf8(int Descriptor);

// Windows: writes UTF-8 Text to the console Descriptor is, through its wide output; false,
// with nothing written, when Descriptor is no console. Elsewhere always false.
bool WriteConsoleText(int Descriptor, std::string_view Text);
