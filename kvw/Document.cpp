#include "Document.h"

#include "Errors.h"
#include "FileStamp.h"

#include <map>

namespace {
// What each document was when this run read it: a save over it is refused when another
// program has changed it since.
std::map<std::string, TFileStamp>& ReadStamps() {
    static std::map<std::string, TFileStamp> stamps;
    return stamps;
}
} // namespace

LineList LoadDocument(const std::string& Path) {
    LineList lines;
    try {
        ReadStamps()[Path] = lines.LoadFromFile(Path);
    } catch (const EFOpenError& error) {
        throw EKvw(error.what());
    }
    return lines;
}

TEditSession LoadSession(const std::string& Path) {
    TEditSession session;
    try {
        session.Load(Path);
    } catch (const EFOpenError& error) {
        throw EKvw(error.what());
    }
    return session;
}

void SaveSession(TEditSession& Session, const std::string& Out) {
    // A save over the file read is refused when another program has changed it since.
    const std::string& target = Out.empty() ? Session.Path() : Out;
    try {
        Session.SaveTo(target, target == Session.Path() ? &Session.Stamp() : nullptr);
    } catch (const EFCreateError& error) {
        throw EKvw(error.what());
    }
}

void SaveDocument(const LineList& Lines, const std::string& Path, const std::string& Out) {
    const std::string& target = Out.empty() ? Path : Out;
    const auto read = ReadStamps().find(target);
    try {
        Lines.SaveToFile(target, read == ReadStamps().end() ? nullptr : &read->second);
    } catch (const EFCreateError& error) {
        throw EKvw(error.what());
    }
}

TEntryList ListOf(bool GunAiming) {
    return GunAiming ? TEntryList::GunAiming : TEntryList::Weapon;
}

int ResolveOrFail(const LineList& Lines, TEntryList List, const std::string& Name,
                  const std::string& Path) {
    const int line = ResolveEntry(Lines, ListingOf(List), Name);
    if (line < 0)
        throw EKvw("no " + std::string(EntryListName(List)) + " entry " + Quote(Name) + " in " +
                   Path);
    return line;
}

std::string Quote(std::string_view Text) {
    // Appended piece by piece: GCC 12 at -O3 misreads "\"" + ... as overlapping copies.
    std::string quoted(1, '"');
    quoted += Text;
    quoted += '"';
    return quoted;
}
