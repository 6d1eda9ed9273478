#include "kvweapon.h"

#include "Cp1252.h"

#include <QListView>
#include <QSignalBlocker>
#include <QStringListModel>

#include <exception>

#include <utility>
#include <vector>

bool TVoVodariZoForm::CommitPage(TEntryComboBox* Box, const TEntryListing& Listing,
                                 TEntryView& View, const std::function<int()>& Commit) {
    const TPageSnapshot current = View.Capture();
    const TShownEntry& Shown = View.Shown();
    // Looking is not editing: a page as the show left it writes nothing, and so does a
    // page with no selected entry.
    if (!HasPendingEdits(Box, View))
        return true;
    const int remembered = Box->currentIndex();
    int written = -1;
    try {
        written = Commit();
    } catch (const std::exception&) {
        // A refused value stays on the page with the entry it was typed for.
        const QSignalBlocker blocker(Box);
        Box->setCurrentIndex(EntryPosition(FDocument->Lines(), Listing,
                                           ResolveEntry(FDocument->Lines(), Listing, Shown.Name)));
        throw;
    }
    if (written < 0)
        return true;
    RefillEntryBox(Box, Listing, remembered);
    // The selection is restored by position; a rename can make it name another line.
    const std::string selected = ToCp1252(Box->currentText());
    if (Box->currentIndex() < 0 || ResolveEntry(FDocument->Lines(), Listing, selected) != written)
        return false;
    View.SetShown({true, selected, current});
    return true;
}

bool TVoVodariZoForm::HasPendingEdits(const TEntryComboBox* Box, const TEntryView& View) {
    return View.Shown().Valid && Box->currentIndex() >= 0 && View.Capture() != View.Shown().Values;
}

void TVoVodariZoForm::RefillEntryBox(TEntryComboBox* Box, const TEntryListing& Listing, int Index) {
    std::vector<std::string> names;
    ListEntries(FDocument->Lines(), Listing, names);
    QStringList items;
    items.reserve(static_cast<qsizetype>(names.size()));
    for (const auto& name : names)
        items << FromCp1252(name);
    const QSignalBlocker blocker(Box);
    // A string model takes a long list at once; adding items one by one does not scale.
    auto* model = qobject_cast<QStringListModel*>(Box->model());
    if (!model) {
        model = new QStringListModel(Box);
        Box->setModel(model);
        // Equal rows let a long list open without measuring every entry.
        if (auto* view = qobject_cast<QListView*>(Box->view()))
            view->setUniformItemSizes(true);
    }
    model->setStringList(items);
    Box->setCurrentIndex(Index < items.size() ? Index : -1);
}
