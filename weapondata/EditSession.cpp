#include "EditSession.h"

#include "EntryIndex.h"
#include "FieldEdit.h"

#include <stdexcept>
#include <utility>

void TEditSession::Reset() {
    FSteps.clear();
    FDone = 0;
    FCleanAt = 0;
    FWeaponShown = {};
    FGunAimShown = {};
    FWeaponPage = {};
    FGunAimPage = {};
}

TFileStamp TEditSession::Load(const std::string& Path) {
    LineList loaded;
    const TFileStamp stamp = loaded.LoadFromFile(Path);
    FLines = std::move(loaded);
    FPath = Path;
    FStamp = stamp;
    Reset();
    return stamp;
}

void TEditSession::Open(std::string_view Text, const std::string& Path) {
    FLines.SetText(Text);
    FPath = Path;
    FStamp = {};
    Reset();
}

TFileStamp TEditSession::SaveTo(const std::string& Path, const TFileStamp* Unchanged) {
    const TFileStamp written = FLines.SaveToFile(Path, Unchanged);
    if (Path == FPath)
        FStamp = written;
    MarkClean();
    return written;
}

void TEditSession::Close() {
    FLines.Clear();
    FPath.clear();
    FStamp = {};
    Reset();
}

bool TEditSession::Replace(int Line, std::string Bytes) {
    if (FLines.Get(Line) == Bytes)
        return false;
    FSteps.resize(static_cast<std::size_t>(FDone));
    // A clean point among the dropped steps can no longer be reached.
    if (FCleanAt > FDone)
        FCleanAt = -1;
    FSteps.push_back({Line, FLines.Get(Line), Bytes});
    FLines.Put(Line, std::move(Bytes));
    ++FDone;
    return true;
}

int TEditSession::Undo() {
    if (!CanUndo())
        throw std::logic_error("nothing to undo");
    const THistoryStep& step = FSteps[static_cast<std::size_t>(--FDone)];
    FLines.Put(step.Line, step.Old);
    ShowChanged(step.Line);
    return step.Line;
}

int TEditSession::Redo() {
    if (!CanRedo())
        throw std::logic_error("nothing to redo");
    const THistoryStep& step = FSteps[static_cast<std::size_t>(FDone++)];
    FLines.Put(step.Line, step.New);
    ShowChanged(step.Line);
    return step.Line;
}

namespace {
int Resolve(const LineList& Lines, TEntryList List, std::string_view Name) {
    return ResolveEntry(Lines, ListingOf(List), Name);
}
} // namespace

const TWeaponPage& TEditSession::ShowWeapon(std::string_view Name) {
    const int line = Resolve(FLines, TEntryList::Weapon, Name);
    FWeaponPage = ReadWeaponPage(line < 0 ? std::string_view() : FLines.Get(line));
    FWeaponShown = {std::string(Name), true};
    return FWeaponPage;
}

const TGunAimPage& TEditSession::ShowGunAim(std::string_view Name) {
    const int line = Resolve(FLines, TEntryList::GunAiming, Name);
    FGunAimPage = ReadGunAimPage(line < 0 ? std::string_view() : FLines.Get(line));
    FGunAimShown = {std::string(Name), true};
    return FGunAimPage;
}

int TEditSession::ShownLine(TEntryList List) const {
    const TShown& shown = List == TEntryList::Weapon ? FWeaponShown : FGunAimShown;
    return shown.Valid ? Resolve(FLines, List, shown.Name) : -1;
}

int TEditSession::CommitWeapon(const TWeaponPage& Edited) {
    const int line = ShownLine(TEntryList::Weapon);
    if (line < 0)
        return -1;
    Replace(line, CheckedCommitWeaponPage(FLines.Get(line), FWeaponPage, Edited));
    FWeaponPage = Edited;
    FollowCommit(FWeaponShown, TEntryList::Weapon, line);
    return line;
}

int TEditSession::CommitGunAim(const TGunAimPage& Edited) {
    const int line = ShownLine(TEntryList::GunAiming);
    if (line < 0)
        return -1;
    Replace(line, CheckedCommitGunAimPage(FLines.Get(line), FGunAimPage, Edited));
    FGunAimPage = Edited;
    FollowCommit(FGunAimShown, TEntryList::GunAiming, line);
    return line;
}

std::optional<std::string> TEditSession::NameReaching(TEntryList List, int Line) const {
    const TEntryListing& listing = ListingOf(List);
    const int position = EntryPosition(FLines, listing, Line);
    if (position < 0)
        return std::nullopt;
    std::vector<std::string> names;
    ListEntries(FLines, listing, names);
    return names[static_cast<std::size_t>(position)];
}

void TEditSession::FollowCommit(TShown& Shown, TEntryList List, int Line) {
    if (const auto name = NameReaching(List, Line))
        Shown.Name = *name;
    else
        Shown = {};
}

void TEditSession::ShowChanged(int Line) {
    if (const auto name = NameReaching(TEntryList::Weapon, Line))
        ShowWeapon(*name);
    else if (const auto gunName = NameReaching(TEntryList::GunAiming, Line))
        ShowGunAim(*gunName);
}
