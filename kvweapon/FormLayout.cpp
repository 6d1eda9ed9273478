#include "kvweapon.h"

#include "PageControls.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>

namespace {
using namespace PageControls;

constexpr int kClientWidth = 415;
constexpr int kClientHeight = 301;
constexpr int kFontPoints = 8;
// Where the window's own face is missing, the one of the closest widths that Debian ships
// (fonts-liberation): the captions were laid out for those widths.
const char* const kFontFamilies[] = {"MS Sans Serif", "Liberation Sans"};

// Named, not looked up: asking the font database what it has costs a start-up its time.
QFont FormFont() {
    QFont font;
    QStringList families;
    for (const char* family : kFontFamilies)
        families << QLatin1String(family);
    font.setFamilies(families);
    font.setPointSize(kFontPoints);
    return font;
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
    // Children inherit font and colours; disabled text keeps the style's grey.
    setFont(FormFont());
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            colours.setColor(group, role, Qt::red);
    setPalette(colours);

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

    // Tab reaches the shown page's fields right after its tab; the hidden pages' are skipped.
    QList<QWidget*> chain{WeaponBox, WeaponPage};
    chain << TabSheet1->Fields() << TabSheet2->Fields() << TabSheet4->Fields();
    for (QCheckBox* box : TabSheet3->FlagBoxes())
        chain << box;
    chain << SaveButton << SaveAsButton << ExitButton << LoadButton;
    for (qsizetype i = 0; i + 1 < chain.size(); ++i)
        setTabOrder(chain[i], chain[i + 1]);
}
