/*
 * Runs the main window: two tables over one document, one for each entry list, with a name filter
 * above them and menus that act on the document. Each table is a chain of model, sort proxy and
 * view, so a cell the user points at is mapped back through the proxy before its line is looked
 * up. Commands first commit what is typed in an open cell, then build a step against the current
 * lines and commit it; the document's signals bring the views, title and actions up to date.
 * Errors thrown on the way end in a message box and a false result.
 */
#include "TableWindow.h"

#include "BusyIndication.h"
#include "CellEditor.h"
#include "CopyBlock.h"
#include "Cp1252.h"
#include "EntryIndex.h"
#include "EntrySortProxy.h"
#include "EntryTableAccessible.h"
#include "EntryTableModel.h"
#include "PasteBlock.h"
#include "PasteText.h"
#include "RowHeader.h"
#include "ScreenFit.h"
#include "TakeTheirs.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace {
// The order here is the order of the tabs; At, CurrentList and the View menu's tab numbers rely on
// it, so a change has to be made in all of them.
constexpr std::array<TEntryList, 2> kLists{TEntryList::Weapon, TEntryList::GunAiming};

// Redo's keys, which an open cell editor leaves to the window too.
QList<QKeySequence> RedoKeys() {
    // One list serves both the Redo action and the cell editors; keys missing from the editors'
    // copy might be swallowed while a cell is open.
    return {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)};
}

// The slot of a list in the arrays of models, proxies, views, cell editors and kept cells.
std::size_t At(TEntryList List) {
    return List == TEntryList::Weapon ? 0 : 1;
}

// Widens columns to their captions but never below the default: a caption needing 140 against a
// default of 100 gets 140, one needing 60 gets 100.
void FitCaptions(QTableView& View) {
    QHeaderView& header = *View.horizontalHeader();
    for (int column = 0; column < header.count(); ++column)
        header.resizeSection(column,
                             std::max(header.sectionSizeHint(column), header.defaultSectionSize()));
}
} // namespace

