#pragma once

#include "FileCommands.h"
#include "TableDocument.h"
#include "TableQuestions.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class QAction;
class QLineEdit;
class QTabWidget;
class QTableView;
class TCellEditor;
class TEntrySortProxy;
class TEntryTableModel;
class TProgressIndication;

inline constexpr char kTableTitle[] = "Korvane Weapon Table";

// Every entry of a weapon file side by side: weapons on one tab, gun aiming on another.
class TTableWindow : public QMainWindow {
    Q_OBJECT
public:
    // Questions defaults to message boxes and file dialogs.
    explicit TTableWindow(std::unique_ptr<TTableQuestions> Questions = nullptr,
                          QWidget* Parent = nullptr);
    ~TTableWindow() override;

    TTableDocument& Document() { return FDocument; }
    // Opens Path after the unsaved-changes question; false when not opened.
    bool OpenFile(const QString& Path);
    bool Save();
    bool SaveAs();
    // Puts the selected block of the shown tab (or the current cell) on the clipboard as
    // tab-separated text; false when nothing is selected.
    bool CopySelection();
    // Sorts the shown tab by the current cell's column (the first when there is none).
    void SortByCurrentColumn(Qt::SortOrder Order);
    // Pastes the clipboard's block at the current cell of the shown tab.
    bool Paste();
    // Sets Block's cells from the current cell on, all or none; false with the cell named
    // when one is refused.
    bool PasteText(const QString& Block);

    // Reads Path as the other version to compare with; false, told, when it cannot be read.
    bool CompareWith(const QString& Path);
    // Each takes the other file's value as one undoable step; false, told, when there is
    // nothing to take or the value is refused.
    bool TakeTheirCell();
    bool TakeTheirEntry();
    bool TakeAllTheirs();
    // Carries the patch at Path (made by kvw diff --json) onto the document as one undoable
    // step, its conflicts settled by the user first; false, told, when nothing is carried.
    bool ApplyPatch(const QString& Path);
    // Merges the mods at Paths (each made from the open file, in load order) onto the open
    // file as one undoable step, their conflicts settled by the user and marked in their
    // cells; nothing is written until the user saves. False, told, when nothing is merged.
    bool MergeMods(const QStringList& Paths);

    QTableView* View(TEntryList List) const;
    TEntryTableModel* Model(TEntryList List) const;
    TEntrySortProxy* Proxy(TEntryList List) const;
    QLineEdit* FilterBox() const { return FFilter; }
    QTabWidget* Tabs() const { return FTabs; }
    QAction* DifferingOnlyAction() const { return FDifferingOnlyAction; }
    // Told how far Compare With and Take All Theirs have come instead of the progress
    // dialog, false from it cancelling them as Cancel does; empty for the dialog.
    void SetProgressHook(TDiffProgress Hook) { FProgressHook = std::move(Hook); }

protected:
    void closeEvent(QCloseEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;

private:
    // Line's cell of Field (its name for none) becomes the current cell, on its tab.
    void ShowCell(int Line, std::optional<TRecordField> Field);
    void CreateMenus();
    void UpdateState();
    // The text of an open cell editor into the document (TFileCommands::CommitPending): the
    // first step of every command that reads or replaces the lines. False, told in the words
    // Enter gets, when the value is refused: the command must not run then.
    bool TakeTypedValue();
    // Runs a command after that step; an error it throws is told, and makes it false.
    bool RunCommand(const std::function<bool()>& Command);
    // Runs a file command, which takes that step itself when it goes ahead; an error it
    // throws is told, and makes it false.
    bool RunFileCommand(const std::function<bool()>& Command);
    // The text of an open cell editor into its cell, and the editor closed (see
    // TFileCommands::CommitPending); throws ERefused, the editor kept, when refused.
    void CommitCellEditors();
    // Whether an open cell editor holds other than its cell.
    bool TypedInCell() const;
    // The current cell of List's view, kept by its entry across a reset of the rows.
    void RememberCurrentCell(TEntryList List);
    void RestoreCurrentCell(TEntryList List);
    QTableView* CurrentView() const;
    // The model index of the current view's current cell; invalid when none.
    QModelIndex CurrentSourceCell() const;
    TEntryList CurrentList() const;
    // What the core tells how far it has come: Shown, or the hook when one is set.
    TDiffProgress ProgressTo(TProgressIndication& Shown) const;

    TTableDocument FDocument;
    std::unique_ptr<TTableQuestions> FQuestions;
    TFileCommands FFiles{*this, TFileRules{}};
    std::array<TEntryTableModel*, 2> FModels{};
    std::array<TEntrySortProxy*, 2> FProxies{};
    std::array<QTableView*, 2> FViews{};
    std::array<TCellEditor*, 2> FCellEditors{};
    struct TCurrentCell {
        std::string Entry; // its name as the lists name it
        int Column = -1;
    };
    std::array<TCurrentCell, 2> FKeptCells{};
    bool FLoading = false; // another file's rows are coming
    QTabWidget* FTabs = nullptr;
    QLineEdit* FFilter = nullptr;
    QAction* FSaveAction = nullptr;
    QAction* FSaveAsAction = nullptr;
    QAction* FUndoAction = nullptr;
    QAction* FRedoAction = nullptr;
    QAction* FPasteAction = nullptr;
    QAction* FCompareAction = nullptr;
    QAction* FStopCompareAction = nullptr;
    QAction* FDifferingOnlyAction = nullptr;
    QAction* FTakeCellAction = nullptr;
    QAction* FTakeEntryAction = nullptr;
    QAction* FTakeAllAction = nullptr;
    QAction* FApplyPatchAction = nullptr;
    TDiffProgress FProgressHook;
    bool FFitted = false;
};
