// Reload's laws over generated files and the edits users make (EditedVersions.h): the
// reload is one step holding the merge of the file on disk with the edits; undone, the
// edits are back byte for byte and the file's change is missing again, so a save would ask;
// redone, the merge is back and a save writes it without a question; with no edits it is
// the file on disk, clean.
#include "WeaponDocument.h"

#include "../EditedVersions.h"
#include "../PropertyShares.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUndoStack>

#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

namespace {
using namespace edited;
using TTexts = std::vector<std::string>;

QByteArray Bytes(const TTexts& Lines) {
    QByteArray bytes;
    for (const std::string& line : Lines)
        bytes += QByteArray::fromStdString(line) + "\r\n";
    return bytes;
}

void Write(const QString& Path, const QByteArray& Bytes) {
    QFile file(Path);
    RC_ASSERT(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    RC_ASSERT(file.write(Bytes) == Bytes.size());
}

QByteArray Read(const QString& Path) {
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

} // namespace

RC_GTEST_PROP(ReloadLaws, UndoneItGivesTheEditsBackAndSavingAsksAgain, ()) {
    const TFile base = *FirstVersion();
    TLog mineLog, theirsLog;
    const bool edits = *rc::gen::element(true, true, true, false);
    const TFile mine = edits ? Edit(base, mineLog, "m", Uniform(1, 5), AllEdits()) : base;
    const TFile theirs = Edit(base, theirsLog, "t", Uniform(1, 5), AllEdits());
    const TTexts baseLines = TextsOf(base), mineLines = TextsOf(mine), theirLines = TextsOf(theirs);
    RC_PRE(theirLines != baseLines);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("weapon.dat"));
    Write(path, Bytes(baseLines));
    TWeaponDocument document;
    int asked = 0;
    document.SetDiskQuestion([&] {
        ++asked;
        return TDiskChangeAnswer::Cancel;
    });
    std::size_t conflicts = 0;
    // The dialog's answer as it starts: every conflict as the edits have it.
    document.SetMergeSettler([&](TMergeResult& Merge) {
        conflicts = Merge.ConflictCount();
        return true;
    });
    document.Load(path);
    document.ReplaceAll(mineLines);
    const int steps = document.UndoStack()->count();
    Write(path, Bytes(theirLines));

    RC_ASSERT(document.ChangedOnDisk());
    RC_ASSERT(document.Reload());
    const TTexts merged = document.Lines().Lines();
    static shares::TShares shares("ReloadLaws.UndoneItGivesTheEditsBackAndSavingAsksAgain");
    shares.Count(std::set<std::string>{
        edits ? "with edits" : "without edits", conflicts ? "conflicts" : "clean",
        merged == theirLines ? "the file's lines" : "other lines than the file's",
        document.UndoStack()->count() > steps ? "a step" : "no step"});
    RC_CLASSIFY(conflicts != 0, "conflicts");
    RC_ASSERT(!document.ChangedOnDisk());
    RC_ASSERT(document.IsClean() == (merged == theirLines));
    if (!edits)
        RC_ASSERT(merged == theirLines);
    if (document.UndoStack()->count() == steps)
        return; // the merge is the edits' lines: nothing to undo
    document.Undo();
    RC_ASSERT(document.Lines().Lines() == mineLines);
    RC_ASSERT(document.ChangedOnDisk());
    RC_ASSERT(!document.IsClean());
    RC_ASSERT(!document.Save());
    RC_ASSERT(asked == 1);
    RC_ASSERT(Read(path) == Bytes(theirLines));
    document.Redo();
    RC_ASSERT(document.Lines().Lines() == merged);
    RC_ASSERT(document.Save());
    RC_ASSERT(asked == 1);
    RC_ASSERT(document.IsClean());
}

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
