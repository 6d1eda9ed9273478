#pragma once

#include "EntryIndex.h"

#include <QAbstractListModel>

#include <cstddef>
#include <string>
#include <vector>

// The names of an entry list as its list box shows them: kept as the file's bytes and made
// text only for the rows the box asks for, so that a long file's list fills at once.
class TEntryNamesModel final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // The names Listing lists in Lines, in place of those it had.
    void List(const LineList& Lines, const TEntryListing& Listing);
    // No names.
    void Clear();

    int rowCount(const QModelIndex& Parent = {}) const override;
    QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;

private:
    std::string FNames;             // every name, one after another
    std::vector<std::size_t> FEnds; // where each ends in FNames
};
