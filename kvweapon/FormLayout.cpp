#include "kvweapon.h"

#include "FlagCodes.h"
#include "SkillCodes.h"
#include "TypedComboBox.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <limits>
#include <string>
#include <type_traits>
#include <variant>

namespace {
using TForm = TVoVodariZoForm;

// A member together with its own name, so a control's objectName cannot drift from it.
#define KV_CONTROL(Member) &TVoVodariZoForm::Member, #Member

constexpr int kClientWidth = 415;
constexpr int kClientHeight = 301;
constexpr int kFontPoints = 8;
constexpr char kFontFamily[] = "MS Sans Serif";

constexpr int kFitText = 0; // a label's width: as wide as its text
constexpr int kLabelH = 13;
constexpr int kEditW = 121;
constexpr int kEditH = 21;
constexpr int kShortW = 41; // the x, y, z and loop fields
constexpr int kButtonW = 75;
constexpr int kButtonH = 25;

using TControlMember = std::variant<QLabel * TForm::*, QLineEdit * TForm::*, QComboBox * TForm::*,
                                    TEntryComboBox * TForm::*, QPushButton * TForm::*,
                                    QTabWidget * TForm::*, QStatusBar * TForm::*>;

struct TControlRow {
    TControlMember Member;
    const char* Name;
    QGroupBox* TForm::*Parent; // null: the window itself
    int Left, Top, Width, Height;
    const char* Caption;
};

constexpr QGroupBox* TForm::*kWindow = nullptr;
constexpr auto G1 = &TForm::GroupBox1;
constexpr auto G2 = &TForm::GroupBox2;
constexpr auto G3 = &TForm::GroupBox3;
constexpr auto G4 = &TForm::GroupBox4;

// Rows are in focus order within each parent. The pages' group boxes must exist first.
const TControlRow kWindowControls[] = {
    {KV_CONTROL(Label1), kWindow, 8, 8, kFitText, kLabelH, "Weapons:"},
    {KV_CONTROL(WeaponBox), kWindow, 64, 8, 145, 21, nullptr},
    {KV_CONTROL(WeaponPage), kWindow, 8, 32, 401, 225, nullptr},
    {KV_CONTROL(SaveButton), kWindow, 80, 256, kButtonW, kButtonH, "&Save"},
    {KV_CONTROL(SaveAsButton), kWindow, 152, 256, kButtonW, kButtonH, "&Save As"},
    {KV_CONTROL(ExitButton), kWindow, 336, 256, kButtonW, kButtonH, "&Exit"},
    {KV_CONTROL(LoadButton), kWindow, 8, 256, kButtonW, kButtonH, "&Load"},
    {KV_CONTROL(StatusBar), kWindow, 0, 282, kClientWidth, 19, nullptr},
};

const TControlRow kPageControls[] = {
    // General.
    {KV_CONTROL(Label2), G1, 8, 16, kFitText, kLabelH, "Weapon Name:"},
    {KV_CONTROL(Edit1), G1, 8, 32, kEditW, kEditH, nullptr},
    {KV_CONTROL(Label3), G1, 8, 56, kFitText, kLabelH, "Fire Type:"},
    {KV_CONTROL(ComboBox1), G1, 8, 72, kEditW, kEditH, nullptr},
    {KV_CONTROL(Label4), G1, 8, 96, kFitText, kLabelH, "Target Range:"},
    {KV_CONTROL(Edit2), G1, 8, 112, kEditW, kEditH, nullptr},
    {KV_CONTROL(Label5), G1, 8, 136, kFitText, kLabelH, "Weapon Range:"},
    {KV_CONTROL(Edit3), G1, 8, 152, kEditW, kEditH, nullptr},
    {KV_CONTROL(Label6), G1, 136, 16, kFitText, kLabelH, "Model ID:"},
    {KV_CONTROL(Edit4), G1, 136, 32, kEditW, kEditH, nullptr},
    {KV_CONTROL(Label7), G1, 136, 56, kFitText, kLabelH, "Model ID 2:"},
    {KV_CONTROL(Edit5), G1, 136, 72, kEditW, kEditH, nullptr},
    {KV_CONTROL(Label8), G1, 136, 96, kFitText, kLabelH, "Weapon Slot:"},
    {KV_CONTROL(ComboBox2), G1, 136, 112, kEditW, kEditH, nullptr},
    {KV_CONTROL(Label9), G1, 136, 136, kFitText, kLabelH, "Animation Group:"},
    {KV_CONTROL(Edit6), G1, 136, 152, kEditW, kEditH, nullptr},
    {KV_CONTROL(Label10), G1, 264, 16, kFitText, kLabelH, "Weapon slot:"},
    {KV_CONTROL(Edit7), G1, 264, 32, kEditW, kEditH, nullptr},
    {KV_CONTROL(Label11), G1, 264, 56, kFitText, kLabelH, "Ammo Clip:"},
    {KV_CONTROL(Edit8), G1, 264, 72, kEditW, kEditH, nullptr},
    {KV_CONTROL(Label12), G1, 264, 96, kFitText, kLabelH, "Fire Offset x, y, z:"},
    {KV_CONTROL(Edit9), G1, 264, 112, kShortW, kEditH, nullptr},
    {KV_CONTROL(Edit10), G1, 304, 112, kShortW, kEditH, nullptr},
    {KV_CONTROL(Edit11), G1, 344, 112, kShortW, kEditH, nullptr},
    {KV_CONTROL(Label13), G1, 264, 136, kFitText, kLabelH, "Skill Level:"},
    {KV_CONTROL(ComboBox3), G1, 264, 152, kEditW, kEditH, nullptr},
    // Animation.
    {KV_CONTROL(Label14), G2, 8, 16, kFitText, kLabelH, "Level to get weapon skill level:"},
    {KV_CONTROL(Edit12), G2, 8, 32, kEditW, kEditH, nullptr},
    {KV_CONTROL(Label15), G2, 8, 56, kFitText, kLabelH, "Accuracy (0.5 - 2.0f):"},
    {KV_CONTROL(Edit13), G2, 8, 72, kEditW, kEditH, nullptr},
    {KV_CONTROL(Label16), G2, 8, 96, kFitText, kLabelH, "Move speed (0.5 - 1.5):"},
    {KV_CONTROL(Edit14), G2, 8, 112, kEditW, kEditH, nullptr},
    {KV_CONTROL(Label17), G2, 8, 136, kFitText, kLabelH, "Anim Loop start, end, fire:"},
    {KV_CONTROL(Edit15), G2, 6, 152, kShortW, kEditH, nullptr},
    {KV_CONTROL(Edit16), G2, 48, 152, kShortW, kEditH, nullptr},
    {KV_CONTROL(Edit17), G2, 89, 152, kShortW, kEditH, nullptr},
    {KV_CONTROL(Label18), G2, 136, 16, kFitText, kLabelH, "Anim 2 Loop start, end, fire:"},
    {KV_CONTROL(Edit18), G2, 134, 32, kShortW, kEditH, nullptr},
    {KV_CONTROL(Edit19), G2, 176, 32, kShortW, kEditH, nullptr},
    {KV_CONTROL(Edit20), G2, 217, 32, kShortW, kEditH, nullptr},
    {KV_CONTROL(Label19), G2, 136, 56, kFitText, kLabelH, "Breakout Time:"},
    {KV_CONTROL(Edit21), G2, 136, 72, kEditW, kEditH, nullptr},
    {KV_CONTROL(Label20), G2, 264, 16, kFitText, kLabelH, "Speed:"},
    {KV_CONTROL(Edit22), G2, 264, 32, kEditW, kEditH, nullptr},
    {KV_CONTROL(Label21), G2, 264, 56, kFitText, kLabelH, "Radius:"},
    {KV_CONTROL(Edit23), G2, 264, 72, kEditW, kEditH, nullptr},
    {KV_CONTROL(Label22), G2, 264, 96, kFitText, kLabelH, "Life Span:"},
    {KV_CONTROL(Edit24), G2, 264, 112, kEditW, kEditH, nullptr},
    {KV_CONTROL(Label23), G2, 264, 136, kFitText, kLabelH, "Spread:"},
    {KV_CONTROL(Edit25), G2, 264, 152, kEditW, kEditH, nullptr},
    // Flags: the headings here, the boxes from kFlags.
    {KV_CONTROL(Label26), G3, 8, 16, kFitText, kLabelH, "1st:"},
    {KV_CONTROL(Label27), G3, 8, 104, kFitText, kLabelH, "2nd:"},
    {KV_CONTROL(Label28), G3, 96, 16, kFitText, kLabelH, "3rd:"},
    {KV_CONTROL(Label29), G3, 104, 104, kFitText, kLabelH, "4th:"},
    {KV_CONTROL(Label30), G3, 208, 16, kFitText, kLabelH, "5th:"},
    // Gun Aiming.
    {KV_CONTROL(GunAimBox), G4, 8, 16, kEditW, kEditH, nullptr},
    {KV_CONTROL(Label37), G4, 136, 0, kFitText, kLabelH, "Name:"},
    {KV_CONTROL(Edit34), G4, 136, 16, kEditW, kEditH, nullptr},
    {KV_CONTROL(Label24), G4, 8, 40, kFitText, kLabelH, "Aim X:"},
    {KV_CONTROL(Edit26), G4, 8, 56, kEditW, kEditH, nullptr},
    {KV_CONTROL(Label25), G4, 8, 80, kFitText, kLabelH, "Aim Y:"},
    {KV_CONTROL(Edit27), G4, 8, 96, kEditW, kEditH, nullptr},
    {KV_CONTROL(Label31), G4, 136, 40, kFitText, kLabelH, "Duck X:"},
    {KV_CONTROL(Edit28), G4, 136, 56, kEditW, kEditH, nullptr},
    {KV_CONTROL(Label32), G4, 136, 80, kFitText, kLabelH, "Duck Y:"},
    {KV_CONTROL(Edit29), G4, 136, 96, kEditW, kEditH, nullptr},
    {KV_CONTROL(Label33), G4, 8, 120, kFitText, kLabelH, "Reload A:"},
    {KV_CONTROL(Edit30), G4, 8, 136, kEditW, kEditH, nullptr},
    {KV_CONTROL(Label34), G4, 8, 160, kFitText, kLabelH, "Reload B:"},
    {KV_CONTROL(Edit31), G4, 8, 176, kEditW, kEditH, nullptr},
    {KV_CONTROL(Label36), G4, 136, 120, kFitText, kLabelH, "Crouch Reload A:"},
    {KV_CONTROL(Edit32), G4, 136, 136, kEditW, kEditH, nullptr},
    {KV_CONTROL(Label35), G4, 136, 160, kFitText, kLabelH, "Crouch Reload B:"},
    {KV_CONTROL(Edit33), G4, 136, 176, kEditW, kEditH, nullptr},
};

struct TPageRow {
    QWidget* TForm::*Sheet;
    const char* SheetName;
    QGroupBox* TForm::*Group;
    const char* GroupName;
    const char* TabCaption;
    const char* GroupCaption;
    int GroupWidth, GroupHeight;
};

const TPageRow kPages[] = {
    {KV_CONTROL(TabSheet1), KV_CONTROL(GroupBox1), "General", "General", 393, 193},
    {KV_CONTROL(TabSheet2), KV_CONTROL(GroupBox2), "Animation", "Animation", 393, 193},
    {KV_CONTROL(TabSheet3), KV_CONTROL(GroupBox3), "Flags", "Flags:", 393, 193},
    {KV_CONTROL(TabSheet4), KV_CONTROL(GroupBox4), "Gun Aiming", "Gun Aiming:", 265, 201},
    {KV_CONTROL(TabSheet5), KV_CONTROL(GroupBox5), "&About", "&About", 393, 193},
};

#undef KV_CONTROL

// Flag i is CheckBox(i + 1); its caption, group and place in the group come from kFlags.
constexpr std::array<QCheckBox * TForm::*, kFlagCount> kFlagBoxes{
    &TForm::CheckBox1,  &TForm::CheckBox2,  &TForm::CheckBox3,  &TForm::CheckBox4,
    &TForm::CheckBox5,  &TForm::CheckBox6,  &TForm::CheckBox7,  &TForm::CheckBox8,
    &TForm::CheckBox9,  &TForm::CheckBox10, &TForm::CheckBox11, &TForm::CheckBox12,
    &TForm::CheckBox13, &TForm::CheckBox14, &TForm::CheckBox15, &TForm::CheckBox16,
    &TForm::CheckBox17,
};
// Where each group's first box sits in GroupBox3; the others follow below it.
constexpr std::array<QPoint, kFlagGroupCount> kFlagGroupOrigins{{
    {8, 32},
    {8, 120},
    {104, 32},
    {104, 120},
    {208, 32},
}};
constexpr int kFlagPitch = 16;
constexpr int kFlagBoxW = 97;
constexpr int kFlagBoxH = 17;

const char* const kFireTypes[] = {"MELEE",       "PROJECTILE", "INSTANT_HIT",
                                  "AREA_EFFECT", "USE",        "CAMERA"};

template <class TMember> struct TMemberTraits;
template <class TControl> struct TMemberTraits<TControl * TForm::*> { using Control = TControl; };

void AllowLongText(QLineEdit* Edit) {
    Edit->setMaxLength(std::numeric_limits<int>::max());
}

// A typed field: the list only suggests values, so nothing typed is added to it.
void MakeFieldComboBox(QComboBox* Box) {
    MakeTypedComboBox(Box);
    AllowLongText(Box->lineEdit());
}

void Create(TForm& Form, const TControlRow& Row) {
    QWidget* parent = Row.Parent ? static_cast<QWidget*>(Form.*Row.Parent) : &Form;
    std::visit(
        [&](auto Member) {
            using TControl = typename TMemberTraits<decltype(Member)>::Control;
            auto* control = new TControl(parent);
            control->setObjectName(QLatin1String(Row.Name));
            control->setGeometry(Row.Left, Row.Top, Row.Width, Row.Height);
            if constexpr (std::is_same_v<TControl, QLabel> || std::is_same_v<TControl, QPushButton>)
                control->setText(QString::fromUtf8(Row.Caption));
            if constexpr (std::is_same_v<TControl, QLineEdit>)
                AllowLongText(control);
            if constexpr (std::is_same_v<TControl, QComboBox>)
                MakeFieldComboBox(control);
            if constexpr (std::is_same_v<TControl, QStatusBar>)
                control->setSizeGripEnabled(false);
            if (Row.Width == kFitText) {
                control->adjustSize();
                control->resize(control->width(), Row.Height);
            }
            Form.*Member = control;
        },
        Row.Member);
}

// The picture as large as the label allows, centred, in its own proportions.
class TFittedPicture final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override {
        const QPixmap picture = pixmap();
        if (picture.isNull())
            return;
        QRect target(QPoint(), picture.size().scaled(contentsRect().size(), Qt::KeepAspectRatio));
        target.moveCenter(contentsRect().center());
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(target, picture);
    }
};

