#pragma once

#include "EntryDiff.h"

#include <QDialog>
#include <QString>

#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

// What the dialog is titled and says of the conflicts it shows.
struct TConflictWords {
    QString Title, Intro, TableName;
    // The columns of the two sides and of what both came from, and the buttons that take
    // a side for the chosen rows.
    QString Mine = QStringLiteral("Mine"), Base = QStringLiteral("Original"),
            Theirs = QStringLiteral("Theirs");
    QString KeepMine = QStringLiteral("Keep &Mine"), TakeTheirs = QStringLiteral("Take &Theirs");
};
// A patch that does not fit the entries it changes.
TConflictWords PatchConflictWords();
// A reload whose file on disk and unsaved changes changed the same fields.
TConflictWords ReloadConflictWords();
// Mods that set the same fields to different values: Mine is the later mod, Theirs the
// earlier one.
TConflictWords ModConflictWords();

// Conflicts between two versions of a file, one row each: a field shows what this file
// has, what both were made from and what the other leads to, and the value to write, which
// starts as this file's and is kept, taken from theirs or typed; any other conflict is
// shown in words.
class TConflictDialog : public QDialog {
    Q_OBJECT
public:
    TConflictDialog(const std::vector<TPatchConflict>& Conflicts, QWidget* Parent = nullptr,
                    const TConflictWords& Words = PatchConflictWords());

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
