/*
 * Starts a program with CreateProcessW and blocks until it ends. Windows takes one command line
 * instead of an argument array, so each word is converted to UTF-16, quoted and joined with
 * spaces. The standard streams are inheritable file handles, and the files are read back after the
 * process has ended.
 */
#include "RunProgram.h"

#include "KvwTestFiles.h"

#include <windows.h>

namespace kvwtest {
namespace {
std::wstring WideFrom(const std::string& Text) {
    if (Text.empty())
        return {};
    // The first call only measures and the second fills. Bytes that aren't UTF-8 measure 0 and
    // give an empty string, which CanPassArgument lets a caller rule out beforehand.
    const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, Text.data(),
                                         static_cast<int>(Text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, Text.data(), static_cast<int>(Text.size()),
                        wide.data(), size);
    return wide;
}

// Quoted so that the program's CommandLineToArgvW or C runtime splits it back into the same
// word: backslashes are literal unless a quote follows them.
std::wstring Quoted(const std::wstring& Word) {
    // An empty word still needs its quotes, or it would vanish from the command line.
    if (!Word.empty() && Word.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return Word;
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : Word) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are held back until the next character shows their meaning. Before a quote
        // they are doubled and one more escapes it: a\"b has one, so three are written, giving
        // a\\\"b. Before anything else they go out unchanged.
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, L'\\');
    return quoted + L"\"";
}

// The TRUE in the attributes lets the child inherit the handle; without it the standard handles
// would mean nothing there.
HANDLE Inheritable(const std::wstring& Path, DWORD Access, DWORD Disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    return CreateFileW(Path.c_str(), Access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                       Disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}
} // namespace

TProgramRun RunProgram(const std::string& Program, const std::vector<std::string>& Arguments,
                       const fs::path& Scratch, const TProgramStreams& Streams) {
    const fs::path outPath = Streams.Out.empty() ? Scratch / "stdout" : Streams.Out;
    const fs::path errPath = Scratch / "stderr";
    const std::wstring program = fs::path(WideFrom(Program)).make_preferred().wstring();
    std::wstring commandLine = Quoted(program);
    for (const std::string& argument : Arguments)
        commandLine += L" " + Quoted(WideFrom(argument));

    TProgramRun run;
    HANDLE in = Inheritable(Streams.In.empty() ? L"NUL" : Streams.In.wstring(), GENERIC_READ,
                            OPEN_EXISTING);
    HANDLE out = Inheritable(outPath.wstring(), GENERIC_WRITE, CREATE_ALWAYS);
    HANDLE err = Inheritable(errPath.wstring(), GENERIC_WRITE, CREATE_ALWAYS);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, hence the mutable buffer. The TRUE turns on
    // handle inheritance.
    const BOOL started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                        0, nullptr, nullptr, &startup, &process);
    // Taken before the CloseHandle calls, which could overwrite the error.
    const DWORD startError = GetLastError();
    // The child has its own inherited copies, so the parent's are closed whether or not the start
    // succeeded.
    for (HANDLE handle : {in, out, err})
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    if (!started) {
        run.Failure = "cannot start " + Program + ": error " + std::to_string(startError);
        return run;
    }
    DWORD code = 0;
    // The exit code is an unsigned 32-bit value and turns negative from 0x80000000 up: 0xC0000005
    // reads as -1073741819.
    if (WaitForSingleObject(process.hProcess, INFINITE) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(process.hProcess, &code))
        run.Failure = "lost " + Program;
    else
        run.Exit = static_cast<int>(code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (Streams.Out.empty())
        run.Out = ReadBytes(outPath);
    run.Err = ReadBytes(errPath);
    return run;
}

// Empty text is accepted separately because the conversion fails on a length of 0, the same result
// as for invalid bytes.
bool CanPassArgument(const std::string& Argument) {
    // The command line is UTF-16: only bytes that are UTF-8 come through as they are.
    return Argument.empty() ||
           MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, Argument.data(),
                               static_cast<int>(Argument.size()), nullptr, 0) > 0;
}
} // namespace kvwtest
