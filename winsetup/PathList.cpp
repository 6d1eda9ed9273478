/*
 * Splits a list at each ';' and compares entries by a normalized key, while the text returned
 * keeps its spelling. Adding looks for the folder first, and removing rebuilds the list from the
 * entries that differ. An unchanged result therefore means there was nothing to do.
 */
#include "PathList.h"

#include <cwctype>
#include <vector>

namespace {
std::vector<std::wstring> Entries(const std::wstring& List) {
    std::vector<std::wstring> entries;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = List.find(L';', start);
        // For the last entry end is npos, and substr stops at the end of the text: "a;" gives "a"
        // and "".
        entries.push_back(List.substr(start, end - start));
        if (end == std::wstring::npos)
            return entries;
        start = end + 1;
    }
}

std::wstring Key(std::wstring Entry) {
    if (Entry.size() >= 2 && Entry.front() == L'"' && Entry.back() == L'"')
        Entry = Entry.substr(1, Entry.size() - 2);
    // Quotes must be gone first, or a backslash inside them would stay.
    while (!Entry.empty() && (Entry.back() == L'\\' || Entry.back() == L'/'))
        Entry.pop_back();
    for (wchar_t& c : Entry)
        c = static_cast<wchar_t>(std::towupper(static_cast<std::wint_t>(c)));
    return Entry;
}
} // namespace

bool PathListHolds(const std::wstring& List, const std::wstring& Folder) {
    const std::wstring key = Key(Folder);
    for (const std::wstring& entry : Entries(List))
        if (!entry.empty() && Key(entry) == key)
            return true;
    return false;
}

std::wstring PathListAdd(const std::wstring& List, const std::wstring& Folder) {
    if (PathListHolds(List, Folder))
        return List;
    if (List.empty() || List.back() == L';')
        return List + Folder;
    return List + L';' + Folder;
}

std::wstring PathListRemove(const std::wstring& List, const std::wstring& Folder) {
    const std::wstring key = Key(Folder);
    std::wstring kept;
    // Testing kept.empty() instead would lose the leading separator of ";a".
    bool first = true;
    for (const std::wstring& entry : Entries(List)) {
        if (!entry.empty() && Key(entry) == key)
            continue;
        if (!first)
            kept += L';';
        kept += entry;
        first = false;
    }
    return kept;
}