TTableWindow::TTableWindow(std::unique_ptr<TTableQuestions> Questions, QWidget* Parent)
    : QMainWindow(Parent), FQuestions(std::move(Questions)) {
    // Without questions from the caller the window asks through real dialogs. The lambda looks at
    // the document each time it is called, so the dialogs follow whichever file is open by then.
    if (!FQuestions)
        FQuestions = std::make_unique<TQtTableQuestions>(
            [this] { return FDocument.File().HasFile() ? FDocument.File().Path() : QString(); });
    setObjectName(QStringLiteral("TableWindow"));
    setAcceptDrops(true);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* filterRow = new QHBoxLayout;
    // Alt+N: Alt+F opens the File menu.
    auto* filterLabel = new QLabel(QStringLiteral("Filter &names:"), central);
    FFilter = new QLineEdit(central);
    FFilter->setObjectName(QStringLiteral("FilterBox"));
    FFilter->setAccessibleName(QStringLiteral("Filter names"));
    FFilter->setClearButtonEnabled(true);
    // Qt's clear button shows only its icon: a screen reader reads what it does.
    for (auto* clear : FFilter->findChildren<QToolButton*>()) {
        clear->setAccessibleName(QStringLiteral("Clear the filter"));
        clear->setToolTip(QStringLiteral("Clear the filter"));
    }
    filterLabel->setBuddy(FFilter);
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(FFilter);
    layout->addLayout(filterRow);

    FTabs = new QTabWidget(central);
    FTabs->setObjectName(QStringLiteral("ListTabs"));
    FTabs->setAccessibleName(QStringLiteral("Entry lists"));
    for (const TEntryList list : kLists) {
        // The model reads the document, the proxy sorts and filters the model, and the view shows
        // the proxy. Indexes from the view are therefore proxy indexes and must not be handed to
        // the model unmapped.
        auto* model = new TEntryTableModel(FDocument, list, this);
        auto* proxy = new TEntrySortProxy(*model, this);
        auto* view = new QTableView(FTabs);
        view->setVerticalHeader(new TRowHeader(*model, view));
        MarkEntryTableForAccessibility(*view);
        const bool weapons = list == TEntryList::Weapon;
        view->setObjectName(weapons ? QStringLiteral("WeaponTable")
                                    : QStringLiteral("GunAimingTable"));
        view->setAccessibleName(weapons ? QStringLiteral("Weapons") : QStringLiteral("Gun aiming"));
        view->setModel(proxy);
        // File order until the user picks a column.
        view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        // Turning sorting on sorts at once by the column the indicator names, so the indicator has
        // to be cleared before this line for the file order to stay.
        view->setSortingEnabled(true);
        // Lets clicks on a caption come round to no sorting at all, which is the file order again.
        view->horizontalHeader()->setSortIndicatorClearable(true);
        view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
        // Tab leaves the table for the next control instead of walking through the cells.
        view->setTabKeyNavigation(false);
        // Undo and redo reach the window from an open editor too.
        auto* cells =
            new TCellEditor(QKeySequence::keyBindings(QKeySequence::Undo) + RedoKeys(), view);
        view->setItemDelegate(cells);
        // Typing alone changes no line, so the document sends no signal for it; this keeps the
        // title's modified mark and Undo in step with the open editor.
        connect(cells, &TCellEditor::Edited, this, &TTableWindow::UpdateState);
        FTabs->addTab(view, weapons ? QStringLiteral("&Weapons") : QStringLiteral("&Gun Aiming"));
        connect(model, &TEntryTableModel::Refused, this, [this, view](const QString& Message) {
            FQuestions->TellError(this, Message);
            // The message took the focus from the cell's editor, which has closed meanwhile:
            // the refused cell takes it back, not the first control of the window.
            QTimer::singleShot(0, view, [view] { view->setFocus(); });
        });
        // Every caption whole: the header's default width cuts the long ones.
        connect(proxy, &QAbstractItemModel::modelReset, view, [view] { FitCaptions(*view); });
        // Rows made anew (a comparison started or ended, lines inserted or removed) keep the
        // current cell on its entry and column rather than sending it to the first cell.
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this,
                [this, list] { RememberCurrentCell(list); });
        connect(model, &QAbstractItemModel::modelReset, this,
                [this, list] { RestoreCurrentCell(list); });
        FitCaptions(*view);
        FModels[At(list)] = model;
        FProxies[At(list)] = proxy;
        FViews[At(list)] = view;
        FCellEditors[At(list)] = cells;
    }
    layout->addWidget(FTabs);
    setCentralWidget(central);
    // The filter goes to both lists, so changing tabs keeps it.
    connect(FFilter, &QLineEdit::textChanged, this, [this](const QString& Text) {
        for (auto* proxy : FProxies)
            proxy->SetNameFilter(Text);
    });

    CreateMenus();
    // FFiles works on this window's document and questions through plain pointers; both are
    // members here.
    FFiles.SetDocument(&FDocument.File());
    FFiles.SetQuestions(FQuestions.get());
    FFiles.SetDialogs(FQuestions.get());
    // The indication lasts as long as Work runs and goes away on an exception too, as its
    // destructor ends it.
    FFiles.SetBusy([this](const QString& Doing, const std::function<void()>& Work) {
        const TBusyIndication busy(*this, Doing);
        Work();
    });
    FFiles.SetStatus([this](const QString& Text) { statusBar()->showMessage(Text); });
    // What a cell's open editor holds is the user's work as much as the document's changes.
    FFiles.SetPendingEdits([this] { return TypedInCell(); },
                           [this](TFileCommand) { CommitCellEditors(); });
    connect(&FDocument, &TTableDocument::StateChanged, this, &TTableWindow::UpdateState);
    // FLoading spans the time from Loading to RowsReset. RememberCurrentCell reads it to tell
    // another file from new rows of the same one, so RowsReset must clear it again.
    connect(&FDocument, &TTableDocument::Loading, this, [this] { FLoading = true; });
    connect(&FDocument, &TTableDocument::RowsReset, this, [this] { FLoading = false; });
    // Sets the title and greys the actions for a window without a file. It uses the actions made
    // by CreateMenus and the cell editors made in the loop, so it cannot run earlier.
    UpdateState();
    resize(900, 600);
}

