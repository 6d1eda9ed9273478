#pragma once

#include "Document.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

// Where a command writes its result (-o OUT): a regular file, written beside it and put in
// its place once complete; or a stream, written in place as the result is made and never
// replaced: "-" (standard output), /dev/stdout, /dev/stderr, /dev/fd/N, a FIFO, a terminal
// or another character device, and the regular file standard output or standard error
// already writes to, written through that stream where it stands.
class TOutput {
public:
    // Throws EKvw when a stream cannot be opened for writing.
    TOutput(TRun& Run, const std::string& Path);
    ~TOutput();
    TOutput(const TOutput&) = delete;
    TOutput& operator=(const TOutput&) = delete;

    const std::string& Path() const { return FPath; }
    bool IsStream() const { return FStream != nullptr; }
    // Throws EKvw when the output is one of Inputs, by any spelling or link, as a file or
    // as the file a stream writes into: writing it would change a file the command reads.
    void RefuseInputs(std::initializer_list<std::string> Inputs) const;

    // The stream, to write the result into as it is made (IsStream only).
    std::ostream& Stream() { return *FStream; }
    // The stream is a terminal that is given UTF-8: the file's bytes go to it as
    // TerminalTextOf1252 has them.
    bool ShowsUtf8() const { return FShowsUtf8; }
    // Text as the stream is to get it: FileBytes, the file's bytes, converted for a terminal.
    std::string Shown(std::string_view Text, bool FileBytes) const;
    // Ends the stream's output; throws EKvw when not all of it could be written.
    void Finish();

    // Text to the output: to the stream, or to the file by the core's safe save.
    void Write(std::string_view Text, bool FileBytes);
    // The same for output made by Write, which fills the file at the path it is given (a
    // scratch file in the system's temporary folder) and is then copied to the output.
    void WriteThroughFile(const std::function<void(const std::string& Path)>& Write);
    // The same for output made as it goes: Write gets a stream, to the output itself or to
    // a scratch file that then replaces the file.
    void WriteThroughStream(const std::function<void(std::ostream& Out)>& Write);

private:
    TRun& FRun;
    std::string FPath;
    int FDescriptor = -1;
    bool FOwned = false;
    bool FShowsUtf8 = false;
    std::ostream* FStream = nullptr;
    std::unique_ptr<std::streambuf> FBuffer;
    std::unique_ptr<std::ostream> FOwnStream;
};
