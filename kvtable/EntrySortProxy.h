#pragma once

#include <QSortFilterProxyModel>

#include <string>

class TEntryTableModel;

// Shows only the entries whose names hold the filter text, letter case ignored (and, against
// another file, only those that differ if asked), in the model's order: sorting is the
// model's own.
class TEntrySortProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit TEntrySortProxy(TEntryTableModel& Model, QObject* Parent = nullptr);

    void SetNameFilter(const QString& Text);
    // Against another file: only the entries that are not the same in both.
    void SetDifferingOnly(bool DifferingOnly);
    bool DifferingOnly() const { return FDifferingOnly; }

    void sort(int Column, Qt::SortOrder Order = Qt::AscendingOrder) override;

protected:
    bool filterAcceptsRow(int SourceRow, const QModelIndex& SourceParent) const override;

private:
    void Refilter();

    TEntryTableModel& FModel;
    std::string FFilter; // upper-case bytes
    bool FFilterMatchesNone = false;
    bool FDifferingOnly = false;
};
