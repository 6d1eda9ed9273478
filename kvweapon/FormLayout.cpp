// The window's controls in their start state, the handlers they run and the keys that run
// them.
#include "kvweapon.h"

#include "AboutPage.h"
#include "AnimationPage.h"
#include "DesktopContrast.h"
#include "FlagsPage.h"
#include "GeneralPage.h"
#include "GunAimingPage.h"
#include "PageControls.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>

namespace {
using namespace PageControls;

constexpr int kClientWidth = 415;
constexpr int kClientHeight = 301;
constexpr int kFontPoints = 8;
// The window's own face; where it is missing, the one of the closest widths that Debian ships
// (fonts-liberation): the captions were laid out for those widths.
constexpr char kOwnFace[] = "MS Sans Serif";
constexpr char kStandInFace[] = "Liberation Sans";

// One face, not a list: a face the font database lacks costs each font of the window a
// search for what could stand in for it.
QFont FormFont() {
    QFont font;
    const QString own = QString::fromLatin1(kOwnFace);
    // Looked for among the faces the system has, not among what their names stand in for too:
    // a name that only stands in for a face would be looked for again in each font.
    const bool has = QFontDatabase::families().contains(own, Qt::CaseInsensitive);
    font.setFamily(has ? own : QString::fromLatin1(kStandInFace));
    font.setPointSize(kFontPoints);
    return font;
}

// The platform's keys for Standard, and Usual wherever the platform lacks it.
QList<QKeySequence> Keys(QKeySequence::StandardKey Standard,
                         std::initializer_list<QKeySequence> Usual) {
    QList<QKeySequence> keys = QKeySequence::keyBindings(Standard);
    for (const QKeySequence& key : Usual)
        if (!keys.contains(key))
            keys << key;
    return keys;
}
} // namespace

