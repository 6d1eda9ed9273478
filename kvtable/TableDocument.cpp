#include "TableDocument.h"

#include "CorePaths.h"

TTableDocument::TTableDocument(QObject* Parent) : QObject(Parent) {
    connect(&FFile, &TWeaponDocument::LinesChanged, this,
            [this](const std::vector<int>& Lines) { Changed(Lines, false); });
    connect(&FFile, &TWeaponDocument::Restructured, this, [this] { Changed({}, true); });
    connect(&FFile, &TWeaponDocument::CleanChanged, this, &TTableDocument::StateChanged);
    connect(&FFile, &TWeaponDocument::PathChanged, this, &TTableDocument::StateChanged);
}

void TTableDocument::Edit(const std::vector<TEntryEdit>& Edits) {
    FFile.Commit(EntryEditsStep(FFile.Lines(), Edits));
}

void TTableDocument::ReplaceLines(const std::vector<std::pair<int, std::string>>& NewLines,
                                  const std::vector<std::pair<int, std::string>>& Inserted) {
    FFile.Commit(ReplaceLinesStep(FFile.Lines(), NewLines, Inserted));
}

void TTableDocument::ReplaceAll(const LineList& Lines) {
    FFile.ReplaceAll(Lines.Lines());
}

void TTableDocument::Compare(const QString& Path) {
    LineList theirs;
    theirs.LoadFromFile(ToCorePath(Path));
    FTheirs = std::move(theirs);
    FTheirPath = Path;
    Recompare();
    emit Reloaded();
    emit StateChanged();
}

void TTableDocument::StopComparing() {
    FTheirs.reset();
    FTheirPath.clear();
    Recompare();
    emit Reloaded();
    emit StateChanged();
}

void TTableDocument::Recompare() {
    FComparison = FTheirs ? TComparison(FFile.Lines(), *FTheirs) : TComparison();
}

void TTableDocument::Changed(const std::vector<int>& Lines, bool Restructured) {
    const std::size_t onlyThere = FComparison.OnlyThere(TEntryList::Weapon).size() +
                                  FComparison.OnlyThere(TEntryList::GunAiming).size();
    Recompare();
    // Rows come and go when lines do, or when an entry only the other file had is now here.
    if (Restructured || onlyThere != FComparison.OnlyThere(TEntryList::Weapon).size() +
                                         FComparison.OnlyThere(TEntryList::GunAiming).size())
        emit Reloaded();
    else
        emit LinesChanged(Lines);
    emit StateChanged();
}
