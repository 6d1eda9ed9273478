#include "kvweapon.h"

#include "AboutPage.h"
#include "AccessibleForm.h"
#include "AccessibleNames.h"
#include "AnimationPage.h"
#include "EntryComboBox.h"
#include "EntryEditor.h"
#include "FileCommands.h"
#include "FileDialogs.h"
#include "FileQuestions.h"
#include "FlagsPage.h"
#include "GeneralPage.h"
#include "GunAimingPage.h"
#include "GunAimingView.h"
#include "ModifiedAnnouncer.h"
#include "PageKeys.h"
#include "WeaponDocument.h"
#include "WeaponView.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QShowEvent>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QUrl>

#include <exception>

namespace {
// The message box ends a message with a full stop unless it already ends in
// punctuation that sorts at or before it.
QString WithFullStop(QString Message) {
    if (!Message.isEmpty() && Message.back() > QLatin1Char('.'))
        Message += QLatin1Char('.');
    return Message;
}

// The one local file a drag carries, empty when it carries anything else.
QString DraggedFile(const QMimeData* Data) {
    if (!Data->hasUrls() || Data->urls().size() != 1 || !Data->urls().constFirst().isLocalFile())
        return {};
    return Data->urls().constFirst().toLocalFile();
}

// Where the editor's file commands differ from the table's: a save writes the lines in the
// editor's own form even when nothing changed, Save As writes a copy (Save goes on writing
// the loaded file), and Load asks about unsaved changes before its dialog.
constexpr TFileRules kEditorFileRules{
    .SavesUnchanged = true, .SaveAsWritesCopy = true, .AsksBeforeChoosing = true};
} // namespace

TVoVodariZoForm::TVoVodariZoForm(QWidget* Parent)
    : QWidget(Parent), FFiles(std::make_unique<TFileCommands>(*this, kEditorFileRules)) {
    FErrorSink = [this](const QString& Title, const QString& Message) {
        QMessageBox::critical(this, Title, Message, QMessageBox::Ok);
    };
    // Before anything asks what the window is.
    MakeFormAccessible(*this);
    CreateControls();
    FWeapons = std::make_unique<TEntryEditor<TWeaponView>>(
        *WeaponBox, std::make_unique<TWeaponView>(*TabSheet1, *TabSheet2, *TabSheet3, *WeaponPage),
        TEntryEditor<TWeaponView>::TOptions{.ListedOnLoad = true, .TakesUnlistedLines = true});
    // The gun-aiming list is filled when its page comes to the front.
    FGunAiming = std::make_unique<TEntryEditor<TGunAimingView>>(
        *TabSheet4->GunAimBox, std::make_unique<TGunAimingView>(*TabSheet4),
        TEntryEditor<TGunAimingView>::TOptions{.ListedOnLoad = false, .TakesUnlistedLines = false});
    FWeapons->SetBringIntoView([this] { BringIntoView(TabSheet1); });
    FGunAiming->SetBringIntoView([this] { BringIntoView(TabSheet4); });

    SetFileDialogs(std::make_unique<TQtFileDialogs>());
    SetQuestions(std::make_unique<TQtFileQuestions>(QString::fromLatin1(kApplicationTitle)));
    FFiles->SetStatus([this](const QString& Text) { StatusBar->showMessage(Text); });
    FFiles->SetPendingEdits(
        [this] { return FWeapons->HasPendingEdits() || FGunAiming->HasPendingEdits(); },
        [this](TFileCommand Command) {
            switch (Command) {
            case TFileCommand::Save:
                // The gun-aiming page then shows its first entry as stored.
                FWeapons->Settle();
                FGunAiming->Restart();
                break;
            case TFileCommand::SaveAs:
                // The other order; the lines that result are the same.
                FGunAiming->Restart();
                FWeapons->Settle();
                break;
            case TFileCommand::Undo:
            case TFileCommand::Redo:
            case TFileCommand::Other:
                FWeapons->Settle();
                FGunAiming->Settle();
                break;
            }
        });

    ConnectHandlers();
    CreateShortcuts();
    FollowPageBuilds();
    KeepHiddenPagesOutOfReach(WeaponPage);
    PassFocusToTabs(*TabSheet5, WeaponPage->tabBar());
    AnnounceModifiedMark(this);
    setAcceptDrops(true);
}

TVoVodariZoForm::~TVoVodariZoForm() {
    // The document goes after this part of the form: it must not call back.
    if (FDocument)
        FDocument->disconnect(this);
    FFiles->SetDocument(nullptr);
}

void TVoVodariZoForm::SetFileDialogs(std::unique_ptr<TFileDialogs> Dialogs) {
    FDialogs = std::move(Dialogs);
    FFiles->SetDialogs(FDialogs.get());
}

void TVoVodariZoForm::SetQuestions(std::unique_ptr<TFileQuestions> Questions) {
    FQuestions = std::move(Questions);
    FFiles->SetQuestions(FQuestions.get());
}

