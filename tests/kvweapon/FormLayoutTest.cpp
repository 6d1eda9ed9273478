#include "kvweapon.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include <limits>
#include <memory>

namespace {
constexpr int kMaxLength = std::numeric_limits<int>::max();

// Labels size themselves to their text: a zero width in the table stands for that.
constexpr int kFitsText = 0;

QString CaptionOf(const QWidget* Widget) {
    if (const auto* label = qobject_cast<const QLabel*>(Widget))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(Widget))
        return button->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(Widget))
        return group->title();
    if (const auto* edit = qobject_cast<const QLineEdit*>(Widget))
        return edit->text();
    if (const auto* box = qobject_cast<const QComboBox*>(Widget))
        return box->currentText();
    return {};
}

void AddControl(QWidget* Widget, const char* Name, const char* Kind, QWidget* Parent, QRect Place,
                const QString& Caption = {}) {
    QTest::newRow(Name) << Widget << QString::fromLatin1(Name) << QString::fromLatin1(Kind)
                        << Parent << Place << Caption;
}

void AddLabel(QWidget* Widget, const char* Name, QWidget* Parent, int X, int Y,
              const QString& Caption) {
    AddControl(Widget, Name, "QLabel", Parent, QRect(X, Y, kFitsText, 13), Caption);
}

void AddEdit(QWidget* Widget, const char* Name, QWidget* Parent, int X, int Y, int Width = 121) {
    AddControl(Widget, Name, "QLineEdit", Parent, QRect(X, Y, Width, 21));
}

void AddCheckBox(QWidget* Widget, const char* Name, QWidget* Parent, int X, int Y,
                 const QString& Caption) {
    AddControl(Widget, Name, "QCheckBox", Parent, QRect(X, Y, 97, 17), Caption);
}

// The bounding box of the pixels that differ from Background.
QRect PaintedArea(const QImage& Image, QRgb Background) {
    QRect area;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            if (Image.pixel(x, y) != Background)
                area |= QRect(x, y, 1, 1);
    return area;
}
} // namespace

class FormLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void controls_data();
    void controls();
    void pages_data();
    void pages();
    void comboBoxes_data();
    void comboBoxes();
    void flagBoxesAreCheckBoxesInOrder();
    void window();
    void fontAndColoursReachEveryControl();
    void focusOrder();
    void startState();
    void aboutPicture();

private:
    // Never shown: the checks are of the state before the window first opens.
    std::unique_ptr<TVoVodariZoForm> Form;
};

void FormLayoutTest::initTestCase() {
    Form = std::make_unique<TVoVodariZoForm>();
}

void FormLayoutTest::cleanupTestCase() {
    Form.reset();
}