// Members are destroyed before QMainWindow deletes its child objects, so leaving the views and
// models to Qt would let them outlive FDocument. They are deleted by hand: views first, then the
// proxies they show, then the models under those.
TTableWindow::~TTableWindow() {
    // The views and models refer to the document: they go before it does.
    for (TCellEditor* cells : FCellEditors)
        cells->disconnect(this);
    delete FTabs;
    for (auto* proxy : FProxies)
        delete proxy;
    for (auto* model : FModels)
        delete model;
}

// Makes the actions and ties them to their commands. Actions that depend on a file, the history or
// a comparison are kept in members, because UpdateState switches them on and off; the others stay
// enabled.
void TTableWindow::CreateMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* open = file->addAction(QStringLiteral("&Open..."));
    open->setShortcut(QKeySequence::Open);
    // The file commands may throw, and RunFileCommand turns that into a message; an exception must
    // not leave a slot and pass through Qt's event loop.
    connect(open, &QAction::triggered, this,
            [this] { RunFileCommand([this] { return FFiles.Open(); }); });
    FSaveAction = file->addAction(QStringLiteral("&Save"));
    FSaveAction->setShortcut(QKeySequence::Save);
    connect(FSaveAction, &QAction::triggered, this, &TTableWindow::Save);
    FSaveAsAction = file->addAction(QStringLiteral("Save &As..."));
    FSaveAsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    connect(FSaveAsAction, &QAction::triggered, this, &TTableWindow::SaveAs);
    QAction* reload = file->addAction(QStringLiteral("&Reload"));
    reload->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    reload->setStatusTip(QStringLiteral("Merges the file as it is on disk with your unsaved "
                                        "changes; Undo takes it back"));
    connect(reload, &QAction::triggered, this,
            [this] { RunFileCommand([this] { return FFiles.Reload(); }); });
    file->addSeparator();
    QAction* mergeMods = file->addAction(QStringLiteral("&Merge Mods..."));
    mergeMods->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    mergeMods->setStatusTip(QStringLiteral("Merges mods made from this file onto it, in load "
                                           "order; nothing is written until you save"));
    // Asks for the mods only once the typed value is committed; an empty list means the user
    // cancelled.
    connect(mergeMods, &QAction::triggered, this, [this] {
        // A refused typed value is told before the user picks mods that would not be merged.
        if (!TakeTypedValue())
            return;
        const QStringList paths = FQuestions->AskModPaths(this);
        if (!paths.isEmpty())
            MergeMods(paths);
    });
    file->addSeparator();
    QAction* exit = file->addAction(QStringLiteral("E&xit"));
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    FUndoAction = edit->addAction(QStringLiteral("&Undo"));
    FUndoAction->setShortcut(QKeySequence::Undo);
    connect(FUndoAction, &QAction::triggered, this, [this] {
        // Undo gives no result of its own, so true merely fits the signature RunFileCommand takes.
        RunFileCommand([this] {
            FFiles.Undo();
            return true;
        });
    });
    FRedoAction = edit->addAction(QStringLiteral("&Redo"));
    FRedoAction->setShortcuts(RedoKeys());
    connect(FRedoAction, &QAction::triggered, this, [this] {
        RunFileCommand([this] {
            FFiles.Redo();
            return true;
        });
    });
    edit->addSeparator();
    QAction* copy = edit->addAction(QStringLiteral("&Copy"));
    copy->setShortcut(QKeySequence::Copy);
    connect(copy, &QAction::triggered, this, &TTableWindow::CopySelection);
    FPasteAction = edit->addAction(QStringLiteral("&Paste"));
    FPasteAction->setShortcut(QKeySequence::Paste);
    connect(FPasteAction, &QAction::triggered, this, &TTableWindow::Paste);
    QAction* find = edit->addAction(QStringLiteral("&Filter Names"));
    find->setShortcut(QKeySequence::Find);
    connect(find, &QAction::triggered, this, [this] {
        // Selecting the old filter lets the next key typed replace it.
        FFilter->setFocus();
        FFilter->selectAll();
    });

    QMenu* compare = menuBar()->addMenu(QStringLiteral("&Compare"));
    FCompareAction = compare->addAction(QStringLiteral("Compare &With..."));
    FCompareAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    connect(FCompareAction, &QAction::triggered, this, [this] {
        const QString path = FQuestions->AskComparePath(this);
        if (!path.isEmpty())
            CompareWith(path);
    });
    FStopCompareAction = compare->addAction(QStringLiteral("&Stop Comparing"));
    FStopCompareAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    // Connected straight to the document; the title and the compare actions follow through its
    // signals.
    connect(FStopCompareAction, &QAction::triggered, &FDocument, &TTableDocument::StopComparing);
    FDifferingOnlyAction = compare->addAction(QStringLiteral("&Differing Entries Only"));
    FDifferingOnlyAction->setCheckable(true);
    FDifferingOnlyAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    // Set on both proxies, so the tab that is not shown is filtered too.
    connect(FDifferingOnlyAction, &QAction::toggled, this, [this](bool On) {
        for (auto* proxy : FProxies)
            proxy->SetDifferingOnly(On);
    });
    compare->addSeparator();
    FTakeCellAction = compare->addAction(QStringLiteral("Take Theirs for &Cell"));
    FTakeCellAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    connect(FTakeCellAction, &QAction::triggered, this, &TTableWindow::TakeTheirCell);
    FTakeEntryAction = compare->addAction(QStringLiteral("Take Their &Entry"));
    FTakeEntryAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(FTakeEntryAction, &QAction::triggered, this, &TTableWindow::TakeTheirEntry);
    FTakeAllAction = compare->addAction(QStringLiteral("Take &All Theirs"));
    FTakeAllAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
    connect(FTakeAllAction, &QAction::triggered, this, &TTableWindow::TakeAllTheirs);
    compare->addSeparator();
    FApplyPatchAction = compare->addAction(QStringLiteral("Apply &Patch..."));
    FApplyPatchAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    connect(FApplyPatchAction, &QAction::triggered, this, [this] {
        const QString path = FQuestions->AskPatchPath(this);
        if (!path.isEmpty())
            ApplyPatch(path);
    });

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    QAction* fileOrder = view->addAction(QStringLiteral("File &Order"));
    fileOrder->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    // Column -1 stands for no sorting: the proxy goes back to the order of its source rows.
    connect(fileOrder, &QAction::triggered, this,
            [this] { CurrentView()->sortByColumn(-1, Qt::AscendingOrder); });
    // Headers take no focus: the keyboard sorts by the current cell's column.
    QAction* ascending = view->addAction(QStringLiteral("Sort &Ascending"));
    ascending->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up));
    connect(ascending, &QAction::triggered, this,
            [this] { SortByCurrentColumn(Qt::AscendingOrder); });
    QAction* descending = view->addAction(QStringLiteral("Sort &Descending"));
    descending->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down));
    connect(descending, &QAction::triggered, this,
            [this] { SortByCurrentColumn(Qt::DescendingOrder); });
    view->addSeparator();
    QAction* weapons = view->addAction(QStringLiteral("&Weapons"));
    weapons->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_1));
    connect(weapons, &QAction::triggered, this, [this] { FTabs->setCurrentIndex(0); });
    QAction* gunAiming = view->addAction(QStringLiteral("&Gun Aiming"));
    gunAiming->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_2));
    connect(gunAiming, &QAction::triggered, this, [this] { FTabs->setCurrentIndex(1); });
}

