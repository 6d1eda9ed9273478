#pragma once

#include "EntryDiff.h"

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

// A patch's conflicts, one row each: a field shows what this file has, what the patch was
// made from and what it leads to, and the value to write, which starts as this file's and
// is kept, taken from theirs or typed; any other conflict is shown in words.
class TConflictDialog : public QDialog {
    Q_OBJECT
public:
    TConflictDialog(const std::vector<TPatchConflict>& Conflicts, QWidget* Parent = nullptr);

    enum TColumn { EntryColumn, FieldColumn, MineColumn, BaseColumn, TheirsColumn, ResultColumn };

    // The value each field conflict is to hold, as file bytes, in the order given.
    std::vector<std::string> Values() const;

    QTableWidget* Table() const { return FTable; }
    QPushButton* KeepMineButton() const { return FKeepMine; }
    QPushButton* TakeTheirsButton() const { return FTakeTheirs; }
    QPushButton* ApplyButton() const { return FApply; }
    QLabel* Problem() const { return FProblem; }

    // Refuses a value Windows-1252 has no byte for, naming its row.
    void accept() override;

private:
    // Sets the chosen rows' values from Column.
    void Choose(TColumn Column);

    std::vector<int> FFieldRows;
    QTableWidget* FTable = nullptr;
    QPushButton* FKeepMine = nullptr;
    QPushButton* FTakeTheirs = nullptr;
    QPushButton* FApply = nullptr;
    QLabel* FProblem = nullptr;
};