void FormLayoutTest::controls_data() {
    QTest::addColumn<QWidget*>("widget");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QWidget*>("parent");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("caption");

    TVoVodariZoForm& f = *Form;
    QWidget* window = &f;
    AddLabel(f.Label1, "Label1", window, 8, 8, "Weapons:");
    AddControl(f.WeaponBox, "WeaponBox", "TEntryComboBox", window, QRect(64, 8, 145, 21));
    AddControl(f.WeaponPage, "WeaponPage", "QTabWidget", window, QRect(8, 32, 401, 225));
    AddControl(f.SaveButton, "SaveButton", "QPushButton", window, QRect(80, 256, 75, 25), "&Save");
    AddControl(f.SaveAsButton, "SaveAsButton", "QPushButton", window, QRect(152, 256, 75, 25),
               "&Save As");
    AddControl(f.ExitButton, "ExitButton", "QPushButton", window, QRect(336, 256, 75, 25), "&Exit");
    AddControl(f.LoadButton, "LoadButton", "QPushButton", window, QRect(8, 256, 75, 25), "&Load");
    AddControl(f.StatusBar, "StatusBar", "QStatusBar", window, QRect(0, 282, 415, 19));

    AddControl(f.GroupBox1, "GroupBox1", "QGroupBox", f.TabSheet1, QRect(0, 0, 393, 193),
               "General");
    AddControl(f.GroupBox2, "GroupBox2", "QGroupBox", f.TabSheet2, QRect(0, 0, 393, 193),
               "Animation");
    AddControl(f.GroupBox3, "GroupBox3", "QGroupBox", f.TabSheet3, QRect(0, 0, 393, 193), "Flags:");
    AddControl(f.GroupBox4, "GroupBox4", "QGroupBox", f.TabSheet4, QRect(0, 0, 265, 201),
               "Gun Aiming:");
    AddControl(f.GroupBox5, "GroupBox5", "QGroupBox", f.TabSheet5, QRect(0, 0, 393, 193), "&About");

    QWidget* general = f.GroupBox1;
    AddLabel(f.Label2, "Label2", general, 8, 16, "Weapon Name:");
    AddEdit(f.Edit1, "Edit1", general, 8, 32);
    AddLabel(f.Label3, "Label3", general, 8, 56, "Fire Type:");
    AddControl(f.ComboBox1, "ComboBox1", "QComboBox", general, QRect(8, 72, 121, 21));
    AddLabel(f.Label4, "Label4", general, 8, 96, "Target Range:");
    AddEdit(f.Edit2, "Edit2", general, 8, 112);
    AddLabel(f.Label5, "Label5", general, 8, 136, "Weapon Range:");
    AddEdit(f.Edit3, "Edit3", general, 8, 152);
    AddLabel(f.Label6, "Label6", general, 136, 16, "Model ID:");
    AddEdit(f.Edit4, "Edit4", general, 136, 32);
    AddLabel(f.Label7, "Label7", general, 136, 56, "Model ID 2:");
    AddEdit(f.Edit5, "Edit5", general, 136, 72);
    AddLabel(f.Label8, "Label8", general, 136, 96, "Weapon Slot:");
    AddControl(f.ComboBox2, "ComboBox2", "QComboBox", general, QRect(136, 112, 121, 21));
    AddLabel(f.Label9, "Label9", general, 136, 136, "Animation Group:");
    AddEdit(f.Edit6, "Edit6", general, 136, 152);
    AddLabel(f.Label10, "Label10", general, 264, 16, "Weapon slot:");
    AddEdit(f.Edit7, "Edit7", general, 264, 32);
    AddLabel(f.Label11, "Label11", general, 264, 56, "Ammo Clip:");
    AddEdit(f.Edit8, "Edit8", general, 264, 72);
    AddLabel(f.Label12, "Label12", general, 264, 96, "Fire Offset x, y, z:");
    AddEdit(f.Edit9, "Edit9", general, 264, 112, 41);
    AddEdit(f.Edit10, "Edit10", general, 304, 112, 41);
    AddEdit(f.Edit11, "Edit11", general, 344, 112, 41);
    AddLabel(f.Label13, "Label13", general, 264, 136, "Skill Level:");
    AddControl(f.ComboBox3, "ComboBox3", "QComboBox", general, QRect(264, 152, 121, 21));

    QWidget* animation = f.GroupBox2;
    AddLabel(f.Label14, "Label14", animation, 8, 16, "Level to get weapon skill level:");
    AddEdit(f.Edit12, "Edit12", animation, 8, 32);
    AddLabel(f.Label15, "Label15", animation, 8, 56, "Accuracy (0.5 - 2.0f):");
    AddEdit(f.Edit13, "Edit13", animation, 8, 72);
    AddLabel(f.Label16, "Label16", animation, 8, 96, "Move speed (0.5 - 1.5):");
    AddEdit(f.Edit14, "Edit14", animation, 8, 112);
    AddLabel(f.Label17, "Label17", animation, 8, 136, "Anim Loop start, end, fire:");
    AddEdit(f.Edit15, "Edit15", animation, 6, 152, 41);
    AddEdit(f.Edit16, "Edit16", animation, 48, 152, 41);
    AddEdit(f.Edit17, "Edit17", animation, 89, 152, 41);
    AddLabel(f.Label18, "Label18", animation, 136, 16, "Anim 2 Loop start, end, fire:");
    AddEdit(f.Edit18, "Edit18", animation, 134, 32, 41);
    AddEdit(f.Edit19, "Edit19", animation, 176, 32, 41);
    AddEdit(f.Edit20, "Edit20", animation, 217, 32, 41);
    AddLabel(f.Label19, "Label19", animation, 136, 56, "Breakout Time:");
    AddEdit(f.Edit21, "Edit21", animation, 136, 72);
    AddLabel(f.Label20, "Label20", animation, 264, 16, "Speed:");
    AddEdit(f.Edit22, "Edit22", animation, 264, 32);
    AddLabel(f.Label21, "Label21", animation, 264, 56, "Radius:");
    AddEdit(f.Edit23, "Edit23", animation, 264, 72);
    AddLabel(f.Label22, "Label22", animation, 264, 96, "Life Span:");
    AddEdit(f.Edit24, "Edit24", animation, 264, 112);
    AddLabel(f.Label23, "Label23", animation, 264, 136, "Spread:");
    AddEdit(f.Edit25, "Edit25", animation, 264, 152);

    QWidget* flags = f.GroupBox3;
    AddLabel(f.Label26, "Label26", flags, 8, 16, "1st:");
    AddCheckBox(f.CheckBox1, "CheckBox1", flags, 8, 32, "Can Aim");
    AddCheckBox(f.CheckBox2, "CheckBox2", flags, 8, 48, "Aim With Arm");
    AddCheckBox(f.CheckBox3, "CheckBox3", flags, 8, 64, "1st Person");
    AddCheckBox(f.CheckBox4, "CheckBox4", flags, 8, 80, "Only Free Aim");
    AddLabel(f.Label27, "Label27", flags, 8, 104, "2nd:");
    AddCheckBox(f.CheckBox5, "CheckBox5", flags, 8, 120, "Move Aim");
    AddCheckBox(f.CheckBox6, "CheckBox6", flags, 8, 136, "Move Fire");
    AddLabel(f.Label28, "Label28", flags, 96, 16, "3rd:");
    AddCheckBox(f.CheckBox7, "CheckBox7", flags, 104, 32, "Throw");
    AddCheckBox(f.CheckBox8, "CheckBox8", flags, 104, 48, "Heavy");
    AddCheckBox(f.CheckBox9, "CheckBox9", flags, 104, 64, "Continuois Fire");
    AddCheckBox(f.CheckBox10, "CheckBox10", flags, 104, 80, "Twin Pistol");
    AddLabel(f.Label29, "Label29", flags, 104, 104, "4th:");
    AddCheckBox(f.CheckBox11, "CheckBox11", flags, 104, 120, "Reload");
    AddCheckBox(f.CheckBox12, "CheckBox12", flags, 104, 136, "Crouch Fire");
    AddCheckBox(f.CheckBox13, "CheckBox13", flags, 104, 152, "Reload to Start");
    AddCheckBox(f.CheckBox14, "CheckBox14", flags, 104, 168, "Long Reload");
    AddLabel(f.Label30, "Label30", flags, 208, 16, "5th:");
    AddCheckBox(f.CheckBox15, "CheckBox15", flags, 208, 32, "Slows Down");
    AddCheckBox(f.CheckBox16, "CheckBox16", flags, 208, 48, "Random Speed");
    AddCheckBox(f.CheckBox17, "CheckBox17", flags, 208, 64, "Expands");

    QWidget* gunAim = f.GroupBox4;
    AddControl(f.GunAimBox, "GunAimBox", "TEntryComboBox", gunAim, QRect(8, 16, 121, 21));
    AddLabel(f.Label37, "Label37", gunAim, 136, 0, "Name:");
    AddEdit(f.Edit34, "Edit34", gunAim, 136, 16);
    AddLabel(f.Label24, "Label24", gunAim, 8, 40, "Aim X:");
    AddEdit(f.Edit26, "Edit26", gunAim, 8, 56);
    AddLabel(f.Label25, "Label25", gunAim, 8, 80, "Aim Y:");
    AddEdit(f.Edit27, "Edit27", gunAim, 8, 96);
    AddLabel(f.Label31, "Label31", gunAim, 136, 40, "Duck X:");
    AddEdit(f.Edit28, "Edit28", gunAim, 136, 56);
    AddLabel(f.Label32, "Label32", gunAim, 136, 80, "Duck Y:");
    AddEdit(f.Edit29, "Edit29", gunAim, 136, 96);
    AddLabel(f.Label33, "Label33", gunAim, 8, 120, "Reload A:");
    AddEdit(f.Edit30, "Edit30", gunAim, 8, 136);
    AddLabel(f.Label34, "Label34", gunAim, 8, 160, "Reload B:");
    AddEdit(f.Edit31, "Edit31", gunAim, 8, 176);
    AddLabel(f.Label36, "Label36", gunAim, 136, 120, "Crouch Reload A:");
    AddEdit(f.Edit32, "Edit32", gunAim, 136, 136);
    AddLabel(f.Label35, "Label35", gunAim, 136, 160, "Crouch Reload B:");
    AddEdit(f.Edit33, "Edit33", gunAim, 136, 176);
}