// Derives the title and the state of the actions from the document and the cell editors, keeping
// nothing of its own. It can therefore be called at any time, and is called for each StateChanged
// and each edit in a cell.
void TTableWindow::UpdateState() {
    const TWeaponDocument& file = FDocument.File();
    const QString name =
        file.HasFile() ? QFileInfo(file.Path()).fileName() : QStringLiteral("(no file)");
    // Qt shows the [*] as its modified mark when setWindowModified is true and hides it otherwise;
    // without this placeholder the mark would have nowhere to go.
    QString title = name + QStringLiteral("[*]");
    if (FDocument.IsComparing())
        title += QStringLiteral(" compared with ") + QFileInfo(FDocument.TheirPath()).fileName();
    setWindowTitle(title + QStringLiteral(" - ") + QString::fromLatin1(kTableTitle));
    // A value typed into a cell is unsaved work, and a step Undo can take back, before Enter
    // commits it.
    const bool typed = TypedInCell();
    setWindowModified(!file.IsClean() || typed);
    FSaveAction->setEnabled(file.HasFile());
    FSaveAsAction->setEnabled(file.HasFile());
    // Undo is enabled by typed text alone, even with an empty history.
    FUndoAction->setEnabled(file.CanUndo() || typed);
    FRedoAction->setEnabled(file.CanRedo());
    FPasteAction->setEnabled(file.HasFile());
    FCompareAction->setEnabled(file.HasFile());
    FApplyPatchAction->setEnabled(file.HasFile());
    // These need the other version's lines or the comparison, which exist only while comparing.
    for (QAction* action : {FStopCompareAction, FDifferingOnlyAction, FTakeCellAction,
                            FTakeEntryAction, FTakeAllAction})
        action->setEnabled(FDocument.IsComparing());
}