QFont FormFont() {
    const QString family = QFontDatabase::hasFamily(QLatin1String(kFontFamily))
                               ? QLatin1String(kFontFamily)
                               : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    return QFont(family, kFontPoints);
}
} // namespace

std::array<QCheckBox*, 17> TVoVodariZoForm::FlagBoxes() const {
    std::array<QCheckBox*, 17> boxes{};
    for (std::size_t i = 0; i < boxes.size(); ++i)
        boxes[i] = this->*kFlagBoxes[i];
    return boxes;
}

void TVoVodariZoForm::CreateControls() {
    setObjectName(QStringLiteral("VoVodariZoForm"));
    setWindowTitle(QStringLiteral("Korvane Weapon Editor"));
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

    for (const TControlRow& row : kWindowControls)
        Create(*this, row);
    for (const TPageRow& page : kPages) {
        auto* sheet = new QWidget;
        sheet->setObjectName(QLatin1String(page.SheetName));
        WeaponPage->addTab(sheet, QString::fromUtf8(page.TabCaption));
        auto* group = new QGroupBox(QString::fromUtf8(page.GroupCaption), sheet);
        group->setObjectName(QLatin1String(page.GroupName));
        group->setGeometry(0, 0, page.GroupWidth, page.GroupHeight);
        this->*page.Sheet = sheet;
        this->*page.Group = group;
    }
    for (const TControlRow& row : kPageControls)
        Create(*this, row);

    std::array<int, kFlagGroupCount> boxesInGroup{};
    for (std::size_t i = 0; i < kFlags.size(); ++i) {
        const auto group = static_cast<std::size_t>(kFlags[i].Group - 1);
        const QPoint origin = kFlagGroupOrigins[group];
        auto* box =
            new QCheckBox(QString::fromUtf8(kFlags[i].Caption.data(),
                                            static_cast<qsizetype>(kFlags[i].Caption.size())),
                          GroupBox3);
        box->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        box->setGeometry(origin.x(), origin.y() + kFlagPitch * boxesInGroup[group]++, kFlagBoxW,
                         kFlagBoxH);
        this->*kFlagBoxes[i] = box;
    }

    for (const char* fireType : kFireTypes)
        ComboBox1->addItem(QLatin1String(fireType));
    for (int code = 0; code <= 3; ++code)
        ComboBox3->addItem(QString::fromStdString(SkillCodeToName(std::to_string(code))));
    for (QComboBox* box : {ComboBox1, ComboBox2, ComboBox3})
        box->setCurrentIndex(-1);

    auto* picture = new TFittedPicture(GroupBox5);
    picture->setObjectName(QStringLiteral("AboutImage"));
    picture->setPixmap(QPixmap(QStringLiteral(":/images/about.png")));
    picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto* aboutLayout = new QVBoxLayout(GroupBox5);
    aboutLayout->setContentsMargins(0, 0, 0, 0);
    aboutLayout->addWidget(picture);
    AboutImage = picture;

    WeaponBox->setEnabled(false);
    GunAimBox->setEnabled(false);
    WeaponPage->setTabVisible(WeaponPage->indexOf(TabSheet4), false);
    WeaponPage->setCurrentIndex(0);

    setTabOrder(WeaponBox, WeaponPage);
    setTabOrder(WeaponPage, SaveButton);
    setTabOrder(SaveButton, SaveAsButton);
    setTabOrder(SaveAsButton, ExitButton);
    setTabOrder(ExitButton, LoadButton);
}