void FormLayoutTest::controls() {
    QFETCH(QWidget*, widget);
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QWidget*, parent);
    QFETCH(QRect, place);
    QFETCH(QString, caption);

    QVERIFY2(widget, "the member was never set");
    QCOMPARE(widget->objectName(), name);
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), kind);
    QVERIFY(parent);
    QCOMPARE(widget->parentWidget(), parent);
    const QString shown = CaptionOf(widget);
    if (shown != caption) {
        // Too wide for the room its neighbours leave: shortened, and whole as its tooltip.
        QVERIFY2(shown.endsWith(QChar(0x2026)) && caption.startsWith(shown.chopped(1)),
                 qPrintable(shown));
        QCOMPARE(widget->toolTip(), caption);
    }
    if (place.width() == kFitsText) {
        QCOMPARE(widget->pos(), place.topLeft());
        QCOMPARE(widget->height(), place.height());
        const int textWidth = widget->fontMetrics().horizontalAdvance(shown);
        QVERIFY2(
            widget->width() >= textWidth && widget->width() <= textWidth + 4,
            qPrintable(
                QStringLiteral("width %1 for text %2 wide").arg(widget->width()).arg(textWidth)));
    } else {
        QCOMPARE(widget->geometry(), place);
    }
}

void FormLayoutTest::pages_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QWidget*>("sheet");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tab");
    QTest::addColumn<bool>("visible");

    QTest::newRow("General") << 0 << Form->TabSheet1 << "TabSheet1"
                             << "General" << true;
    QTest::newRow("Animation") << 1 << Form->TabSheet2 << "TabSheet2"
                               << "Animation" << true;
    QTest::newRow("Flags") << 2 << Form->TabSheet3 << "TabSheet3"
                           << "Flags" << true;
    QTest::newRow("Gun Aiming") << 3 << Form->TabSheet4 << "TabSheet4"
                                << "Gun Aiming" << false;
    QTest::newRow("About") << 4 << Form->TabSheet5 << "TabSheet5"
                           << "&About" << true;
}

