/*
 * Sets up the editor window and governs the life of its document. The constructor builds the
 * controls, then the parts that depend on them; the document itself comes with the first show and
 * goes with an accepted close. User actions pass through one guard that reports exceptions and
 * refreshes the unsaved-changes mark. The document's signals update that mark, the shown entry or
 * the status bar.
 */
#include "kvweapon.h"

#include "AccessibleNames.h"
#include "CorePaths.h"
#include "Cp1252.h"
#include "ModifiedAnnouncer.h"
#include "PageKeys.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>

#include <exception>

namespace {
// The message box ends a message with a full stop unless it already ends in
// punctuation that sorts at or before it.
QString WithFullStop(QString Message) {
    // Compares character codes: "Failed" gains a full stop because "d" sorts after it, "Failed!"
    // stays as it is, and an empty message stays empty.
    if (!Message.isEmpty() && Message.back() > QLatin1Char('.'))
        Message += QLatin1Char('.');
    return Message;
}
} // namespace

TVoVodariZoForm::TVoVodariZoForm(QWidget* Parent)
    : QWidget(Parent), FDialogs(std::make_unique<TQtFileDialogs>()),
      FQuestions(std::make_unique<TQtQuestions>()) {
    FErrorSink = [this](const QString& Title, const QString& Message) {
        QMessageBox::critical(this, Title, Message, QMessageBox::Ok);
    };
    // The controls must exist first: the weapon view holds references to the pages, and the
    // handlers, shortcuts and edit watches connect to them.
    CreateControls();
    FWeaponView = std::make_unique<TWeaponView>(*TabSheet1, *TabSheet2, *TabSheet3, *WeaponPage);
    ConnectHandlers();
    CreateShortcuts();
    WatchEdits();
    KeepHiddenPagesOutOfReach(WeaponPage);
    NameFieldsForAssistiveTechnology(*TabSheet1, *TabSheet2, *TabSheet4, *TabSheet5,
                                     WeaponPage->tabBar());
    AnnounceModifiedMark(this);
    setAcceptDrops(true);
}

TVoVodariZoForm::~TVoVodariZoForm() {
    // The document goes after this part of the form: it must not call back.
    if (FDocument)
        FDocument->disconnect(this);
}

void TVoVodariZoForm::SetFileDialogs(std::unique_ptr<TFileDialogs> Dialogs) {
    FDialogs = std::move(Dialogs);
}

void TVoVodariZoForm::SetQuestions(std::unique_ptr<TQuestions> Questions) {
    FQuestions = std::move(Questions);
}

void TVoVodariZoForm::SetErrorSink(TErrorSink Sink) {
    FErrorSink = std::move(Sink);
}

// Catches only what derives from std::exception. The mark is refreshed after a failure too, since
// a handler may have changed the document before it threw.
void TVoVodariZoForm::RunHandler(const std::function<void()>& Handler) {
    try {
        Handler();
    } catch (const std::exception& error) {
        FErrorSink(QString::fromLatin1(kApplicationTitle),
                   WithFullStop(FromCoreText(error.what())));
    }
    UpdateModified();
}

void TVoVodariZoForm::ConnectHandlers() {
    // Every handler runs through RunHandler: an error ends the handler, never the program.
    const auto guarded = [this](void (TVoVodariZoForm::*Handler)()) {
        return [this, Handler] { RunHandler([this, Handler] { (this->*Handler)(); }); };
    };
    // Activated comes only from a user's pick, so refilling or selecting in code does not start a
    // commit.
    connect(WeaponBox, &QComboBox::activated, this, guarded(&TVoVodariZoForm::WeaponBoxPicked));
    connect(WeaponBox, &TEntryComboBox::dropDown, this,
            guarded(&TVoVodariZoForm::WeaponBoxDropDown));
    connect(TabSheet4->GunAimBox, &QComboBox::activated, this,
            guarded(&TVoVodariZoForm::GunAimBoxPicked));
    connect(TabSheet4->GunAimBox, &TEntryComboBox::dropDown, this,
            guarded(&TVoVodariZoForm::GunAimBoxDropDown));
    // Unlike a list pick, this signal also comes when code switches tabs, as an undo that brings
    // the Gun Aiming page forward does.
    connect(WeaponPage, &QTabWidget::currentChanged, this, [this, guarded](int Index) {
        if (WeaponPage->widget(Index) == TabSheet4)
            guarded (&TVoVodariZoForm::TabSheet4Show)();
    });
    connect(LoadButton, &QPushButton::clicked, this, guarded(&TVoVodariZoForm::LoadButtonClick));
    connect(SaveButton, &QPushButton::clicked, this, guarded(&TVoVodariZoForm::SaveButtonClick));
    connect(SaveAsButton, &QPushButton::clicked, this,
            guarded(&TVoVodariZoForm::SaveAsButtonClick));
    connect(ExitButton, &QPushButton::clicked, this, guarded(&TVoVodariZoForm::ExitButtonClick));
}

void TVoVodariZoForm::showEvent(QShowEvent* Event) {
    QWidget::showEvent(Event);
    // Restoring a minimised window shows it again; the document must survive that.
    if (!FDocument)
        RunHandler([this] { FormShow(); });
}

void TVoVodariZoForm::closeEvent(QCloseEvent* Event) {
    // Starts as false so that an error while settling keeps the window open: RunHandler swallows
    // the exception, and the assignment is then never reached.
    bool goOn = false;
    RunHandler([this, &goOn] { goOn = SettleUnsavedChanges(); });
    if (!goOn) {
        Event->ignore();
        return;
    }
    // The document goes only once closing is agreed. The refresh that follows finds no document
    // and clears the mark.
    RunHandler([this] { FormClose(); });
    QWidget::closeEvent(Event);
}

void TVoVodariZoForm::FormShow() {
    FDocument = std::make_unique<TWeaponDocument>();
    // FQuestions is read when the question comes up, so an object set later through SetQuestions
    // is the one asked.
    FDocument->SetDiskQuestion([this] { return FQuestions->AskDiskChanged(this); });
    connect(FDocument.get(), &TWeaponDocument::CleanChanged, this, [this] { UpdateModified(); });
    // Steps taken back or again through the stack bring their entry into view.
    connect(FDocument.get(), &TWeaponDocument::HistoryMoved, this,
            [this](int Line) { ShowChangedLine(Line); });
    connect(FDocument.get(), &TWeaponDocument::Reloaded, this, [this] { ShowLoadedFile(); });
    // A change on disk is only announced in the status bar here; the pages are shown anew by the
    // Reloaded signal.
    connect(FDocument.get(), &TWeaponDocument::DiskChanged, this,
            [this] { StatusBar->showMessage(QString::fromLatin1(kDiskChangedText)); });
}

void TVoVodariZoForm::FormClose() {
    // Disconnecting first keeps signals sent during the document's destruction from reaching the
    // form. The page binding is cleared as well, since its shown lines belonged to that document.
    FDocument->disconnect(this);
    FDocument.reset();
    FPages.Clear();
}
