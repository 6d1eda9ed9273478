// Starts a program from a console as Windows' cmd starts a window program there: the program
// gets no standard handles and no console of its own, though it may join its parent's. Then
// prints, on this program's own standard output, the text that console shows.
//   ConsoleStart PROGRAM [ARGUMENT...]
// (Wine hands a window program started by its cmd the console's handles, which Windows does
// not: starting it here shows what a Windows user sees.)
#include <windows.h>

#include <string>

namespace {
std::string Utf8(const std::wstring& Text) {
    if (Text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), text.data(), size,
                        nullptr, nullptr);
    return text;
}

// The argument as a command line quotes it.
std::wstring Quoted(const std::wstring& Argument) {
    std::wstring quoted = L"\"";
    std::size_t slashes = 0;
    for (const wchar_t c : Argument) {
        if (c == L'\\') {
            ++slashes;
            continue;
        }
        quoted.append(c == L'"' ? 2 * slashes + 1 : slashes, L'\\');
        slashes = 0;
        quoted += c;
    }
    quoted.append(2 * slashes, L'\\');
    return quoted + L'"';
}

// Every line of the console's screen up to the cursor, blanks at the ends of lines dropped.
std::string ScreenText() {
    const HANDLE screen =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (screen == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(screen, &info))
        return "(the console's screen cannot be read)\n";
    std::string text;
    for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
        std::wstring line(static_cast<std::size_t>(info.dwSize.X), L' ');
        DWORD read = 0;
        ReadConsoleOutputCharacterW(screen, line.data(), static_cast<DWORD>(line.size()),
                                    COORD{0, row}, &read);
        line.resize(read);
        while (!line.empty() && line.back() == L' ')
            line.pop_back();
        text += Utf8(line) + '\n';
    }
    CloseHandle(screen);
    // The last line is where the cursor waits, empty after a program's last line break.
    if (text.size() >= 2 && text.ends_with("\n\n"))
        text.pop_back();
    return text;
}
} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2)
        return 2;
    // What the console shows goes out here, to whoever started this program.
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    FreeConsole();
    if (!AllocConsole())
        return 3;
    // Wide enough that no line the program prints wraps.
    const HANDLE screen =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    SetConsoleScreenBufferSize(screen, COORD{500, 300});
    CloseHandle(screen);
    std::wstring command;
    for (int i = 1; i < argc; ++i)
        command += (i > 1 ? L" " : L"") + Quoted(argv[i]);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES; // none of them
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                        nullptr, &startup, &process))
        return 4;
    const bool ended = WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0;
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    const std::string text = ScreenText();
    DWORD written = 0;
    WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    return ended ? static_cast<int>(status) : 5;
}
