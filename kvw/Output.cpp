/*
 * Gives a command one way to write its result, whether that goes to a stream or to a regular file.
 * The constructor decides which, and FStream stays null for a file; the writing methods branch on
 * that. Streams are written in place and end in Finish, which turns a failed flush into an
 * exception, while files are replaced through the save helpers.
 */
#include "Output.h"

#include "Errors.h"
#include "FileAccess.h"
#include "OutputBuffer.h"
#include "OutputStream.h"
#include "ScratchSave.h"
#include "TerminalText.h"

#include <filesystem>
#include <fstream>

TOutput::TOutput(TRun& Run, const std::string& Path) : FRun(Run), FPath(Path) {
    const std::optional<TStreamTarget> stream = OutputStreamOf(Path);
    if (!stream)
        return;
    FDescriptor = stream->Descriptor;
    FOwned = stream->Owned;
    // Descriptor 1 shares Run.Out instead of getting a second buffer, so text already held there
    // and the result leave in the order they were written.
    if (FDescriptor == 1) {
        FStream = &Run.Out;
        FShowsUtf8 = Run.OutShowsUtf8;
    } else if (FDescriptor == 2 && !FOwned) {
        // Standard error gives a terminal what it shows, as for every message.
        FStream = &Run.Err;
    } else {
        FShowsUtf8 = ::ShowsUtf8(FDescriptor);
        FBuffer = std::make_unique<TDescriptorBuffer>(FDescriptor, FShowsUtf8);
        FOwnStream = std::make_unique<std::ostream>(FBuffer.get());
        FStream = FOwnStream.get();
    }
}

// Flushes before closing, since held bytes need the descriptor open. A failure here goes
// unreported; only Finish tells the caller.
TOutput::~TOutput() {
    if (FOwnStream)
        FOwnStream->flush();
    if (FOwned)
        CloseStream(FDescriptor);
}

void TOutput::RefuseInputs(std::initializer_list<std::string> Inputs) const {
    namespace fs = std::filesystem;
    // Paths are UTF-8 on every system.
    const auto pathOf = [](const std::string& Utf8) {
        // A path built from a plain std::string would be read in the system's narrow encoding on
        // Windows; char8_t marks it as UTF-8.
        return fs::path(std::u8string(Utf8.begin(), Utf8.end()));
    };
    for (const std::string& input : Inputs) {
        if (input == "-")
            continue;
        // With an error code the comparison returns false instead of throwing, so an output that
        // does not exist yet matches no input.
        std::error_code ignored;
        // The same device and file number: another spelling or a link reaches it too. A
        // stream is a file only where it writes into one.
        const bool same = IsStream() ? WritesInto(FDescriptor, input)
                                     : fs::equivalent(pathOf(FPath), pathOf(input), ignored);
        if (same)
            throw EKvw("the output " + QuotedPath(FPath) + " is the input " + QuotedPath(input) +
                       "; name another file");
    }
}

std::string TOutput::Shown(std::string_view Text, bool FileBytes) const {
    return FileBytes && FShowsUtf8 ? TerminalTextOf1252(Text) : std::string(Text);
}

void TOutput::Finish() {
    if (!FStream || FStream->flush())
        return;
    // Only a TDescriptorBuffer keeps a reason; for other buffers the message ends after the path.
    const auto* buffer = dynamic_cast<const TDescriptorBuffer*>(FStream->rdbuf());
    throw EKvw("cannot write to " + QuotedPath(FPath) +
               (buffer && !buffer->Failure().empty() ? ": " + buffer->Failure() : ""));
}

void TOutput::Write(std::string_view Text, bool FileBytes) {
    if (IsStream()) {
        *FStream << Shown(Text, FileBytes);
        Finish();
        return;
    }
    // The callback hands over the whole text on its first call and an empty view after that, which
    // marks the end.
    bool given = false;
    try {
        ReplaceFileContents(FPath, [&]() -> std::string_view {
            if (given)
                return {};
            given = true;
            return Text;
        });
    } catch (const EFCreateError& error) {
        throw EKvw(error.what());
    }
}

void TOutput::WriteThroughFile(const std::function<void(const std::string& Path)>& Write) {
    if (IsStream()) {
        CopyThroughScratch(*FStream, Write);
        Finish();
    } else {
        SaveThroughScratch(FPath, Write);
    }
}

void TOutput::WriteThroughStream(const std::function<void(std::ostream& Out)>& Write) {
    if (IsStream()) {
        Write(*FStream);
        Finish();
        return;
    }
    // To a file through a scratch file: written as made, saved safely.
    SaveThroughScratch(FPath, [&Write](const std::string& Scratch) {
        std::ofstream out(Scratch, std::ios::binary);
        Write(out);
        // Closed before the test, because the last buffered bytes are written by close and a full
        // disk may show only then.
        out.close();
        if (!out)
            throw EKvw("cannot write the output to " + Scratch);
    });
}
