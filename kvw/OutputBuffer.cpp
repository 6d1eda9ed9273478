/*
 * Buffers output for a file descriptor and, for a terminal, passes it through a text conversion
 * first. Both a full buffer and a flush go through Drain, which empties the buffer through
 * WriteAll or the console call. The first failure is kept in FFailure, which stops further writes
 * and supplies the reason that OutputFailure reports.
 */
#include "OutputBuffer.h"

#include "OutputStream.h"
#include "TerminalText.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {
constexpr std::size_t kBufferSize = 1 << 16;

// Bytes written, or -1 with errno set.
long WriteSome(int Descriptor, const char* Data, std::size_t Size) {
#ifdef _WIN32
    // The count is capped to fit the unsigned parameter and the int result; WriteAll loops for the
    // rest.
    return _write(Descriptor, Data, static_cast<unsigned>(std::min<std::size_t>(Size, 1 << 30)));
#else
    return static_cast<long>(::write(Descriptor, Data, Size));
#endif
}
} // namespace

TDescriptorBuffer::TDescriptorBuffer(int Descriptor, bool Terminal)
    : FDescriptor(Descriptor), FTerminal(Terminal), FBuffer(kBufferSize) {
    setp(FBuffer.data(), FBuffer.data() + FBuffer.size());
}

bool TDescriptorBuffer::WriteAll(const char* Data, std::size_t Size) {
    const char* next = Data;
    const char* const end = Data + Size;
    // A write may take only part: if 40000 of 65536 bytes go out, the next round offers 25536. An
    // interrupted call is repeated, and a result of zero counts as a failure, so the loop cannot
    // spin.
    while (FFailure.empty() && next < end) {
        const long written = WriteSome(FDescriptor, next, static_cast<std::size_t>(end - next));
        if (written > 0)
            next += written;
        else if (written < 0 && errno == EINTR)
            continue;
        else
            FFailure = written < 0 ? std::strerror(errno) : "nothing was written";
    }
    return FFailure.empty();
}

bool TDescriptorBuffer::Drain(bool Final) {
    const std::string_view held(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    std::size_t kept = 0;
    if (FFailure.empty() && FTerminal) {
        // If the buffer ends with two bytes of a three-byte character, those two are held back for
        // the next round. A final drain has no next round to wait for and sends them too.
        kept = Final ? 0 : IncompleteUtf8Tail(held);
        const std::string text = TerminalText(held.substr(0, held.size() - kept));
        if (!WriteConsoleText(FDescriptor, text))
            WriteAll(text.data(), text.size());
    } else if (FFailure.empty()) {
        WriteAll(held.data(), held.size());
    }
    // A character cut off by the end of the buffer goes out with its rest.
    std::memmove(FBuffer.data(), held.data() + held.size() - kept, kept);
    // setp puts the write position back at the start, so pbump must follow it to step over the
    // kept bytes.
    setp(FBuffer.data(), FBuffer.data() + FBuffer.size());
    pbump(static_cast<int>(kept));
    return FFailure.empty();
}

TDescriptorBuffer::int_type TDescriptorBuffer::overflow(int_type Char) {
    if (!Drain(false))
        return traits_type::eof();
    // Draining has made room, so sputc stores the character without coming back here.
    if (!traits_type::eq_int_type(Char, traits_type::eof()))
        sputc(traits_type::to_char_type(Char));
    return traits_type::not_eof(Char);
}

int TDescriptorBuffer::sync() {
    // The -1 makes the stream's flush set its error state, which callers test.
    return Drain(true) ? 0 : -1;
}

std::string OutputFailure(const std::ostream& Out) {
    const auto* buffer = dynamic_cast<const TDescriptorBuffer*>(Out.rdbuf());
    if (buffer != nullptr && !buffer->Failure().empty())
        return "cannot write the output: " + buffer->Failure();
    return "cannot write the output";
}
