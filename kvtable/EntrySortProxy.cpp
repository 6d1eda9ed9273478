#include "EntrySortProxy.h"

#include "CaseFold.h"
#include "Cp1252.h"
#include "EntryTableModel.h"

#include <algorithm>

namespace {
std::string Folded(std::string Text) {
    std::transform(Text.begin(), Text.end(), Text.begin(), FoldCase1252);
    return Text;
}
} // namespace

TEntrySortProxy::TEntrySortProxy(TEntryTableModel& Model, QObject* Parent)
    : QSortFilterProxyModel(Parent), FModel(Model) {
    setSourceModel(&Model);
}

void TEntrySortProxy::SetNameFilter(const QString& Text) {
    const std::optional<std::string> bytes = TypedBytes(Text);
    // Text the file cannot hold is in no name.
    FFilterMatchesNone = !bytes;
    FFilter = bytes ? Folded(*bytes) : std::string();
    Refilter();
}

void TEntrySortProxy::SetDifferingOnly(bool DifferingOnly) {
    FDifferingOnly = DifferingOnly;
    Refilter();
}

void TEntrySortProxy::Refilter() {
    // invalidateFilter() removes and inserts the rows that change block by block, each
    // block shifting all the rows after it: quadratic in the rows when the filter scatters
    // them. Dropping the mapping and asking every row once is linear; the current cell and
    // the selection follow their entries (or go, when filtered out).
    invalidate();
}

void TEntrySortProxy::sort(int Column, Qt::SortOrder Order) {
    FModel.sort(Column, Order);
}

bool TEntrySortProxy::filterAcceptsRow(int SourceRow, const QModelIndex&) const {
    if (FFilterMatchesNone)
        return false;
    if (FDifferingOnly && FModel.State(SourceRow) == TCompareState::Same)
        return false;
    if (FFilter.empty())
        return true;
    return Folded(FModel.Name(SourceRow)).find(FFilter) != std::string::npos;
}
