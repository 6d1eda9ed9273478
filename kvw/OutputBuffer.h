#pragma once

#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

// Standard output through a buffer that keeps the system's reason for the first write that
// failed: a full disk or a closed pipe ends the run as an error, not as a shorter output
// with exit 0.
class TDescriptorBuffer : public std::streambuf {
public:
    // Terminal: the descriptor is a terminal that is given UTF-8 (see ShowsUtf8); text goes
    // to it as TerminalText has it, to a Windows console through its wide output.
    explicit TDescriptorBuffer(int Descriptor, bool Terminal = false);
    TDescriptorBuffer(const TDescriptorBuffer&) = delete;
    TDescriptorBuffer& operator=(const TDescriptorBuffer&) = delete;

    // "" while every byte has gone out.
    const std::string& Failure() const { return FFailure; }

protected:
    int_type overflow(int_type Char) override;
    int sync() override;

private:
    // Writes what the buffer holds; Final: all of it, else a character cut off at its end
    // waits for the rest.
    bool Drain(bool Final);
    bool WriteAll(const char* Data, std::size_t Size);

    int FDescriptor;
    bool FTerminal;
    std::vector<char> FBuffer;
    std::string FFailure;
};

// Why Out could not be written, as the one line of an error says it.
std::string OutputFailure(const std::ostream& Out);