void FormLayoutTest::pages() {
    QFETCH(int, index);
    QFETCH(QWidget*, sheet);
    QFETCH(QString, name);
    QFETCH(QString, tab);
    QFETCH(bool, visible);

    QCOMPARE(Form->WeaponPage->count(), 5);
    QVERIFY(sheet);
    QCOMPARE(Form->WeaponPage->widget(index), sheet);
    QCOMPARE(sheet->objectName(), name);
    QCOMPARE(Form->WeaponPage->tabText(index), tab);
    QCOMPARE(Form->WeaponPage->isTabVisible(index), visible);
}

void FormLayoutTest::comboBoxes_data() {
    QTest::addColumn<QComboBox*>("box");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<QStringList>("items");

    QTest::newRow("fire type") << Form->ComboBox1 << true
                               << QStringList{"MELEE",       "PROJECTILE", "INSTANT_HIT",
                                              "AREA_EFFECT", "USE",        "CAMERA"};
    QTest::newRow("weapon slot") << Form->ComboBox2 << true << QStringList{};
    QTest::newRow("skill level") << Form->ComboBox3 << true
                                 << QStringList{"POOR", "STD", "PRO", "PRO2"};
    QTest::newRow("weapons") << static_cast<QComboBox*>(Form->WeaponBox) << false << QStringList{};
    QTest::newRow("gun aims") << static_cast<QComboBox*>(Form->GunAimBox) << false << QStringList{};
}

