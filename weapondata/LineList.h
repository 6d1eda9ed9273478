#pragma once

#include "FileStamp.h"

#include <string>
#include <string_view>
#include <vector>

// The loaded file as an ordered list of 8-bit lines, indexed from 0.
class LineList {
public:
    int Count() const { return static_cast<int>(FLines.size()); }
    const std::string& Get(int Index) const;
    void Insert(int Index, std::string Line);
    void Delete(int Index);
    // Replaces line Index in place; the same as Insert then Delete, without moving the rest.
    void Put(int Index, std::string Line);
    void Clear() { FLines.clear(); }
    // First line equal to Line ignoring letter case, -1 when none.
    int IndexOf(std::string_view Line) const;

    // Both throw and leave the list (and, for a save, the file on disk) as they were. Each
    // returns the stamp of the file as read or written; a save given Unchanged is refused
    // when the file no longer holds the bytes that stamp saw.
    TFileStamp LoadFromFile(const std::string& Path);
    TFileStamp SaveToFile(const std::string& Path, const TFileStamp* Unchanged = nullptr) const;

    // Lines split at CR, LF or CR LF; the text written back with CR LF after every line.
    void SetText(std::string_view Text);
    std::string Text() const;

    const std::vector<std::string>& Lines() const { return FLines; }

private:
    void CheckIndex(int Index, int Limit) const;

    std::vector<std::string> FLines;
};