void TVoVodariZoForm::SetErrorSink(TErrorSink Sink) {
    FErrorSink = std::move(Sink);
}

void TVoVodariZoForm::RunHandler(const std::function<void()>& Handler) {
    try {
        Handler();
    } catch (const std::exception& error) {
        FErrorSink(QString::fromLatin1(kApplicationTitle), WithFullStop(ErrorText(error)));
    }
    UpdateModified();
}

TAnimationPage* TVoVodariZoForm::Animation() const {
    TabSheet2->Build();
    return TabSheet2;
}

TFlagsPage* TVoVodariZoForm::Flags() const {
    TabSheet3->Build();
    return TabSheet3;
}

TGunAimingPage* TVoVodariZoForm::GunAiming() const {
    TabSheet4->Build();
    return TabSheet4;
}

const LineList* TVoVodariZoForm::WeaponLines() const {
    return FDocument ? &FDocument->Lines() : nullptr;
}

QString TVoVodariZoForm::CurrentFileName() const {
    return FDocument ? FDocument->Path() : QString();
}

QUndoStack* TVoVodariZoForm::UndoStack() const {
    return FDocument ? FDocument->UndoStack() : nullptr;
}

bool TVoVodariZoForm::HasUnsavedChanges() const {
    return FFiles->HasUnsavedWork();
}

void TVoVodariZoForm::UpdateModified() {
    setWindowModified(HasUnsavedChanges());
}

void TVoVodariZoForm::OpenFile(const QString& Path) {
    RunHandler([&] { FFiles->OpenFile(QFileInfo(Path).absoluteFilePath()); });
}

void TVoVodariZoForm::ShowLoadedFile() {
    // The entry editors have shown the file from its start: the load is done, which the
    // words alone would leave open.
    StatusBar->showMessage("Loading " + FDocument->Path() + " .. done");
    WeaponPage->setTabVisible(WeaponPage->indexOf(TabSheet4), true);
    // The page may be in front already.
    if (WeaponPage->currentWidget() == TabSheet4)
        FGunAiming->Restart();
}

void TVoVodariZoForm::ShowFileName(const QString& Path) {
    // The caption is the window's own; the file's name reaches a screen reader with it.
    setWindowFilePath(Path);
    AnnounceNameChange(this);
}

void TVoVodariZoForm::BringIntoView(QWidget* Page) {
    QWidget* front = WeaponPage->currentWidget();
    // The weapon pages are all in view while one of them is in front.
    if (front == Page || (Page == TabSheet1 && front != TabSheet4 && front != TabSheet5))
        return;
    FBringingIntoView = true;
    WeaponPage->setCurrentWidget(Page);
    FBringingIntoView = false;
}

void TVoVodariZoForm::ShowSaved(const TSaved& Saved) {
    if (Saved.Outcome == TSaveOutcome::Written)
        StatusBar->showMessage("Saved .. " + Saved.Path);
    else if (Saved.Outcome == TSaveOutcome::NoFile)
        StatusBar->showMessage("Nothing to save");
}

void TVoVodariZoForm::showEvent(QShowEvent* Event) {
    QWidget::showEvent(Event);
    // Restoring a minimised window shows it again; the document must survive that.
    if (!FDocument) {
        KeepOnScreen();
        RunHandler([this] { FormShow(); });
    }
}

void TVoVodariZoForm::closeEvent(QCloseEvent* Event) {
    bool goOn = false;
    RunHandler([this, &goOn] { goOn = FFiles->MayDropWork(); });
    if (!goOn) {
        Event->ignore();
        return;
    }
    RunHandler([this] { FormClose(); });
    QWidget::closeEvent(Event);
}

void TVoVodariZoForm::dragEnterEvent(QDragEnterEvent* Event) {
    if (!DraggedFile(Event->mimeData()).isEmpty())
        Event->acceptProposedAction();
}

void TVoVodariZoForm::dropEvent(QDropEvent* Event) {
    const QString path = DraggedFile(Event->mimeData());
    if (path.isEmpty())
        return;
    Event->acceptProposedAction();
    OpenFile(path);
}

void TVoVodariZoForm::changeEvent(QEvent* Event) {
    // The desktop's colours or its contrast setting changed while the window is open.
    if (Event->type() == QEvent::ThemeChange || Event->type() == QEvent::ApplicationPaletteChange)
        ApplyColours();
    QWidget::changeEvent(Event);
}

bool TVoVodariZoForm::eventFilter(QObject* Watched, QEvent* Event) {
    // An edit box would keep undo and redo to itself; here they belong to the document.
    if (Event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(Event);
        const QKeySequence pressed(key->keyCombination());
        for (const QAction* action : {FUndoAction, FRedoAction})
            if (action->shortcuts().contains(pressed)) {
                key->ignore();
                return true;
            }
    }
    return QWidget::eventFilter(Watched, Event);
}