void FormLayoutTest::comboBoxes() {
    QFETCH(QComboBox*, box);
    QFETCH(bool, editable);
    QFETCH(QStringList, items);

    QVERIFY(box);
    QStringList shown;
    for (int i = 0; i < box->count(); ++i)
        shown << box->itemText(i);
    QCOMPARE(shown, items);
    QCOMPARE(box->currentIndex(), -1);
    QCOMPARE(box->currentText(), QString());
    QCOMPARE(box->isEditable(), editable);
    if (editable) {
        // Typing must never grow the list of suggestions.
        QCOMPARE(box->insertPolicy(), QComboBox::NoInsert);
        QCOMPARE(box->lineEdit()->maxLength(), kMaxLength);
    }
}

void FormLayoutTest::flagBoxesAreCheckBoxesInOrder() {
    const std::array<QCheckBox*, 17> expected{
        Form->CheckBox1,  Form->CheckBox2,  Form->CheckBox3,  Form->CheckBox4,  Form->CheckBox5,
        Form->CheckBox6,  Form->CheckBox7,  Form->CheckBox8,  Form->CheckBox9,  Form->CheckBox10,
        Form->CheckBox11, Form->CheckBox12, Form->CheckBox13, Form->CheckBox14, Form->CheckBox15,
        Form->CheckBox16, Form->CheckBox17,
    };
    QVERIFY(Form->FlagBoxes() == expected);
    QCOMPARE(Form->findChildren<QCheckBox*>().size(), 17);
}

void FormLayoutTest::window() {
    QVERIFY(Form->isWindow());
    // The placeholder marks unsaved changes; the caption shown is checked with them.
    QCOMPARE(Form->windowTitle(), QStringLiteral("Korvane Weapon Editor[*]"));
    QVERIFY(!Form->isWindowModified());
    QCOMPARE(Form->pos(), QPoint(206, 153));
    QCOMPARE(Form->size(), QSize(415, 301));
    QCOMPARE(Form->minimumSize(), QSize(415, 301));
    QCOMPARE(Form->maximumSize(), QSize(415, 301));

    const Qt::WindowFlags flags = Form->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
}

void FormLayoutTest::fontAndColoursReachEveryControl() {
    // The window's own face first, then the one of the closest widths that the README's
    // commands install; the second is what a Debian machine draws with.
    const QStringList families{"MS Sans Serif", "Liberation Sans"};
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    QCOMPARE(Form->palette().color(QPalette::Window), buttonFace);

    const QList<QWidget*> widgets = Form->findChildren<QWidget*>();
    QVERIFY(widgets.size() > 100);
    for (const QWidget* widget : widgets) {
        if (widget->window() != Form.get())
            continue; // popups keep the application's look
        const QByteArray name =
            widget->objectName().toLatin1() + " (" + widget->metaObject()->className() + ")";
        QVERIFY2(widget->font().families() == families, name.constData());
        QVERIFY2(widget->font().pointSize() == 8, name.constData());
        QVERIFY2(families.contains(widget->fontInfo().family()),
                 qPrintable(name + " draws with " + widget->fontInfo().family()));
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            QVERIFY2(widget->palette().color(QPalette::Active, role) == QColor(Qt::red),
                     name.constData());
    }
}