void TVoVodariZoForm::CreateControls() {
    using TForm = TVoVodariZoForm;
    static const TControlRow<TForm> kWindowControls[] = {
        {KV_CONTROL(TForm, Label1), 8, 8, kFitText, kLabelH, "Weapons:"},
        {KV_CONTROL(TForm, WeaponBox), 64, 8, 145, 21, nullptr},
        {KV_CONTROL(TForm, WeaponPage), 8, 32, 401, 225, nullptr},
        {KV_CONTROL(TForm, SaveButton), 80, 256, kButtonW, kButtonH, "&Save"},
        {KV_CONTROL(TForm, SaveAsButton), 152, 256, kButtonW, kButtonH, "&Save As"},
        {KV_CONTROL(TForm, ExitButton), 336, 256, kButtonW, kButtonH, "&Exit"},
        {KV_CONTROL(TForm, LoadButton), 8, 256, kButtonW, kButtonH, "&Load"},
        {KV_CONTROL(TForm, StatusBar), 0, 282, kClientWidth, 19, nullptr},
    };

    setObjectName(QStringLiteral("VoVodariZoForm"));
    // The mark shows while there are unsaved changes.
    setWindowTitle(QStringLiteral("Korvane Weapon Editor[*]"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    move(206, 153);
    setFixedSize(kClientWidth, kClientHeight);
    // Children inherit font and colours.
    setFont(FormFont());
    ApplyColours();

    BuildControls<TForm>(*this, this, kWindowControls);
    // Made inside the tabs, so that their captions are fitted in the window's font.
    TabSheet1 = new TGeneralPage(WeaponPage);
    TabSheet2 = new TAnimationPage(WeaponPage);
    TabSheet3 = new TFlagsPage(WeaponPage);
    TabSheet4 = new TGunAimingPage(WeaponPage);
    TabSheet5 = new TAboutPage(WeaponPage);
    WeaponPage->addTab(TabSheet1, QStringLiteral("General"));
    WeaponPage->addTab(TabSheet2, QStringLiteral("Animation"));
    WeaponPage->addTab(TabSheet3, QStringLiteral("Flags"));
    WeaponPage->addTab(TabSheet4, QStringLiteral("Gun Aiming"));
    WeaponPage->addTab(TabSheet5, QStringLiteral("&About"));

    WeaponBox->setEnabled(false);
    TabSheet4->GunAimBox->setEnabled(false);
    WeaponPage->setTabVisible(WeaponPage->indexOf(TabSheet4), false);
    WeaponPage->setCurrentIndex(0);

    ChainFocus();
}

void TVoVodariZoForm::ApplyColours() {
    // Red text on the button face: 3.5 to 1 on the window, 4 to 1 on the fields. A desktop
    // that asks for high contrast has chosen colours that give more: they are followed.
    if (AsksHighContrast()) {
        setPalette(QPalette());
        return;
    }
    QPalette colours = QApplication::palette(this);
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    // Disabled text keeps the style's grey.
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            colours.setColor(group, role, Qt::red);
    setPalette(colours);
}

void TVoVodariZoForm::ChainFocus() {
    // Tab reaches the shown page's fields right after its tab; the hidden pages' are skipped.
    QList<QWidget*> chain{WeaponBox, WeaponPage};
    chain << TabSheet1->Fields() << TabSheet2->Fields() << TabSheet4->Fields();
    if (TabSheet3->IsBuilt())
        for (QCheckBox* box : TabSheet3->FlagBoxes())
            chain << box;
    chain << SaveButton << SaveAsButton << ExitButton << LoadButton;
    for (qsizetype i = 0; i + 1 < chain.size(); ++i)
        setTabOrder(chain[i], chain[i + 1]);
}

void TVoVodariZoForm::FollowPageBuilds() {
    // A page made later joins the focus chain, and its boxes leave undo and redo to the
    // document.
    for (TLazyPage* page : {static_cast<TLazyPage*>(TabSheet2), static_cast<TLazyPage*>(TabSheet3),
                            static_cast<TLazyPage*>(TabSheet4)})
        connect(page, &TLazyPage::Built, this, [this, page] {
            ChainFocus();
            LeaveUndoToTheDocument(*page);
        });
}

void TVoVodariZoForm::ConnectHandlers() {
    // Every handler runs through RunHandler: an error ends the handler, never the program.
    const auto guarded = [this](void (TVoVodariZoForm::*Handler)()) {
        return [this, Handler] { RunHandler([this, Handler] { (this->*Handler)(); }); };
    };
    connect(WeaponBox, &QComboBox::activated, this, guarded(&TVoVodariZoForm::WeaponBoxChange));
    connect(WeaponBox, &TEntryComboBox::dropDown, this,
            guarded(&TVoVodariZoForm::WeaponBoxDropDown));
    connect(TabSheet4->GunAimBox, &QComboBox::activated, this,
            guarded(&TVoVodariZoForm::GunAimBoxChange));
    connect(TabSheet4->GunAimBox, &TEntryComboBox::dropDown, this,
            guarded(&TVoVodariZoForm::GunAimBoxDropDown));
    connect(WeaponPage, &QTabWidget::currentChanged, this, [this, guarded](int Index) {
        // Brought to the front by an undo or redo, the page shows the entry it changed.
        if (WeaponPage->widget(Index) == TabSheet4 && !FBringingIntoView)
            guarded (&TVoVodariZoForm::TabSheet4Show)();
    });
    connect(LoadButton, &QPushButton::clicked, this, guarded(&TVoVodariZoForm::LoadButtonClick));
    connect(SaveButton, &QPushButton::clicked, this, guarded(&TVoVodariZoForm::SaveButtonClick));
    connect(SaveAsButton, &QPushButton::clicked, this,
            guarded(&TVoVodariZoForm::SaveAsButtonClick));
    connect(ExitButton, &QPushButton::clicked, this, guarded(&TVoVodariZoForm::ExitButtonClick));

    // The caption's unsaved-changes mark follows what the user types.
    const auto update = [this] { UpdateModified(); };
    connect(TabSheet1, &TGeneralPage::Changed, this, update);
    connect(TabSheet2, &TAnimationPage::Changed, this, update);
    connect(TabSheet3, &TFlagsPage::Changed, this, update);
    connect(TabSheet4, &TGunAimingPage::Changed, this, update);
}

void TVoVodariZoForm::CreateShortcuts() {
    const auto add = [this](const QList<QKeySequence>& Keys, void (TVoVodariZoForm::*Handler)()) {
        auto* action = new QAction(this);
        action->setShortcuts(Keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this,
                [this, Handler] { RunHandler([this, Handler] { (this->*Handler)(); }); });
        addAction(action);
        return action;
    };
    add(Keys(QKeySequence::Open, {QKeySequence(Qt::CTRL | Qt::Key_O)}),
        &TVoVodariZoForm::LoadButtonClick);
    add(Keys(QKeySequence::Save, {QKeySequence(Qt::CTRL | Qt::Key_S)}),
        &TVoVodariZoForm::SaveButtonClick);
    add(Keys(QKeySequence::SaveAs, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}),
        &TVoVodariZoForm::SaveAsButtonClick);
    FUndoAction = add(Keys(QKeySequence::Undo, {QKeySequence(Qt::CTRL | Qt::Key_Z)}),
                      &TVoVodariZoForm::UndoClick);
    FRedoAction = add(Keys(QKeySequence::Redo, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                                QKeySequence(Qt::CTRL | Qt::Key_Y)}),
                      &TVoVodariZoForm::RedoClick);
    add({QKeySequence(Qt::CTRL | Qt::Key_R)}, &TVoVodariZoForm::ReloadClick);

    // "&Save" and "&Save As" share Alt+S, which would only move the focus between them;
    // the first of them takes it. The caption keeps its underline.
    SaveAsButton->setShortcut(QKeySequence());
    TellKeys();

    LeaveUndoToTheDocument(*this);
}

