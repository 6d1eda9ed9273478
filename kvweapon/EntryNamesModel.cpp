/*
 * Packs the names of a list into one string and cuts each row's text out of it by the end offsets,
 * converting from code page 1252 only when the box asks for that row.
 */
#include "EntryNamesModel.h"

#include "Cp1252.h"

#include <string_view>

void TEntryNamesModel::List(const LineList& Lines, const TEntryListing& Listing) {
    beginResetModel();
    FNames.clear();
    FEnds.clear();
    VisitListedEntries(Lines, Listing, [this](std::string_view Name, int) {
        FNames.append(Name);
        FEnds.push_back(FNames.size());
    });
    endResetModel();
}

void TEntryNamesModel::Clear() {
    beginResetModel();
    FNames.clear();
    FEnds.clear();
    endResetModel();
}

int TEntryNamesModel::rowCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : static_cast<int>(FEnds.size());
}

QVariant TEntryNamesModel::data(const QModelIndex& Index, int Role) const {
    if (!Index.isValid() || Index.row() >= rowCount() || Role != Qt::DisplayRole)
        return {};
    const auto row = static_cast<std::size_t>(Index.row());
    // Names "AB" and "CDE" give ends 2 and 5, so row 1 begins at 2 and takes 3 bytes.
    const std::size_t begin = row == 0 ? 0 : FEnds[row - 1];
    return FromCp1252(std::string_view(FNames).substr(begin, FEnds[row] - begin));
}
