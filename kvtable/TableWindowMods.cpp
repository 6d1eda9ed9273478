// Merging mods made from the open file onto it, in load order.
#include "TableWindow.h"

#include "CorePaths.h"
#include "Cp1252.h"
#include "ModMerging.h"
#include "TableQuestions.h"

#include "EntrySortProxy.h"
#include "EntryTableModel.h"

#include <QFileInfo>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>

namespace {
QString Counted(std::size_t Count, const char* One, const char* Many) {
    return QString::number(Count) + QLatin1Char(' ') + QLatin1String(Count == 1 ? One : Many);
}
} // namespace

// Asks the weapon model first, then the gun aiming one, and stops at the first that has a row for
// Line; when neither has one, the tab and the current cell stay as they are.
void TTableWindow::ShowCell(int Line, std::optional<TRecordField> Field) {
    for (const TEntryList list : {TEntryList::Weapon, TEntryList::GunAiming}) {
        TEntryTableModel* model = Model(list);
        const int row = model->RowOfLine(Line);
        if (row < 0)
            continue;
        // Column 0 stays when Field is empty or no column of this model carries it.
        int column = 0;
        for (int c = 0; Field && c < model->columnCount(); ++c)
            if (model->ColumnField(c) == *Field)
                column = c;
        FTabs->setCurrentIndex(list == TEntryList::Weapon ? 0 : 1);
        // The row and column found are the model's own, while the view shows the proxy's order, so
        // the index has to be mapped before the view can use it.
        const QModelIndex shown = Proxy(list)->mapFromSource(model->index(row, column));
        View(list)->setCurrentIndex(shown);
        View(list)->scrollTo(shown);
        View(list)->setFocus();
        return;
    }
}

bool TTableWindow::MergeMods(const QStringList& Paths) {
    // A value still open in a cell editor goes into the document first, so that the clean check
    // below counts it as an unsaved change.
    if (!TakeTypedValue() || Paths.isEmpty())
        return false;
    // The mods were made from the file as saved: merged onto edits, their own copies of
    // the edited entries would put the old values back.
    if (!FDocument.File().IsClean()) {
        FQuestions->TellError(this, QStringLiteral("Save or undo your changes first: the mods are "
                                                   "merged onto the file as it was saved."));
        return false;
    }
    // The document is not touched until ReplaceAll, so an error thrown while a mod is loaded or
    // merged leaves it as it was.
    try {
        std::vector<TModSource> mods;
        for (const QString& path : Paths) {
            TModSource mod{ToCp1252(QFileInfo(path).fileName()), {}};
            mod.Lines.LoadFromFile(ToCorePath(path));
            mods.push_back(std::move(mod));
        }
        // The first merge lets the later mod win and also shows whether there are conflicts;
        // without any, no question is asked and this result is used as it is.
        TMergedMods merged = MergeModSources(FDocument.Lines(), mods, TModPrefer::Later);
        QString settled = QStringLiteral("the later mod kept");
        if (!merged.Merge.Conflicts.empty()) {
            switch (
                FQuestions->AskModSettling(this, static_cast<int>(merged.Merge.Conflicts.size()))) {
            case TModSettling::Later:
                break;
            case TModSettling::Earlier:
                // Merges again from the document's lines, still unchanged here, because the first
                // result already holds the later mods' values.
                merged = MergeModSources(FDocument.Lines(), mods, TModPrefer::Earlier);
                settled = QStringLiteral("the earlier mod kept");
                break;
            case TModSettling::Choose: {
                const auto values =
                    FQuestions->SettleModConflicts(this, ModConflictRows(merged, mods));
                // No values means the user backed out: the merge is dropped without a message.
                if (!values)
                    return false;
                SettleModFields(merged, *values);
                settled = QStringLiteral("settled as you chose");
                break;
            }
            case TModSettling::Cancel:
                return false;
            }
        }
        if (!FDocument.File().ReplaceAll(merged.Merge.Lines)) {
            FQuestions->TellError(this, QStringLiteral("The mods change nothing here."));
            return false;
        }
        // Copied before the marks are moved into the document on the next statement, after which
        // merged.Marks can no longer be relied on.
        const std::optional<TModMark> first =
            merged.Marks.empty() ? std::nullopt : std::optional(merged.Marks.front());
        FDocument.SetModMarks(std::move(merged.Marks));
        if (first)
            ShowCell(first->Line, first->Field);
        const std::size_t conflicts = merged.Merge.Conflicts.size();
        // With two mods and one conflict left to the default this reads "Merged 2 mods, 1 conflict
        // (the later mod kept, marked in their cells); not saved yet."
        statusBar()->showMessage(QStringLiteral("Merged ") + Counted(mods.size(), "mod", "mods") +
                                 (conflicts == 0 ? QStringLiteral(", no conflicts")
                                                 : QStringLiteral(", ") +
                                                       Counted(conflicts, "conflict", "conflicts") +
                                                       QStringLiteral(" (") + settled +
                                                       QStringLiteral(", marked in their cells)")) +
                                 QStringLiteral("; not saved yet."));
    } catch (const std::exception& error) {
        FQuestions->TellError(this, QStringLiteral("Nothing was merged: ") + ErrorText(error));
        return false;
    }
    return true;
}
