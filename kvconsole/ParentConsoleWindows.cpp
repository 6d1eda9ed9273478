#include "ParentConsole.h"

#include <iostream>
#include <streambuf>
#include <string>
#include <windows.h>

namespace {
bool Goes(DWORD Stream) {
    const HANDLE handle = GetStdHandle(Stream);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// A stream's text written to the console's screen, a line at a time, as the console takes
// text: UTF-16 with CR LF line breaks. (The C library's own streams of a window program
// cannot be pointed at the console everywhere: Wine's refuses.)
class TConsoleText : public std::streambuf {
public:
    explicit TConsoleText(HANDLE Screen) : FScreen(Screen) {}

protected:
    int_type overflow(int_type Character) override {
        if (Character != traits_type::eof()) {
            FText += traits_type::to_char_type(Character);
            if (Character == '\n')
                Write();
        }
        return traits_type::not_eof(Character);
    }
    std::streamsize xsputn(const char* Text, std::streamsize Size) override {
        FText.append(Text, static_cast<std::size_t>(Size));
        if (FText.find('\n') != std::string::npos)
            Write();
        return Size;
    }
    int sync() override {
        Write();
        return 0;
    }

private:
    void Write() {
        if (FText.empty())
            return;
        std::wstring wide(FText.size(), L'\0');
        wide.resize(static_cast<std::size_t>(
            MultiByteToWideChar(CP_UTF8, 0, FText.data(), static_cast<int>(FText.size()),
                                wide.data(), static_cast<int>(wide.size()))));
        std::wstring lines;
        for (const wchar_t c : wide) {
            if (c == L'\n')
                lines += L'\r';
            lines += c;
        }
        DWORD written = 0;
        WriteConsoleW(FScreen, lines.data(), static_cast<DWORD>(lines.size()), &written, nullptr);
        FText.clear();
    }

    HANDLE FScreen;
    std::string FText;
};
} // namespace

void UseParentConsole() {
    const bool out = Goes(STD_OUTPUT_HANDLE);
    const bool error = Goes(STD_ERROR_HANDLE);
    if (out && error)
        return;
    // Denied when the program has a console already.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED)
        return;
    const HANDLE screen =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (screen == INVALID_HANDLE_VALUE)
        return;
    // Never deleted: the streams are flushed for the last time as the program ends, after
    // every static object of ours is gone.
    if (!out)
        std::cout.rdbuf(new TConsoleText(screen));
    if (!error)
        std::cerr.rdbuf(new TConsoleText(screen));
}
