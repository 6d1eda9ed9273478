#include "kvweapon.h"

#include "CorePaths.h"
#include "Errors.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QStatusBar>

namespace {
// Whether the file is no longer what Stamp saw. One that cannot be read now (a folder in
// its place, no permission) is left to the save, whose error says what is wrong.
bool Changed(const QString& Path, const TFileStamp& Stamp) {
    try {
        return ChangedOnDisk(ToCorePath(Path), Stamp);
    } catch (const EFOpenError&) {
        return false;
    }
}
} // namespace

bool TVoVodariZoForm::IsLoadedFile(const QString& Path) const {
    if (FCurrentFileName.isEmpty())
        return false;
    const QFileInfo loaded(FCurrentFileName), other(Path);
    return loaded.absoluteFilePath() == other.absoluteFilePath() ||
           (loaded.exists() && loaded.canonicalFilePath() == other.canonicalFilePath());
}

void TVoVodariZoForm::WatchLoadedFile(const TFileStamp& Stamp) {
    FLoadedStamp = Stamp;
    if (!FDiskWatcher) {
        FDiskWatcher = new QFileSystemWatcher(this);
        connect(FDiskWatcher, &QFileSystemWatcher::fileChanged, this,
                [this] { RunHandler([this] { LoadedFileChanged(); }); });
    }
    if (!FDiskWatcher->files().isEmpty())
        FDiskWatcher->removePaths(FDiskWatcher->files());
    FDiskWatcher->addPath(FCurrentFileName);
}

void TVoVodariZoForm::LoadedFileChanged() {
    // A program that saves by replacing the file ends the watch on the old one.
    if (FDiskWatcher->files().isEmpty() && QFileInfo::exists(FCurrentFileName))
        FDiskWatcher->addPath(FCurrentFileName);
    if (!FCurrentFileName.isEmpty() && Changed(FCurrentFileName, FLoadedStamp))
        StatusBar->showMessage(QString::fromLatin1(kDiskChangedText));
}

bool TVoVodariZoForm::SettleDiskChange(const QString& Path) {
    if (!IsLoadedFile(Path) || !Changed(FCurrentFileName, FLoadedStamp))
        return true;
    switch (FQuestions->AskDiskChanged(this)) {
    case TDiskChangeAnswer::Overwrite:
        return true;
    case TDiskChangeAnswer::Reload:
        // As the user chose: the file as it is now, the edits made here dropped.
        LoadFile(FCurrentFileName);
        return false;
    case TDiskChangeAnswer::Cancel:
        break;
    }
    return false;
}
