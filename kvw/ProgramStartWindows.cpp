#include "ProgramStart.h"

#include <windows.h>
// shellapi.h needs what windows.h declares.
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace {
std::string Utf8From(const wchar_t* Wide) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, Wide, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return {};
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, Wide, -1, text.data(), size, nullptr, nullptr);
    text.resize(static_cast<std::size_t>(size) - 1);
    return text;
}
} // namespace

std::vector<std::string> StartProgram(int argc, char** argv) {
    // The streams carry bytes unchanged, LF line ends included, as on Linux: a listing or an
    // exported table is the same file on both systems, and a table read from stdin comes in
    // as the bytes it is.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);

    // argv is in the ANSI code page, which cannot hold every letter of a path: take the
    // command line as the system keeps it, in UTF-16.
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr)
        return {argv, argv + argc};
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i)
        arguments.push_back(Utf8From(wide[i]));
    LocalFree(wide);
    return arguments;
}