// Runs Command and shows what it throws as a message. False can mean a failure already told or a
// plain no from Command, so callers stop on it without telling the user again.
bool TTableWindow::RunFileCommand(const std::function<bool()>& Command) {
    try {
        return Command();
    } catch (const std::exception& error) {
        FQuestions->TellError(this, ErrorText(error));
        return false;
    }
}

// Commits the text of an open cell editor before a command reads the lines. Call it before taking
// indexes, rows or lines, as the commit may change the lines and the order of the rows.
bool TTableWindow::TakeTypedValue() {
    return RunFileCommand([this] {
        FFiles.CommitPending(TFileCommand::Other);
        return true;
    });
}

bool TTableWindow::RunCommand(const std::function<bool()>& Command) {
    // The command is not run when the typed value could not be taken.
    return TakeTypedValue() && RunFileCommand(Command);
}

// Notes the current cell by its entry's name and its column, since row and line numbers may mean
// something else after the reset. RestoreCurrentCell uses the note.
void TTableWindow::RememberCurrentCell(TEntryList List) {
    TCurrentCell& kept = FKeptCells[At(List)];
    // Cleared first, so that an early return leaves no cell from an earlier reset behind.
    kept = {};
    const QModelIndex cell = Proxy(List)->mapToSource(View(List)->currentIndex());
    // Another file has other entries.
    if (FLoading || !cell.isValid() || Model(List)->IsTheirRow(cell.row()))
        return;
    kept = {ListedName(FDocument.Lines(), ListingOf(List), Model(List)->LineOfRow(cell.row())),
            cell.column()};
}

void TTableWindow::RestoreCurrentCell(TEntryList List) {
    // Taken out as it is read, so each note serves one reset; a negative column means nothing was
    // kept.
    const TCurrentCell kept = std::exchange(FKeptCells[At(List)], {});
    if (kept.Column < 0)
        return;
    // Goes back from name to line to row to shown cell. A step that fails, because the entry was
    // removed, has no row or is filtered out, leaves the current cell as the reset made it.
    const int line = ResolveEntry(FDocument.Lines(), ListingOf(List), kept.Entry);
    const int row = line < 0 ? -1 : Model(List)->RowOfLine(line);
    if (row < 0)
        return;
    const QModelIndex shown = Proxy(List)->mapFromSource(Model(List)->index(row, kept.Column));
    // Selects the cell as well as making it current, and drops any other selection.
    if (shown.isValid())
        View(List)->selectionModel()->setCurrentIndex(shown, QItemSelectionModel::ClearAndSelect);
}

// True when an editor in either table holds text that differs from its cell; an editor merely open
// does not count as unsaved work.
bool TTableWindow::TypedInCell() const {
    return std::any_of(FCellEditors.begin(), FCellEditors.end(),
                       [](const TCellEditor* Cells) { return Cells->HoldsChange(); });
}

// Writes the changed text of open editors into the document and closes them. A value the model
// refuses is told through its Refused signal; the editor is closed all the same.
void TTableWindow::CommitCellEditors() {
    for (const TEntryList list : kLists) {
        TCellEditor* cells = FCellEditors[At(list)];
        // An index of the proxy, valid only while an editor is open; it has to be mapped before
        // the model can take it.
        const QModelIndex cell = cells->Cell();
        if (!cell.isValid())
            continue;
        // Closed even when it holds what the cell does: a command may change the cell,
        // which the editor would then write back as it was.
        if (cells->HoldsChange())
            Model(list)->SetCell(Proxy(list)->mapToSource(cell), cells->Text());
        cells->Close();
    }
}

