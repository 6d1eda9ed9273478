#pragma once

#include <QSortFilterProxyModel>

#include <string>

class TEntryTableModel;

// Sorts by the model's own column order (numbers as numbers) and shows only the entries
// whose names hold the filter text, letter case ignored.
class TEntrySortProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit TEntrySortProxy(TEntryTableModel& Model, QObject* Parent = nullptr);

    void SetNameFilter(const QString& Text);
    // Against another file: only the entries that are not the same in both.
    void SetDifferingOnly(bool DifferingOnly);
    bool DifferingOnly() const { return FDifferingOnly; }

protected:
    bool lessThan(const QModelIndex& Left, const QModelIndex& Right) const override;
    bool filterAcceptsRow(int SourceRow, const QModelIndex& SourceParent) const override;

private:
    TEntryTableModel& FModel;
    std::string FFilter; // upper-case bytes
    bool FFilterMatchesNone = false;
    bool FDifferingOnly = false;
};