void TVoVodariZoForm::TellKeys() {
    // The captions and the focus order are the window's own: Alt+S presses Save, and Tab
    // reaches Load last. Each button's tooltip, which a screen reader reads as its
    // description, and the window's description say which keys reach what.
    const auto keys = [](std::initializer_list<QKeySequence> Keys) {
        QStringList texts;
        for (const QKeySequence& key : Keys)
            texts << key.toString(QKeySequence::NativeText);
        return texts.join(QStringLiteral(" or "));
    };
    const QString load =
        keys({QKeySequence(Qt::CTRL | Qt::Key_O), QKeySequence(Qt::ALT | Qt::Key_L)});
    const QString save =
        keys({QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::ALT | Qt::Key_S)});
    const QString saveAs = keys({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
    LoadButton->setToolTip(QStringLiteral("Load a weapon file (%1)").arg(load));
    SaveButton->setToolTip(QStringLiteral("Save the file (%1)").arg(save));
    SaveAsButton->setToolTip(
        QStringLiteral("Save a copy under another name (%1; Alt+S presses Save)").arg(saveAs));
    ExitButton->setToolTip(
        QStringLiteral("Close the window (%1)").arg(keys({QKeySequence(Qt::ALT | Qt::Key_E)})));
    setAccessibleDescription(
        QStringLiteral("%1 loads a weapon file, %2 saves it, %3 saves a copy, %4 merges the file "
                       "as it is on disk with your unsaved changes")
            .arg(load, save, saveAs, keys({QKeySequence(Qt::CTRL | Qt::Key_R)})));
}

void TVoVodariZoForm::LeaveUndoToTheDocument(QWidget& Within) {
    // An edit box would keep undo and redo to itself (see eventFilter). A typed list hands
    // the keys to its edit box past that box's filters.
    for (QLineEdit* edit : Within.findChildren<QLineEdit*>())
        edit->installEventFilter(this);
    for (QComboBox* box : Within.findChildren<QComboBox*>())
        box->installEventFilter(this);
}