bool TTableWindow::OpenFile(const QString& Path) {
    return RunFileCommand([&] { return FFiles.OpenFile(Path); });
}

bool TTableWindow::Save() {
    return RunFileCommand([this] {
        // A save that found nothing to write only gets a line in the status bar; whether it counts
        // as done is for Done to say.
        const TSaved saved = FFiles.Save();
        if (saved.Outcome == TSaveOutcome::Unchanged)
            statusBar()->showMessage(QStringLiteral("No changes to save"));
        return saved.Done();
    });
}

bool TTableWindow::SaveAs() {
    return RunFileCommand([this] { return FFiles.SaveAs().Done(); });
}

QTableView* TTableWindow::View(TEntryList List) const {
    return FViews[At(List)];
}

TEntryTableModel* TTableWindow::Model(TEntryList List) const {
    return FModels[At(List)];
}

TEntrySortProxy* TTableWindow::Proxy(TEntryList List) const {
    return FProxies[At(List)];
}

TEntryList TTableWindow::CurrentList() const {
    // Any tab index but 1, including the -1 of no tab, counts as the weapon list.
    return FTabs->currentIndex() == 1 ? TEntryList::GunAiming : TEntryList::Weapon;
}

QTableView* TTableWindow::CurrentView() const {
    return View(CurrentList());
}

bool TTableWindow::Paste() {
    // The typed value is committed before the clipboard is read and the start cell looked up;
    // PasteText itself does not look at open editors.
    return TakeTypedValue() && PasteText(QApplication::clipboard()->text());
}

// Pastes a block with its top left corner on the current cell, as one step or not at all.
// BuildPaste checks and builds the whole step before anything is committed, so a refused value
// leaves all lines as they were, and sorting cannot move rows halfway through.
bool TTableWindow::PasteText(const QString& Block) {
    const TEntryList list = CurrentList();
    QTableView* view = View(list);
    TEntrySortProxy* proxy = Proxy(list);
    TEntryTableModel* model = Model(list);
    const QModelIndex start = view->currentIndex();
    const std::vector<std::vector<std::string>> rows = ParsePasteBlock(Block.toStdString());
    if (!start.isValid() || rows.empty())
        return false;
    // Cells are addressed as the view shows them; the edits go to the entries behind them.
    const auto source = [&](int Row, int Column) {
        // With the current cell at row 3, column 2, the block's cell (1, 0) is the one shown at
        // row 4, column 2, whichever entry the sorting has put there.
        return proxy->mapToSource(proxy->index(start.row() + Row, start.column() + Column));
    };
    const TPasteResult paste =
        BuildPaste(FDocument.Lines(), rows, [&](int Row, int Column) -> std::optional<TTableCell> {
            // nullopt tells BuildPaste that the block reaches past the last shown row or column.
            if (start.row() + Row >= proxy->rowCount() ||
                start.column() + Column >= proxy->columnCount())
                return std::nullopt;
            const QModelIndex cell = source(Row, Column);
            return TTableCell{model->LineOfRow(cell.row()), list,
                              model->ColumnField(cell.column())};
        });
    if (paste.Refused()) {
        QString message = QStringLiteral("Nothing was pasted: ");
        // A negative row means the problem belongs to no single cell, so the message names none.
        if (paste.Row >= 0) {
            const QModelIndex cell = source(paste.Row, paste.Column);
            message += model->CellName(cell.row(), cell.column()) + QStringLiteral(": ");
        }
        FQuestions->TellError(this, message + QString::fromStdString(paste.Problem));
        return false;
    }
    FDocument.Commit(paste.Step);
    return true;
}

void TTableWindow::SortByCurrentColumn(Qt::SortOrder Order) {
    QTableView* view = CurrentView();
    const QModelIndex current = view->currentIndex();
    // With no current cell the first column is used.
    view->sortByColumn(current.isValid() ? current.column() : 0, Order);
}

