#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class LineList;
class QAction;
class QLabel;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QUndoStack;
class TAboutPage;
class TAnimationPage;
class TEntryComboBox;
class TFileCommands;
class TFileDialogs;
class TFileQuestions;
class TFlagsPage;
class TGeneralPage;
class TGunAimingPage;
class TGunAimingView;
class TWeaponDocument;
class TWeaponView;
struct TSaved;
template <class TView> class TEntryEditor;

inline constexpr char kApplicationTitle[] = "Kv Weapon Editor";

// Shows an error that ended a handler; the real program uses a message box.
using TErrorSink = std::function<void(const QString& Title, const QString& Message)>;

// The editor's one window: the entry list, the pages in their tabs, the buttons and the status
// bar, each control a member under its own name, which is its objectName too. The form holds
// the document from FormShow to FormClose, an entry editor for each of its two lists and the
// file commands; its handlers hand what the user does to them.
class TVoVodariZoForm : public QWidget {
    Q_OBJECT
public:
    explicit TVoVodariZoForm(QWidget* Parent = nullptr);
    ~TVoVodariZoForm() override;

    void SetFileDialogs(std::unique_ptr<TFileDialogs> Dialogs);
    void SetQuestions(std::unique_ptr<TFileQuestions> Questions);
    void SetErrorSink(TErrorSink Sink);

    // Runs an event handler; an error that leaves it ends that handler only and is reported.
    void RunHandler(const std::function<void()>& Handler);

    // The document (alive between FormShow and FormClose): the loaded file's lines, its
    // path, its history and clean state.
    TWeaponDocument* Document() const { return FDocument.get(); }
    const LineList* WeaponLines() const;
    QString CurrentFileName() const;
    // Every committed change since the last load, one step each.
    QUndoStack* UndoStack() const;
    // Changes committed since the last load or save, or edits on the pages that differ
    // from what the show put there.
    bool HasUnsavedChanges() const;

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
    void ReloadClick();

    // The pages, each the widget of its tab, with their controls (made when first asked for).
    TGeneralPage* General() const { return TabSheet1; }
    TAnimationPage* Animation() const;
    TFlagsPage* Flags() const;
    TGunAimingPage* GunAiming() const;
    TAboutPage* About() const { return TabSheet5; }

protected:
    void showEvent(QShowEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void changeEvent(QEvent* Event) override;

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

    // FormLayout.cpp: the controls in their start state, their handlers and keys.
    void CreateControls();
    void ApplyColours();
    void ChainFocus();
    void FollowPageBuilds();
    void ConnectHandlers();
    void CreateShortcuts();
    void TellKeys();
    void LeaveUndoToTheDocument(QWidget& Within);

    // kvweapon.cpp: the file as the window shows it.
    void UpdateModified();
    void ShowLoadedFile();
    void ShowFileName(const QString& Path);
    void BringIntoView(QWidget* Page);
    void ShowSaved(const TSaved& Saved);

    std::unique_ptr<TWeaponDocument> FDocument;
    std::unique_ptr<TEntryEditor<TWeaponView>> FWeapons;
    std::unique_ptr<TEntryEditor<TGunAimingView>> FGunAiming;
    std::unique_ptr<TFileCommands> FFiles;
    std::unique_ptr<TFileDialogs> FDialogs;
    std::unique_ptr<TFileQuestions> FQuestions;
    TErrorSink FErrorSink;
    QAction* FUndoAction{};
    QAction* FRedoAction{};
    // An undo or redo is bringing a page to the front: its entry is shown by its editor.
    bool FBringingIntoView = false;
};
