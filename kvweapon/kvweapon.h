#pragma once

#include "AboutPage.h"
#include "AnimationPage.h"
#include "EntryComboBox.h"
#include "FileDialogs.h"
#include "FlagsPage.h"
#include "GeneralPage.h"
#include "GunAimingPage.h"
#include "Questions.h"
#include "WeaponDocument.h"
#include "WeaponView.h"

#include "EntryEdit.h"
#include "EntryIndex.h"
#include "LineList.h"
#include "PageBinding.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QUndoStack;

inline constexpr char kApplicationTitle[] = "Kv Weapon Editor";

// Shows an error that ended a handler; the real program uses a message box.
using TErrorSink = std::function<void(const QString& Title, const QString& Message)>;

// The editor's one window: the entry list, the pages in their tabs, the buttons and the status
// bar. Each page is a widget of its own that holds its controls; every control keeps its name
// as member and objectName.
class TVoVodariZoForm : public QWidget {
    Q_OBJECT
public:
    explicit TVoVodariZoForm(QWidget* Parent = nullptr);
    ~TVoVodariZoForm() override;

    void SetFileDialogs(std::unique_ptr<TFileDialogs> Dialogs);
    void SetQuestions(std::unique_ptr<TQuestions> Questions);
    void SetErrorSink(TErrorSink Sink);

    // Runs an event handler; an error that leaves it ends that handler only and is reported.
    void RunHandler(const std::function<void()>& Handler);

    // The document (alive between FormShow and FormClose): the loaded file's lines, its
    // path, its history and clean state.
    TWeaponDocument* Document() const { return FDocument.get(); }
    const LineList* WeaponLines() const { return FDocument ? &FDocument->Lines() : nullptr; }
    const TEditSession* Session() const { return FDocument ? &FDocument->Session() : nullptr; }
    QString CurrentFileName() const { return FDocument ? FDocument->Path() : QString(); }

    // Changes committed since the last load or save, or edits on the pages that differ
    // from what the show put there.
    bool HasUnsavedChanges() const;
    // Every committed change since the last load, one step each.
    QUndoStack* UndoStack() const { return FDocument ? FDocument->UndoStack() : nullptr; }

    // Loads Path as the Load button loads its dialog's choice, asking first about unsaved
    // changes; errors go where any handler's go.
    void OpenFile(const QString& Path);

    // Event handlers.
    void FormShow();
    void FormClose();
    void WeaponBoxChange();
    void WeaponBoxDropDown();
    void TabSheet4Show();
    void GunAimBoxChange();
    void GunAimBoxDropDown();
    void LoadButtonClick();
    void SaveButtonClick();
    void SaveAsButtonClick();
    void ExitButtonClick();
    void UndoClick();
    void RedoClick();

    // The pages, each the widget of its tab.
    TGeneralPage* General() const { return TabSheet1; }
    TAnimationPage* Animation() const { return TabSheet2; }
    TFlagsPage* Flags() const { return TabSheet3; }
    TGunAimingPage* GunAiming() const { return TabSheet4; }
    TAboutPage* About() const { return TabSheet5; }

protected:
    void showEvent(QShowEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // Window.
    QLabel* Label1{};
    TEntryComboBox* WeaponBox{};
    QTabWidget* WeaponPage{};
    QPushButton* SaveButton{};
    QPushButton* SaveAsButton{};
    QPushButton* ExitButton{};
    QPushButton* LoadButton{};
    QStatusBar* StatusBar{};
    TGeneralPage* TabSheet1{};
    TAnimationPage* TabSheet2{};
    TFlagsPage* TabSheet3{};
    TGunAimingPage* TabSheet4{};
    TAboutPage* TabSheet5{};

    void CreateControls(); // the window's layout and start state
    void ConnectHandlers();
    void CreateShortcuts();
    void WatchEdits(); // keeps the caption's unsaved-changes mark up to date
    void UpdateModified();

    // The user picked an entry: commit what the page shows, then show the pick.
    void WeaponBoxPicked();
    void GunAimBoxPicked();
    // Refills an entry list from the document and selects Index (nothing when out of range).
    void RefillEntryBox(TEntryComboBox* Box, const TEntryListing& Listing, int Index);
    // Puts the page's edits in place of the line of the entry it shows, when they differ
    // from what the show put there, and refills the list keeping its selection. False when
    // the page no longer shows the selected entry and must be shown anew.
    bool CommitPage(TEntryComboBox* Box, const TEntryListing& Listing, TEntryView& View,
                    const std::function<int()>& Commit);
    // True when a commit of the page would write: it shows a selected entry and differs
    // from what the show put there.
    static bool HasPendingEdits(const TEntryComboBox* Box, const TEntryView& View);
    // After an undo or redo changed Line: refills the list that reaches it and shows its entry.
    void ShowChangedLine(int Line);
    void ShowChangedLine(TEntryComboBox* Box, const TEntryListing& Listing, int Line);

    // Weapon pages: the selected entry shown; what they hold committed (false when the
    // selection must be shown anew); committed and, when needed, shown anew.
    void ShowWeaponEntry();
    int CommitWeaponEdits();
    bool CommitWeaponPages();
    void SettleWeaponPages();
    // Gun Aiming page, the same; and its list filled from the start, its first entry shown.
    void ShowGunAimEntry();
    int CommitGunAimEdits();
    bool CommitGunAimPage();
    void SettleGunAimPage();
    void RestartGunAimList();

    // File commands.
    void LoadChosenFile();
    void SaveLoadedFile();
    // Writes a copy where the user chooses: Save goes on writing the loaded file.
    void SaveCopyAs();
    // Undo and redo, what the pages hold committed first.
    void UndoStep();
    void RedoStep();
    void LoadFile(const QString& Path);
    // Shows the document's file from its first entry, as a load does.
    void ShowLoadedFile();
    // Asks about unsaved changes and acts on the answer; false when the caller must stop.
    bool SettleUnsavedChanges();
    bool HasDocument();

    std::unique_ptr<TWeaponDocument> FDocument;
    // What the pages were shown from, which a commit of a page writes against.
    TPageBinding FPages;
    std::unique_ptr<TFileDialogs> FDialogs;
    std::unique_ptr<TQuestions> FQuestions;
    QAction* FUndoAction{};
    QAction* FRedoAction{};
    TErrorSink FErrorSink;

    // What the weapon pages show of their entry.
    std::unique_ptr<TWeaponView> FWeaponView;
};