// Copies the selection as a block of text, or the current cell when nothing is selected. The
// result is false only when there is neither.
bool TTableWindow::CopySelection() {
    QTableView* view = CurrentView();
    QItemSelection selection = view->selectionModel()->selection();
    if (selection.isEmpty() && view->currentIndex().isValid())
        selection.select(view->currentIndex(), view->currentIndex());
    if (selection.isEmpty())
        return false;
    // The block that holds every selected cell; cells within it left unselected copy empty.
    int top = selection.front().top(), bottom = selection.front().bottom();
    int left = selection.front().left(), right = selection.front().right();
    for (const QItemSelectionRange& range : selection) {
        top = std::min(top, range.top());
        bottom = std::max(bottom, range.bottom());
        left = std::min(left, range.left());
        right = std::max(right, range.right());
    }
    // A whole long table is a while in the copying.
    const TBusyIndication busy(*this, QStringLiteral("Copying"));
    // Both ends are included, hence the + 1; every cell starts as an empty string, which is what
    // the unselected ones keep.
    std::vector<std::vector<std::string>> rows(
        static_cast<std::size_t>(bottom - top + 1),
        std::vector<std::string>(static_cast<std::size_t>(right - left + 1)));
    // The ranges belong to the proxy, so rows are copied in the order shown. The edit role gives
    // the text an editor would start with.
    for (const QItemSelectionRange& range : selection)
        for (int row = range.top(); row <= range.bottom(); ++row)
            for (int column = range.left(); column <= range.right(); ++column)
                rows[static_cast<std::size_t>(row - top)][static_cast<std::size_t>(column - left)] =
                    range.model()->index(row, column).data(Qt::EditRole).toString().toStdString();
    QApplication::clipboard()->setText(QString::fromStdString(CopyBlockText(rows)));
    return true;
}

// The current cell of the shown tab as an index of the model, or an invalid index when there is
// none.
QModelIndex TTableWindow::CurrentSourceCell() const {
    const QModelIndex shown = CurrentView()->currentIndex();
    if (!shown.isValid())
        return {};
    return Proxy(CurrentList())->mapToSource(shown);
}

TDiffProgress TTableWindow::ProgressTo(TProgressIndication& Shown) const {
    // A hook, when set, takes the place of the indication and decides by its result whether the
    // work goes on.
    if (FProgressHook)
        return FProgressHook;
    // Holds a reference to Shown, so the function returned must not be used after the indication
    // is gone.
    return [&Shown](std::size_t Done, std::size_t Total) { return Shown.Report(Done, Total); };
}

// Starts a comparison with the file at Path. False means it failed or was cancelled; in both cases
// the comparison there was before stays.
bool TTableWindow::CompareWith(const QString& Path) {
    if (!TakeTypedValue())
        return false;
    const QString doing = QStringLiteral("Comparing with ") + ShownPath(Path);
    bool compared = false;
    try {
        // Both indications live inside the try block, so they are gone before the handler opens
        // its message box.
        const TBusyIndication busy(*this, doing);
        TProgressIndication progress(*this, doing);
        compared = FDocument.Compare(Path, ProgressTo(progress));
    } catch (const std::exception& error) {
        FQuestions->TellError(this, ErrorText(error));
        return false;
    }
    // Reached without an exception, so false here can only mean that the progress function stopped
    // the work.
    if (!compared)
        statusBar()->showMessage(QStringLiteral("Compare With cancelled; nothing changed."));
    return compared;
}

bool TTableWindow::TakeTheirCell() {
    if (!TakeTypedValue())
        return false;
    // Read after the typed value is committed, as that may reorder the rows and move the current
    // cell.
    const QModelIndex cell = CurrentSourceCell();
    if (!FDocument.IsComparing() || !cell.isValid())
        return false;
    TEntryTableModel* model = Model(CurrentList());
    const TTaken taken =
        TheirCellStep(FDocument.Lines(), FDocument.Comparison(), CurrentList(),
                      model->LineOfRow(cell.row()), model->ColumnField(cell.column()));
    // Nothing to take is told together with the cell's name, and no step is committed.
    if (!taken.Taken()) {
        FQuestions->TellError(this, model->CellName(cell.row(), cell.column()) +
                                        QStringLiteral(": ") + QString::fromStdString(taken.Told));
        return false;
    }
    FDocument.Commit(taken.Step);
    return true;
}

