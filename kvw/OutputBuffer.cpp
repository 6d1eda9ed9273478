/*
 * Gathers output in a 64 KiB buffer and passes it to a file descriptor when the buffer fills or
 * the stream is flushed. Both ways go through Drain, which keeps the text of the first failure in
 * FFailure; after that nothing more is written and each further overflow or sync fails.
 * Destruction does not drain, so the last bytes need a flush before it.
 */
#include "OutputBuffer.h"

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
    return _write(Descriptor, Data, static_cast<unsigned>(std::min<std::size_t>(Size, 1 << 30)));
#else
    return static_cast<long>(::write(Descriptor, Data, Size));
#endif
}
} // namespace

TDescriptorBuffer::TDescriptorBuffer(int Descriptor)
    : FDescriptor(Descriptor), FBuffer(kBufferSize) {
    setp(FBuffer.data(), FBuffer.data() + FBuffer.size());
}

bool TDescriptorBuffer::Drain() {
    const char* next = pbase();
    const char* const end = pptr();
    // A write may take part of the bytes, so next moves on by what was taken. EINTR means a signal
    // came first, and the same bytes are tried again.
    while (FFailure.empty() && next < end) {
        const long written = WriteSome(FDescriptor, next, static_cast<std::size_t>(end - next));
        if (written > 0)
            next += written;
        else if (written < 0 && errno == EINTR)
            continue;
        else
            FFailure = written < 0 ? std::strerror(errno) : "nothing was written";
    }
    setp(FBuffer.data(), FBuffer.data() + FBuffer.size());
    return FFailure.empty();
}

TDescriptorBuffer::int_type TDescriptorBuffer::overflow(int_type Char) {
    if (!Drain())
        return traits_type::eof();
    if (!traits_type::eq_int_type(Char, traits_type::eof()))
        sputc(traits_type::to_char_type(Char));
    return traits_type::not_eof(Char);
}

int TDescriptorBuffer::sync() {
    return Drain() ? 0 : -1;
}

std::string OutputFailure(const std::ostream& Out) {
    const auto* buffer = dynamic_cast<const TDescriptorBuffer*>(Out.rdbuf());
    if (buffer != nullptr && !buffer->Failure().empty())
        return "cannot write the output: " + buffer->Failure();
    return "cannot write the output";
}
