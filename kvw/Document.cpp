#include "Document.h"

#include "Errors.h"

LineList LoadDocument(const std::string& Path) {
    LineList lines;
    try {
        lines.LoadFromFile(Path);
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
    try {
        Session.SaveTo(Out.empty() ? Session.Path() : Out);
    } catch (const EFCreateError& error) {
        throw EKvw(error.what());
    }
}

void SaveDocument(const LineList& Lines, const std::string& Path, const std::string& Out) {
    try {
        Lines.SaveToFile(Out.empty() ? Path : Out);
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