bool TTableWindow::TakeTheirEntry() {
    if (!TakeTypedValue())
        return false;
    const QModelIndex cell = CurrentSourceCell();
    if (!FDocument.IsComparing() || !cell.isValid())
        return false;
    TEntryTableModel* model = Model(CurrentList());
    const int row = cell.row();
    // The name is read before the commit: afterwards the rows may have been made anew and this row
    // number may belong to another entry.
    const QString name = model->EntryName(row);
    // Both line numbers are passed, ours and theirs, since the entry may be in only one of the two
    // versions.
    const TTaken taken =
        TheirEntryStep(FDocument.Lines(), FDocument.Theirs(), FDocument.Comparison(), CurrentList(),
                       model->LineOfRow(row), model->TheirLineOfRow(row));
    const QString told = name + QStringLiteral(": ") + QString::fromStdString(taken.Told);
    if (!taken.Taken()) {
        FQuestions->TellError(this, told);
        return false;
    }
    FDocument.Commit(taken.Step);
    // What no cell showed, and the entry now lacks or has, is said.
    if (!taken.Told.empty())
        statusBar()->showMessage(told);
    return true;
}

bool TTableWindow::TakeAllTheirs() {
    if (!TakeTypedValue())
        return false;
    if (!FDocument.IsComparing())
        return false;
    const QString doing = QStringLiteral("Taking every difference");
    // Optional, so that it can be ended by hand before a message box or a status text is shown; a
    // plain local would last to the end of the function.
    std::optional<TBusyIndication> busy;
    busy.emplace(*this, doing);
    std::optional<TTaken> made;
    {
        // The inner block ends the progress display as soon as the step is built; the busy
        // indication goes on over the commit.
        TProgressIndication progress(*this, doing);
        made = AllTheirsStep(FDocument.Lines(), FDocument.Theirs(), ProgressTo(progress));
    }
    // Empty when the progress function stopped the work. The step had not been committed, so there
    // is nothing to take back.
    if (!made) {
        busy.reset();
        statusBar()->showMessage(QStringLiteral("Take All Theirs cancelled; nothing changed."));
        return false;
    }
    const TTaken& taken = *made;
    // A finished run may still have nothing to take; Told then says why.
    if (!taken.Taken()) {
        busy.reset();
        FQuestions->TellError(this, QString::fromStdString(taken.Told));
        return false;
    }
    FDocument.Commit(taken.Step);
    // Ended before the result is shown.
    busy.reset();
    statusBar()->showMessage(QString::fromStdString(taken.Told));
    return true;
}

void TTableWindow::closeEvent(QCloseEvent* Event) {
    // Closing goes on only when MayDropWork agrees; an error on the way gives false too, so the
    // window stays open with the work in it.
    if (RunFileCommand([this] { return FFiles.MayDropWork(); }))
        Event->accept();
    else
        Event->ignore();
}

void TTableWindow::showEvent(QShowEvent* Event) {
    QMainWindow::showEvent(Event);
    // The first size is the one the window asks for, if the screen can hold it.
    if (!std::exchange(FFitted, true))
        FitOnScreen(*this);
}

void TTableWindow::dragEnterEvent(QDragEnterEvent* Event) {
    const QList<QUrl> urls = Event->mimeData()->urls();
    // Exactly one local file is welcome. Several files or a web address are not accepted, so the
    // pointer shows that a drop would do nothing.
    if (urls.size() == 1 && urls.front().isLocalFile())
        Event->acceptProposedAction();
}

void TTableWindow::dropEvent(QDropEvent* Event) {
    const QList<QUrl> urls = Event->mimeData()->urls();
    // The same test as on entering, made on the data actually dropped.
    if (urls.size() == 1 && urls.front().isLocalFile()) {
        // Accepted before the file is opened, since opening may wait on a message box.
        Event->acceptProposedAction();
        OpenFile(urls.front().toLocalFile());
    }
}
