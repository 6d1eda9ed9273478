// The setup program's PATH step: adds a folder to the user's or the machine's Path, or
// removes it, in the registry where Windows keeps them, and tells the running programs. The
// installer's own string handling ends at 1024 characters, which many a Path exceeds; this
// reads and writes the whole value.
//   setup-path add|remove user|machine FOLDER
// Prints what it did (added, present, removed, absent); exit code 1 with a message on failure.
#include "PathList.h"

#include <windows.h>
// shellapi.h needs what windows.h declares.
#include <shellapi.h>

#include <cstdio>
#include <string>

namespace {
constexpr const wchar_t* kValue = L"Path";

int Fail(const wchar_t* What, LONG Code) {
    std::fwprintf(stderr, L"setup-path: %ls (error %ld)\n", What, static_cast<long>(Code));
    return 1;
}

int Run(const std::wstring& Action, const std::wstring& Scope, const std::wstring& Folder) {
    HKEY root = HKEY_CURRENT_USER;
    const wchar_t* subkey = L"Environment";
    if (Scope == L"machine") {
        root = HKEY_LOCAL_MACHINE;
        subkey = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
    } else if (Scope != L"user") {
        return Fail(L"the scope is user or machine", 0);
    }
    if (Action != L"add" && Action != L"remove")
        return Fail(L"the action is add or remove", 0);

    HKEY key = nullptr;
    LONG status = RegCreateKeyExW(root, subkey, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                                  nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS)
        return Fail(L"cannot open the environment's registry key", status);

    // The value as it is, of any length; a Path that is not there is an empty one.
    DWORD type = REG_EXPAND_SZ;
    DWORD size = 0;
    std::wstring list;
    status = RegQueryValueExW(key, kValue, nullptr, &type, nullptr, &size);
    if (status == ERROR_SUCCESS) {
        if (type != REG_SZ && type != REG_EXPAND_SZ) {
            RegCloseKey(key);
            return Fail(L"Path is not a string value; it is left as it is", 0);
        }
        list.resize(size / sizeof(wchar_t) + 1);
        status = RegQueryValueExW(key, kValue, nullptr, &type, reinterpret_cast<BYTE*>(list.data()),
                                  &size);
        if (status != ERROR_SUCCESS) {
            RegCloseKey(key);
            return Fail(L"cannot read Path", status);
        }
        list.resize(size / sizeof(wchar_t));
        while (!list.empty() && list.back() == L'\0')
            list.pop_back();
    } else if (status != ERROR_FILE_NOT_FOUND) {
        RegCloseKey(key);
        return Fail(L"cannot read Path", status);
    }

    const bool adding = Action == L"add";
    const std::wstring changed = adding ? PathListAdd(list, Folder) : PathListRemove(list, Folder);
    if (changed == list) {
        RegCloseKey(key);
        std::wprintf(adding ? L"present\n" : L"absent\n");
        return 0;
    }
    // A Path that held nothing but this folder goes, as it was not there before.
    if (changed.empty()) {
        status = RegDeleteValueW(key, kValue);
    } else {
        status =
            RegSetValueExW(key, kValue, 0, type, reinterpret_cast<const BYTE*>(changed.c_str()),
                           static_cast<DWORD>((changed.size() + 1) * sizeof(wchar_t)));
    }
    RegCloseKey(key);
    if (status != ERROR_SUCCESS)
        return Fail(L"cannot write Path", status);

    // Explorer, and the consoles it starts from now on, read the environment again.
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0,
                        reinterpret_cast<LPARAM>(L"Environment"), SMTO_ABORTIFHUNG, 5000, nullptr);
    std::wprintf(adding ? L"added\n" : L"removed\n");
    return 0;
}
} // namespace

int main() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr || count != 4) {
        std::fwprintf(stderr, L"usage: setup-path add|remove user|machine FOLDER\n");
        return 2;
    }
    const int code = Run(arguments[1], arguments[2], arguments[3]);
    LocalFree(arguments);
    return code;
}