void FormLayoutTest::focusOrder() {
    const QList<QWidget*> expected{Form->WeaponBox,    Form->WeaponPage, Form->SaveButton,
                                   Form->SaveAsButton, Form->ExitButton, Form->LoadButton};
    QList<QWidget*> visited;
    QWidget* widget = Form->WeaponBox;
    for (int step = 0; step < 1000; ++step) {
        if (expected.contains(widget) && !visited.contains(widget))
            visited << widget;
        widget = widget->nextInFocusChain();
        if (widget == Form->WeaponBox)
            break;
    }
    QCOMPARE(widget, Form->WeaponBox);
    QCOMPARE(visited, expected);
}

void FormLayoutTest::startState() {
    QCOMPARE(Form->WeaponPage->currentWidget(), Form->TabSheet1);
    QVERIFY(!Form->WeaponBox->isEnabled());
    QVERIFY(!Form->GunAimBox->isEnabled());
    // Every other control of the window and of the pages starts enabled.
    for (const QWidget* widget : Form->findChildren<QWidget*>()) {
        const QWidget* parent = widget->parentWidget();
        const bool control = parent == Form.get() || qobject_cast<const QGroupBox*>(parent);
        if (control && widget != Form->WeaponBox && widget != Form->GunAimBox)
            QVERIFY2(widget->isEnabled(), qPrintable(widget->objectName()));
    }

    QCOMPARE(Form->StatusBar->currentMessage(), QString());
    QVERIFY(!Form->StatusBar->isSizeGripEnabled());

    // Thirty-four edits and the three typed combo boxes' editors.
    const QList<QLineEdit*> edits = Form->findChildren<QLineEdit*>();
    QCOMPARE(edits.size(), 37);
    for (const QLineEdit* edit : edits) {
        QVERIFY2(edit->text().isEmpty(), qPrintable(edit->objectName()));
        QVERIFY2(edit->maxLength() == kMaxLength, qPrintable(edit->objectName()));
    }
    for (const QCheckBox* box : Form->findChildren<QCheckBox*>()) {
        QCOMPARE(box->checkState(), Qt::Unchecked);
        QVERIFY(!box->isTristate());
    }
}

void FormLayoutTest::aboutPicture() {
    const QImage source(QStringLiteral(":/images/about.png"));
    QCOMPARE(source.size(), QSize(300, 180));
    QVERIFY(!source.hasAlphaChannel());

    // Read only when its page is first shown, which most starts never do.
    TVoVodariZoForm form;
    QLabel* image = form.AboutImage;
    QVERIFY(image);
    QCOMPARE(image->objectName(), QStringLiteral("AboutImage"));
    QVERIFY(image->inherits("QLabel"));
    QCOMPARE(image->parentWidget(), form.GroupBox5);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(image->pixmap().isNull());
    form.WeaponPage->setCurrentWidget(form.TabSheet5);
    QCOMPARE(image->pixmap().size(), QSize(300, 180));

    form.GroupBox5->layout()->activate();
    QCOMPARE(form.GroupBox5->size(), QSize(393, 193));
    QCOMPARE(image->geometry(), form.GroupBox5->contentsRect());

    // The picture is drawn as large as fits, centred and in its own proportions.
    const QImage shown = image->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect area = PaintedArea(shown, image->palette().color(QPalette::Window).rgb());
    const QRect bounds = image->contentsRect();
    QVERIFY(!area.isEmpty());
    QVERIFY2(qAbs(area.width() * 180 - area.height() * 300) <= 300,
             qPrintable(QStringLiteral("drawn %1 x %2").arg(area.width()).arg(area.height())));
    QVERIFY(qAbs(area.width() - bounds.width()) <= 1 || qAbs(area.height() - bounds.height()) <= 1);
    QVERIFY(bounds.contains(area));
    QVERIFY(qAbs(area.center().x() - bounds.center().x()) <= 1);
    QVERIFY(qAbs(area.center().y() - bounds.center().y()) <= 1);
}

QTEST_MAIN(FormLayoutTest)
#include "FormLayoutTest.moc"
