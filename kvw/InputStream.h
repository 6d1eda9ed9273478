#pragma once

#include <functional>
#include <memory>
#include <streambuf>
#include <string>
#include <string_view>

// The bytes of a file, or of standard input for "-", as a stream read once from its start
// as a parser pulls them: a table of any size is never whole in memory, and a pipe or FIFO
// is read as any file is. Its first piece can be looked at before anything is taken.
class TInputStream : public std::streambuf {
public:
    // Throws EKvw when the file cannot be opened; reads throw EKvw when it cannot be read.
    explicit TInputStream(const std::string& Path);
    // Over bytes held elsewhere, which must outlive the stream.
    explicit TInputStream(std::string_view Bytes);
    ~TInputStream() override;

    // The bytes not yet taken of the piece at hand (at the start, the first 64 KiB or all).
    std::string_view Ahead();
    // Every byte not yet taken.
    std::string Rest();

protected:
    int_type underflow() override;

private:
    struct TSource;
    std::unique_ptr<TSource> FSource;
    std::string FBuffer;
};
