/*
 * Turns a list of conflicts into a table the user settles, and hands the settled values back as
 * file bytes. The constructor lays out one row per conflict and notes in FFieldRows which rows
 * carry a field; the buttons and the cell editor then change only the result column. Apply goes
 * through accept, which checks that column before the dialog closes, and Values reads the same
 * column afterwards. The three word sets change titles and labels, not behaviour.
 */
#include "ConflictDialog.h"

#include "Cp1252.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <set>

namespace {
// Table items are editable by default; with that flag cleared the cell can still be selected,
// which Choose needs.
QTableWidgetItem* ReadOnlyItem(const QString& Text) {
    auto* item = new QTableWidgetItem(Text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

QString EntryText(const TEntryKey& Key) {
    QString text = FromCp1252(Key.Name);
    if (Key.List == TEntryList::GunAiming)
        text = QStringLiteral("% ") + text;
    if (Key.Nth > 1)
        text += QStringLiteral(" (its line %1)").arg(Key.Nth);
    return text;
}
} // namespace

// The & before "field" marks a shortcut letter, which works because the constructor makes the
// table the intro label's buddy.
TConflictWords PatchConflictWords() {
    return {QStringLiteral("Patch Conflicts"),
            QStringLiteral("The patch does not fit these entries. Choose what each &field is to "
                           "hold; what cannot be placed is left out."),
            QStringLiteral("Patch conflicts")};
}

TConflictWords ReloadConflictWords() {
    return {QStringLiteral("Reload Conflicts"),
            QStringLiteral("The file on disk and your unsaved changes differ here. Choose what "
                           "each &field is to hold; every other line keeps your changes. Undo "
                           "takes the whole reload back."),
            QStringLiteral("Reload conflicts")};
}

TConflictWords ModConflictWords() {
    TConflictWords words{QStringLiteral("Mod Conflicts"),
                         QStringLiteral("These mods set the same fields to different values. "
                                        "Choose what each &field is to hold; every other "
                                        "conflict keeps the later mod's lines."),
                         QStringLiteral("Mod conflicts")};
    // The result starts as the Mine value, so here an untouched row keeps the later mod's.
    words.Mine = QStringLiteral("Later mod");
    words.Base = QStringLiteral("This file");
    words.Theirs = QStringLiteral("Earlier mod");
    words.KeepMine = QStringLiteral("Prefer &Later");
    words.TakeTheirs = QStringLiteral("Prefer &Earlier");
    return words;
}

TConflictDialog::TConflictDialog(const std::vector<TPatchConflict>& Conflicts, QWidget* Parent,
                                 const TConflictWords& Words)
    : QDialog(Parent) {
    setWindowTitle(Words.Title);
    auto* intro = new QLabel(Words.Intro, this);
    intro->setWordWrap(true);

    // The six columns follow the order of TColumn, and a row's number is its conflict's index.
    // Sorting stays off, as FFieldRows holds row numbers.
    FTable = new QTableWidget(static_cast<int>(Conflicts.size()), 6, this);
    FTable->setHorizontalHeaderLabels({QStringLiteral("Entry"), QStringLiteral("Field"), Words.Mine,
                                       Words.Base, Words.Theirs, QStringLiteral("Result")});
    FTable->setAccessibleName(Words.TableName);
    FTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTable->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    // Tab leaves the table for the buttons instead of stepping through the cells.
    FTable->setTabKeyNavigation(false);
    FTable->verticalHeader()->hide();
    FTable->horizontalHeader()->setStretchLastSection(true);
    intro->setBuddy(FTable);
    for (int row = 0; row < FTable->rowCount(); ++row) {
        const TPatchConflict& conflict = Conflicts[static_cast<std::size_t>(row)];
        if (!conflict.Field) {
            FTable->setItem(row, EntryColumn, ReadOnlyItem(FromCp1252(conflict.Message)));
            // The message takes the whole row, so its other columns hold no items; Choose and the
            // Edit button find a null result there and skip it.
            FTable->setSpan(row, EntryColumn, 1, 6);
            continue;
        }
        const TFieldConflict& field = *conflict.Field;
        // Rows are added in ascending order, which gives Values the order of the conflicts: field,
        // message, field leaves 0 and 2 here, and two values.
        FFieldRows.push_back(row);
        FTable->setItem(row, EntryColumn, ReadOnlyItem(EntryText(field.Entry)));
        FTable->setItem(row, FieldColumn,
                        ReadOnlyItem(QString::fromStdString(FieldRefName(field.Ref))));
        FTable->setItem(row, MineColumn, ReadOnlyItem(FromCp1252(field.Mine)));
        FTable->setItem(row, BaseColumn, ReadOnlyItem(FromCp1252(field.Base)));
        FTable->setItem(row, TheirsColumn, ReadOnlyItem(FromCp1252(field.Theirs)));
        FTable->setItem(row, ResultColumn, new QTableWidgetItem(FromCp1252(field.Mine)));
    }
    FTable->resizeColumnsToContents();
    // The first field starts as the current row, so the buttons have a row to act on at once.
    if (!FFieldRows.empty())
        FTable->setCurrentCell(FFieldRows.front(), ResultColumn);

    FKeepMine = new QPushButton(Words.KeepMine, this);
    FTakeTheirs = new QPushButton(Words.TakeTheirs, this);
    connect(FKeepMine, &QPushButton::clicked, this, [this] { Choose(MineColumn); });
    connect(FTakeTheirs, &QPushButton::clicked, this, [this] { Choose(TheirsColumn); });
    auto* edit = new QPushButton(QStringLiteral("&Edit"), this);
    connect(edit, &QPushButton::clicked, this, [this] {
        const int row = FTable->currentRow();
        if (QTableWidgetItem* item = row >= 0 ? FTable->item(row, ResultColumn) : nullptr) {
            FTable->setCurrentItem(item);
            FTable->editItem(item);
        }
    });
    for (QPushButton* button : {FKeepMine, FTakeTheirs, edit}) {
        // Buttons in a dialog are auto-default, so Enter on a focused one would press it; switched
        // off, Enter is left to Apply.
        button->setAutoDefault(false);
        // With only messages to show there is nothing to choose, but Apply stays enabled and
        // Values is then empty.
        button->setEnabled(!FFieldRows.empty());
    }

    FProblem = new QLabel(this);
    FProblem->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    FApply = buttons->addButton(QStringLiteral("&Apply"), QDialogButtonBox::AcceptRole);
    FApply->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &TConflictDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TConflictDialog::reject);

    auto* choices = new QHBoxLayout;
    choices->addWidget(FKeepMine);
    choices->addWidget(FTakeTheirs);
    choices->addWidget(edit);
    choices->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(FTable);
    layout->addLayout(choices);
    layout->addWidget(FProblem);
    layout->addWidget(buttons);
    resize(720, 360);
}

void TConflictDialog::Choose(TColumn Column) {
    std::set<int> rows;
    // The selection lists cells, so a selected row comes up once per column; the set reduces it to
    // one.
    for (const QModelIndex& index : FTable->selectionModel()->selectedIndexes())
        rows.insert(index.row());
    // A cell can be current without being selected; its row is then the one meant.
    if (rows.empty() && FTable->currentRow() >= 0)
        rows.insert(FTable->currentRow());
    for (const int row : rows)
        if (QTableWidgetItem* result = FTable->item(row, ResultColumn))
            result->setText(FTable->item(row, Column)->text());
}

std::vector<std::string> TConflictDialog::Values() const {
    std::vector<std::string> values;
    // Once accept has let the dialog close, each of these texts converts; before that, one that
    // does not gives an empty value.
    for (const int row : FFieldRows)
        values.push_back(TypedBytes(FTable->item(row, ResultColumn)->text()).value_or(""));
    return values;
}

void TConflictDialog::accept() {
    for (const int row : FFieldRows) {
        std::string problem;
        if (!TypedBytes(FTable->item(row, ResultColumn)->text(), &problem)) {
            // Stops at the first value that does not convert and makes its cell current; the
            // dialog stays open with the other values as they were.
            FTable->setCurrentCell(row, ResultColumn);
            FProblem->setText(FTable->item(row, EntryColumn)->text() + QLatin1Char(' ') +
                              FTable->item(row, FieldColumn)->text() + QStringLiteral(": ") +
                              QString::fromStdString(problem));
            return;
        }
    }
    QDialog::accept();
}
