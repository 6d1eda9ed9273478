#include "InputStream.h"

#include "Document.h"
#include "Errors.h"
#include "FileReader.h"

#include <iostream>
#include <optional>

struct TInputStream::TSource {
    std::optional<TFileReader> File; // none: standard input
    std::string_view Held;           // for a stream over held bytes
    bool Holds = false;

    std::size_t Read(char* Buffer, std::size_t Size) {
        if (Holds)
            return 0;
        if (!File)
            return static_cast<std::size_t>(
                std::cin.rdbuf()->sgetn(Buffer, static_cast<std::streamsize>(Size)));
        try {
            return File->Read(Buffer, Size);
        } catch (const EFOpenError& error) {
            throw EKvw(error.what());
        }
    }
};

TInputStream::TInputStream(const std::string& Path) : FSource(std::make_unique<TSource>()) {
    if (Path != "-") {
        try {
            FSource->File.emplace(Path);
        } catch (const EFOpenError& error) {
            throw EKvw(error.what());
        }
    }
    FBuffer.resize(1 << 16);
    setg(FBuffer.data(), FBuffer.data(), FBuffer.data());
}

TInputStream::TInputStream(std::string_view Bytes) : FSource(std::make_unique<TSource>()) {
    FSource->Holds = true;
    // The bytes are only read: the get area never writes through its pointers.
    char* bytes = const_cast<char*>(Bytes.data());
    setg(bytes, bytes, bytes + Bytes.size());
}

TInputStream::~TInputStream() = default;

TInputStream::int_type TInputStream::underflow() {
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    if (FSource->Holds)
        return traits_type::eof();
    // A piece as large as the buffer, unless the input ends first: a pipe gives less at a
    // time, so its pieces are gathered.
    std::size_t got = 0;
    while (got < FBuffer.size()) {
        const std::size_t read = FSource->Read(FBuffer.data() + got, FBuffer.size() - got);
        if (read == 0)
            break;
        got += read;
    }
    setg(FBuffer.data(), FBuffer.data(), FBuffer.data() + got);
    return got == 0 ? traits_type::eof() : traits_type::to_int_type(*gptr());
}

std::string_view TInputStream::Ahead() {
    underflow();
    return {gptr(), static_cast<std::size_t>(egptr() - gptr())};
}

std::string TInputStream::Rest() {
    std::string rest;
    while (underflow() != traits_type::eof()) {
        rest.append(gptr(), egptr());
        setg(eback(), egptr(), egptr());
    }
    return rest;
}
