#pragma once

#include <QHeaderView>

class TEntryTableModel;

// The row header of an entry table, as wide as its widest text can be: a header sizes itself
// by its first and last hundred rows only, which on a long file cut a longer line number or
// another comparison's state in between.
class TRowHeader : public QHeaderView {
    Q_OBJECT
public:
    TRowHeader(const TEntryTableModel& Model, QWidget* Parent);
    QSize sizeHint() const override;

private:
    const TEntryTableModel& FModel;
};
