/*
 * Builds the editor window without loading a file and compares what a user would first see with
 * tables of expected names, classes, parents, places, captions and start values. The tests share
 * one form, which they only read, because a change made in one would be seen by those that run
 * later; the picture test has to show a window, so it makes its own. A slot ending in _data fills
 * a table, and Qt Test then runs the slot of the same name once for each row of it. The helpers at
 * the top write those rows, read a control's caption whatever its class, and measure what was
 * drawn.
 */
#include "AboutPage.h"
#include "AnimationPage.h"
#include "FlagsPage.h"
#include "FormChild.h"
#include "GeneralPage.h"
#include "GunAimingPage.h"
#include "kvweapon.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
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
// A QLineEdit holds 32767 characters unless told otherwise, so finding this value proves that the
// limit was raised on purpose.
constexpr int kMaxLength = std::numeric_limits<int>::max();

// Labels size themselves to their text: a zero width in the table stands for that.
constexpr int kFitsText = 0;

// Tries one class after another, since the caption has a different getter in each; qobject_cast
// gives null for a wrong class. QAbstractButton covers both push buttons and check boxes. Edits
// and combo boxes give their current text, so a table row without a caption also checks that they
// start empty.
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
    // Tab widgets and status bars end here. The null string compares equal to the empty caption of
    // their rows.
    return {};
}

// The values must be streamed in the order and with the exact types of the columns declared in
// controls_data, or Qt Test stops on the mismatch. The object name doubles as the row name, so a
// failure tells which control it was.
void AddControl(QWidget* Widget, const char* Name, const char* Kind, QWidget* Parent, QRect Place,
                const QString& Caption = {}) {
    QTest::newRow(Name) << Widget << QString::fromLatin1(Name) << QString::fromLatin1(Kind)
                        << Parent << Place << Caption;
}

// Only the height, 13, is fixed for labels. The zero width sends the row to the branch of
// controls() that measures the text instead of comparing the whole rectangle.
void AddLabel(QWidget* Widget, const char* Name, QWidget* Parent, int X, int Y,
              const QString& Caption) {
    AddControl(Widget, Name, "QLabel", Parent, QRect(X, Y, kFitsText, 13), Caption);
}

// The default width suits a full column; the edits that stand three to a column pass 41.
void AddEdit(QWidget* Widget, const char* Name, QWidget* Parent, int X, int Y, int Width = 121) {
    AddControl(Widget, Name, "QLineEdit", Parent, QRect(X, Y, Width, 21));
}

void AddCheckBox(QWidget* Widget, const char* Name, QWidget* Parent, int X, int Y,
                 const QString& Caption) {
    AddControl(Widget, Name, "QCheckBox", Parent, QRect(X, Y, 97, 17), Caption);
}

// The bounding box of the pixels that differ from Background.
QRect PaintedArea(const QImage& Image, QRgb Background) {
    // A default QRect is null, and uniting it with another gives that other one, so the first
    // differing pixel starts the box. Pixels at (10, 4) and (12, 9) give a box at (10, 4), 3 wide
    // and 6 high. If nothing differs the result stays empty, which the caller has to check.
    // Background must be opaque and the image without transparency, since the comparison includes
    // alpha.
    QRect area;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            if (Image.pixel(x, y) != Background)
                area |= QRect(x, y, 1, 1);
    return area;
}
} // namespace

// Qt Test finds the tests through the private slots and runs them in the order declared here.
// initTestCase and cleanupTestCase are names it knows and calls once, around all the others.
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

// Runs before the first data function, which matters because those functions already put pointers
// to the form's controls in their rows.
void FormLayoutTest::initTestCase() {
    Form = std::make_unique<TVoVodariZoForm>();
}

// Widgets must be gone before the QApplication is, so the form is destroyed here and not left to
// the end of the program.
void FormLayoutTest::cleanupTestCase() {
    Form.reset();
}

// The expected layout, one row for each control. A place is relative to the parent named in the
// same row, so moving a group box does not alter the rows of what it holds.
void FormLayoutTest::controls_data() {
    QTest::addColumn<QWidget*>("widget");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QWidget*>("parent");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("caption");

    TVoVodariZoForm& f = *Form;
    QWidget* window = &f;
    // The window's own children. The numbers tie in with the window size that window() checks: the
    // status bar starts at 282 and is 19 high, which ends at 301, the window's height. Neighbours
    // may share pixels, as Load covers x 8 to 82 and Save starts at 80, so keep to the exact
    // numbers and assume no gap.
    AddLabel(Label1(f), "Label1", window, 8, 8, "Weapons:");
    AddControl(WeaponBox(f), "WeaponBox", "TEntryComboBox", window, QRect(64, 8, 145, 21));
    AddControl(WeaponPage(f), "WeaponPage", "QTabWidget", window, QRect(8, 32, 401, 225));
    AddControl(SaveButton(f), "SaveButton", "QPushButton", window, QRect(80, 256, 75, 25), "&Save");
    AddControl(SaveAsButton(f), "SaveAsButton", "QPushButton", window, QRect(152, 256, 75, 25),
               "&Save As");
    AddControl(ExitButton(f), "ExitButton", "QPushButton", window, QRect(336, 256, 75, 25),
               "&Exit");
    AddControl(LoadButton(f), "LoadButton", "QPushButton", window, QRect(8, 256, 75, 25), "&Load");
    AddControl(StatusBar(f), "StatusBar", "QStatusBar", window, QRect(0, 282, 415, 19));

    // Here the parent is the page and not the tab widget; that the page sits in the right tab is
    // left to pages(). An ampersand belongs to the caption, since the getters return the text with
    // its shortcut mark.
    AddControl(f.General()->GroupBox1, "GroupBox1", "QGroupBox", f.General(), QRect(0, 0, 393, 193),
               "General");
    AddControl(f.Animation()->GroupBox2, "GroupBox2", "QGroupBox", f.Animation(),
               QRect(0, 0, 393, 193), "Animation");
    AddControl(f.Flags()->GroupBox3, "GroupBox3", "QGroupBox", f.Flags(), QRect(0, 0, 393, 193),
               "Flags:");
    AddControl(f.GunAiming()->GroupBox4, "GroupBox4", "QGroupBox", f.GunAiming(),
               QRect(0, 0, 265, 201), "Gun Aiming:");
    AddControl(f.About()->GroupBox5, "GroupBox5", "QGroupBox", f.About(), QRect(0, 0, 393, 193),
               "&About");

    // From here on the parent is the group box, so y counts from its top edge, title included.
    QWidget* general = f.General()->GroupBox1;
    AddLabel(f.General()->Label2, "Label2", general, 8, 16, "Weapon Name:");
    AddEdit(f.General()->Edit1, "Edit1", general, 8, 32);
    AddLabel(f.General()->Label3, "Label3", general, 8, 56, "Fire Type:");
    AddControl(f.General()->ComboBox1, "ComboBox1", "QComboBox", general, QRect(8, 72, 121, 21));
    AddLabel(f.General()->Label4, "Label4", general, 8, 96, "Target Range:");
    AddEdit(f.General()->Edit2, "Edit2", general, 8, 112);
    AddLabel(f.General()->Label5, "Label5", general, 8, 136, "Weapon Range:");
    AddEdit(f.General()->Edit3, "Edit3", general, 8, 152);
    AddLabel(f.General()->Label6, "Label6", general, 136, 16, "Model ID:");
    AddEdit(f.General()->Edit4, "Edit4", general, 136, 32);
    AddLabel(f.General()->Label7, "Label7", general, 136, 56, "Model ID 2:");
    AddEdit(f.General()->Edit5, "Edit5", general, 136, 72);
    AddLabel(f.General()->Label8, "Label8", general, 136, 96, "Weapon Slot:");
    AddControl(f.General()->ComboBox2, "ComboBox2", "QComboBox", general, QRect(136, 112, 121, 21));
    AddLabel(f.General()->Label9, "Label9", general, 136, 136, "Animation Group:");
    AddEdit(f.General()->Edit6, "Edit6", general, 136, 152);
    AddLabel(f.General()->Label10, "Label10", general, 264, 16, "Weapon slot:");
    AddEdit(f.General()->Edit7, "Edit7", general, 264, 32);
    AddLabel(f.General()->Label11, "Label11", general, 264, 56, "Ammo Clip:");
    AddEdit(f.General()->Edit8, "Edit8", general, 264, 72);
    AddLabel(f.General()->Label12, "Label12", general, 264, 96, "Fire Offset x, y, z:");
    // The three offset edits stand 40 apart and are 41 wide, so neighbours share one column of
    // pixels.
    AddEdit(f.General()->Edit9, "Edit9", general, 264, 112, 41);
    AddEdit(f.General()->Edit10, "Edit10", general, 304, 112, 41);
    AddEdit(f.General()->Edit11, "Edit11", general, 344, 112, 41);
    AddLabel(f.General()->Label13, "Label13", general, 264, 136, "Skill Level:");
    AddControl(f.General()->ComboBox3, "ComboBox3", "QComboBox", general, QRect(264, 152, 121, 21));

    QWidget* animation = f.Animation()->GroupBox2;
    // The table holds the whole caption even where the column is narrow: this label starts at x 8
    // and the next one on its line at 136, which leaves 128 pixels. controls() accepts a shortened
    // text on the window, but only as a beginning of what is written here.
    AddLabel(f.Animation()->Label14, "Label14", animation, 8, 16,
             "Level to get weapon skill level:");
    AddEdit(f.Animation()->Edit12, "Edit12", animation, 8, 32);
    AddLabel(f.Animation()->Label15, "Label15", animation, 8, 56, "Accuracy (0.5 - 2.0f):");
    AddEdit(f.Animation()->Edit13, "Edit13", animation, 8, 72);
    AddLabel(f.Animation()->Label16, "Label16", animation, 8, 96, "Move speed (0.5 - 1.5):");
    AddEdit(f.Animation()->Edit14, "Edit14", animation, 8, 112);
    AddLabel(f.Animation()->Label17, "Label17", animation, 8, 136, "Anim Loop start, end, fire:");
    // The steps within these groups of three are uneven: 6, 48, 89 here and 134, 176, 217 in the
    // next column, that is 42 and then 41.
    AddEdit(f.Animation()->Edit15, "Edit15", animation, 6, 152, 41);
    AddEdit(f.Animation()->Edit16, "Edit16", animation, 48, 152, 41);
    AddEdit(f.Animation()->Edit17, "Edit17", animation, 89, 152, 41);
    AddLabel(f.Animation()->Label18, "Label18", animation, 136, 16,
             "Anim 2 Loop start, end, fire:");
    AddEdit(f.Animation()->Edit18, "Edit18", animation, 134, 32, 41);
    AddEdit(f.Animation()->Edit19, "Edit19", animation, 176, 32, 41);
    AddEdit(f.Animation()->Edit20, "Edit20", animation, 217, 32, 41);
    AddLabel(f.Animation()->Label19, "Label19", animation, 136, 56, "Breakout Time:");
    AddEdit(f.Animation()->Edit21, "Edit21", animation, 136, 72);
    AddLabel(f.Animation()->Label20, "Label20", animation, 264, 16, "Speed:");
    AddEdit(f.Animation()->Edit22, "Edit22", animation, 264, 32);
    AddLabel(f.Animation()->Label21, "Label21", animation, 264, 56, "Radius:");
    AddEdit(f.Animation()->Edit23, "Edit23", animation, 264, 72);
    AddLabel(f.Animation()->Label22, "Label22", animation, 264, 96, "Life Span:");
    AddEdit(f.Animation()->Edit24, "Edit24", animation, 264, 112);
    AddLabel(f.Animation()->Label23, "Label23", animation, 264, 136, "Spread:");
    AddEdit(f.Animation()->Edit25, "Edit25", animation, 264, 152);

    QWidget* flags = f.Flags()->GroupBox3;
    AddLabel(f.Flags()->Label26, "Label26", flags, 8, 16, "1st:");
    // Captions are compared letter by letter, so a wording changed in the window has to be changed
    // here too. The boxes are 17 high and the rows of a group 16 apart.
    AddCheckBox(f.Flags()->CheckBox1, "CheckBox1", flags, 8, 32, "Can Aim");
    AddCheckBox(f.Flags()->CheckBox2, "CheckBox2", flags, 8, 48, "Aim With Arm");
    AddCheckBox(f.Flags()->CheckBox3, "CheckBox3", flags, 8, 64, "1st Person");
    AddCheckBox(f.Flags()->CheckBox4, "CheckBox4", flags, 8, 80, "Only Free Aim");
    AddLabel(f.Flags()->Label27, "Label27", flags, 8, 104, "2nd:");
    AddCheckBox(f.Flags()->CheckBox5, "CheckBox5", flags, 8, 120, "Move Aim");
    AddCheckBox(f.Flags()->CheckBox6, "CheckBox6", flags, 8, 136, "Move Fire");
    AddLabel(f.Flags()->Label28, "Label28", flags, 96, 16, "3rd:");
    AddCheckBox(f.Flags()->CheckBox7, "CheckBox7", flags, 104, 32, "Throw");
    AddCheckBox(f.Flags()->CheckBox8, "CheckBox8", flags, 104, 48, "Heavy");
    AddCheckBox(f.Flags()->CheckBox9, "CheckBox9", flags, 104, 64, "Continuois Fire");
    AddCheckBox(f.Flags()->CheckBox10, "CheckBox10", flags, 104, 80, "Twin Pistol");
    AddLabel(f.Flags()->Label29, "Label29", flags, 104, 104, "4th:");
    AddCheckBox(f.Flags()->CheckBox11, "CheckBox11", flags, 104, 120, "Reload");
    AddCheckBox(f.Flags()->CheckBox12, "CheckBox12", flags, 104, 136, "Crouch Fire");
    AddCheckBox(f.Flags()->CheckBox13, "CheckBox13", flags, 104, 152, "Reload to Start");
    AddCheckBox(f.Flags()->CheckBox14, "CheckBox14", flags, 104, 168, "Long Reload");
    AddLabel(f.Flags()->Label30, "Label30", flags, 208, 16, "5th:");
    AddCheckBox(f.Flags()->CheckBox15, "CheckBox15", flags, 208, 32, "Slows Down");
    AddCheckBox(f.Flags()->CheckBox16, "CheckBox16", flags, 208, 48, "Random Speed");
    AddCheckBox(f.Flags()->CheckBox17, "CheckBox17", flags, 208, 64, "Expands");

    QWidget* gunAim = f.GunAiming()->GroupBox4;
    // The kind is the exact class, so a plain QComboBox in this place would fail although a
    // TEntryComboBox is one.
    AddControl(f.GunAiming()->GunAimBox, "GunAimBox", "TEntryComboBox", gunAim,
               QRect(8, 16, 121, 21));
    AddLabel(f.GunAiming()->Label37, "Label37", gunAim, 136, 0, "Name:");
    AddEdit(f.GunAiming()->Edit34, "Edit34", gunAim, 136, 16);
    AddLabel(f.GunAiming()->Label24, "Label24", gunAim, 8, 40, "Aim X:");
    AddEdit(f.GunAiming()->Edit26, "Edit26", gunAim, 8, 56);
    AddLabel(f.GunAiming()->Label25, "Label25", gunAim, 8, 80, "Aim Y:");
    AddEdit(f.GunAiming()->Edit27, "Edit27", gunAim, 8, 96);
    AddLabel(f.GunAiming()->Label31, "Label31", gunAim, 136, 40, "Duck X:");
    AddEdit(f.GunAiming()->Edit28, "Edit28", gunAim, 136, 56);
    AddLabel(f.GunAiming()->Label32, "Label32", gunAim, 136, 80, "Duck Y:");
    AddEdit(f.GunAiming()->Edit29, "Edit29", gunAim, 136, 96);
    AddLabel(f.GunAiming()->Label33, "Label33", gunAim, 8, 120, "Reload A:");
    AddEdit(f.GunAiming()->Edit30, "Edit30", gunAim, 8, 136);
    AddLabel(f.GunAiming()->Label34, "Label34", gunAim, 8, 160, "Reload B:");
    AddEdit(f.GunAiming()->Edit31, "Edit31", gunAim, 8, 176);
    AddLabel(f.GunAiming()->Label36, "Label36", gunAim, 136, 120, "Crouch Reload A:");
    AddEdit(f.GunAiming()->Edit32, "Edit32", gunAim, 136, 136);
    AddLabel(f.GunAiming()->Label35, "Label35", gunAim, 136, 160, "Crouch Reload B:");
    // This last row ends at 176 + 21 = 197, which fits the 201 of this group box but would not fit
    // the 193 of the other pages' boxes.
    AddEdit(f.GunAiming()->Edit33, "Edit33", gunAim, 136, 176);
}

// Checks one row of the table: first identity (name, class, parent), then caption, then place. A
// failed check returns from the function, so later lines can rely on the earlier ones.
void FormLayoutTest::controls() {
    QFETCH(QWidget*, widget);
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QWidget*, parent);
    QFETCH(QRect, place);
    QFETCH(QString, caption);

    // Must come first, as everything below reads through the pointer.
    QVERIFY2(widget, "the member was never set");
    QCOMPARE(widget->objectName(), name);
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), kind);
    // Without this a null parent in the table would match a control that has no parent at all.
    QVERIFY(parent);
    QCOMPARE(widget->parentWidget(), parent);
    // For example, "Anim Loop start, end, fire:" may be shown as "Anim Loop sta" and an ellipsis:
    // with its last character chopped off it is still the beginning of the full caption. Any other
    // difference fails.
    const QString shown = CaptionOf(widget);
    if (shown != caption) {
        // Too wide for the room its neighbours leave: shortened, and whole as its tooltip.
        QVERIFY2(shown.endsWith(QChar(0x2026)) && caption.startsWith(shown.chopped(1)),
                 qPrintable(shown));
        QCOMPARE(widget->toolTip(), caption);
    }
    // Position and height are exact for a label, but its width depends on the font drawn with, so
    // it is measured from the text shown, with up to 4 pixels to spare: a text 50 wide allows a
    // label of 50 to 54.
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

// The index is the tab's position, left to right. A hidden tab keeps its index, which is why Gun
// Aiming can be row 3 with visible false and About still be 4.
void FormLayoutTest::pages_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QWidget*>("sheet");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tab");
    QTest::addColumn<bool>("visible");

    // The cast is needed: a test column takes exactly its declared type, and a pointer to the
    // page's own class would not count as a QWidget*.
    QTest::newRow("General") << 0 << static_cast<QWidget*>(Form->General()) << "TabSheet1"
                             << "General" << true;
    QTest::newRow("Animation") << 1 << static_cast<QWidget*>(Form->Animation()) << "TabSheet2"
                               << "Animation" << true;
    QTest::newRow("Flags") << 2 << static_cast<QWidget*>(Form->Flags()) << "TabSheet3"
                           << "Flags" << true;
    QTest::newRow("Gun Aiming") << 3 << static_cast<QWidget*>(Form->GunAiming()) << "TabSheet4"
                                << "Gun Aiming" << false;
    QTest::newRow("About") << 4 << static_cast<QWidget*>(Form->About()) << "TabSheet5"
                           << "&About" << true;
}

void FormLayoutTest::pages() {
    QFETCH(int, index);
    QFETCH(QWidget*, sheet);
    QFETCH(QString, name);
    QFETCH(QString, tab);
    QFETCH(bool, visible);

    // The rows look up only the indexes they name, so a sixth page would go unnoticed without this
    // count.
    QCOMPARE(WeaponPage(*Form)->count(), 5);
    QVERIFY(sheet);
    QCOMPARE(WeaponPage(*Form)->widget(index), sheet);
    QCOMPARE(sheet->objectName(), name);
    QCOMPARE(WeaponPage(*Form)->tabText(index), tab);
    QCOMPARE(WeaponPage(*Form)->isTabVisible(index), visible);
}

// The items expected before a file is loaded. The three boxes of the General page can be typed in;
// the two entry lists allow choosing only.
void FormLayoutTest::comboBoxes_data() {
    QTest::addColumn<QComboBox*>("box");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<QStringList>("items");

    QTest::newRow("fire type") << Form->General()->ComboBox1 << true
                               << QStringList{"MELEE",       "PROJECTILE", "INSTANT_HIT",
                                              "AREA_EFFECT", "USE",        "CAMERA"};
    QTest::newRow("weapon slot") << Form->General()->ComboBox2 << true << QStringList{};
    QTest::newRow("skill level") << Form->General()->ComboBox3 << true
                                 << QStringList{"POOR", "STD", "PRO", "PRO2"};
    // An entry list is cast to its base class because the column is declared as QComboBox*.
    QTest::newRow("weapons") << static_cast<QComboBox*>(WeaponBox(*Form)) << false << QStringList{};
    QTest::newRow("gun aims") << static_cast<QComboBox*>(Form->GunAiming()->GunAimBox) << false
                              << QStringList{};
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
    // Qt makes the first item current when items are added to an empty box, so -1 also shows that
    // the window cleared the choice, as with the six fire types.
    QCOMPARE(box->currentIndex(), -1);
    // Not implied by the index: in an editable box this is the editor's text, which can be there
    // with no item chosen.
    QCOMPARE(box->currentText(), QString());
    QCOMPARE(box->isEditable(), editable);
    // A box that is not editable has no line edit, so lineEdit() would be null outside this
    // branch.
    if (editable) {
        // Typing must never grow the list of suggestions.
        QCOMPARE(box->insertPolicy(), QComboBox::NoInsert);
        QCOMPARE(box->lineEdit()->maxLength(), kMaxLength);
    }
}

void FormLayoutTest::flagBoxesAreCheckBoxesInOrder() {
    const std::array<QCheckBox*, 17> expected{
        Form->Flags()->CheckBox1,  Form->Flags()->CheckBox2,  Form->Flags()->CheckBox3,
        Form->Flags()->CheckBox4,  Form->Flags()->CheckBox5,  Form->Flags()->CheckBox6,
        Form->Flags()->CheckBox7,  Form->Flags()->CheckBox8,  Form->Flags()->CheckBox9,
        Form->Flags()->CheckBox10, Form->Flags()->CheckBox11, Form->Flags()->CheckBox12,
        Form->Flags()->CheckBox13, Form->Flags()->CheckBox14, Form->Flags()->CheckBox15,
        Form->Flags()->CheckBox16, Form->Flags()->CheckBox17,
    };
    // Compares pointers position by position, so swapped boxes fail even though the same seventeen
    // are present. Position 0 is CheckBox1 and position 16 is CheckBox17.
    QVERIFY(Form->Flags()->FlagBoxes() == expected);
    // Catches a check box added to the window but left out of the array.
    QCOMPARE(Form->findChildren<QCheckBox*>().size(), 17);
}

void FormLayoutTest::window() {
    QVERIFY(Form->isWindow());
    // The placeholder marks unsaved changes; the caption shown is checked with them.
    QCOMPARE(Form->windowTitle(), QStringLiteral("Korvane Weapon Editor[*]"));
    QVERIFY(!Form->isWindowModified());
    QCOMPARE(Form->pos(), QPoint(206, 153));
    // Size, minimum and maximum are equal, which is what makes the window impossible to resize; a
    // new size has to go in all three lines.
    QCOMPARE(Form->size(), QSize(415, 301));
    QCOMPARE(Form->minimumSize(), QSize(415, 301));
    QCOMPARE(Form->maximumSize(), QSize(415, 301));

    const Qt::WindowFlags flags = Form->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    // A maximize button would have no use on a window of fixed size.
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
}

void FormLayoutTest::fontAndColoursReachEveryControl() {
    // The window's own face where the system has it, else the one of the closest widths that
    // the README's commands install, which is what a Debian machine draws with.
    const QString own = QStringLiteral("MS Sans Serif");
    // The expected family is picked with the same question on whichever machine runs the test, so
    // the result does not depend on which of the two fonts is installed.
    const QStringList families{QFontDatabase::hasFamily(own) ? own
                                                             : QStringLiteral("Liberation Sans")};
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    QCOMPARE(Form->palette().color(QPalette::Window), buttonFace);

    // The search goes through all levels, so it also returns the widgets Qt makes inside its own
    // controls, such as the tab bar and the editors of combo boxes.
    const QList<QWidget*> widgets = Form->findChildren<QWidget*>();
    // Guards the loop below, which would pass without checking anything if the list were empty.
    QVERIFY(widgets.size() > 100);
    for (const QWidget* widget : widgets) {
        if (widget->window() != Form.get())
            continue; // popups keep the application's look
        // The class is added because Qt's inner widgets may have no object name. The text is kept
        // in a variable so that constData() stays valid through the checks.
        const QByteArray name =
            widget->objectName().toLatin1() + " (" + widget->metaObject()->className() + ")";
        QVERIFY2(widget->font().families() == families, name.constData());
        // pointSize() is -1 for a font sized in pixels, so this also requires the size to be given
        // in points.
        QVERIFY2(widget->font().pointSize() == 8, name.constData());
        // families() is what was asked for, and fontInfo() is what the system found for it. A
        // missing font would pass the first check and fail here.
        QVERIFY2(families.contains(widget->fontInfo().family()),
                 qPrintable(name + " draws with " + widget->fontInfo().family()));
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            QVERIFY2(widget->palette().color(QPalette::Active, role) == QColor(Qt::red),
                     name.constData());
    }
}

// Follows Qt's focus chain once round from the weapon list and notes the order in which the six
// controls turn up. The chain also runs through the pages' contents and Qt's inner widgets, which
// are passed over. It shows the order only, not whether a control accepts the focus.
void FormLayoutTest::focusOrder() {
    const QList<QWidget*> expected{WeaponBox(*Form),    WeaponPage(*Form), SaveButton(*Form),
                                   SaveAsButton(*Form), ExitButton(*Form), LoadButton(*Form)};
    QList<QWidget*> visited;
    QWidget* widget = WeaponBox(*Form);
    // The chain is a ring, so the walk normally ends at the break. The cap keeps a ring that
    // misses the start from looping for ever.
    for (int step = 0; step < 1000; ++step) {
        if (expected.contains(widget) && !visited.contains(widget))
            visited << widget;
        widget = widget->nextInFocusChain();
        if (widget == WeaponBox(*Form))
            break;
    }
    // Tells a walk that came back to the start from one that ran into the cap.
    QCOMPARE(widget, WeaponBox(*Form));
    QCOMPARE(visited, expected);
}

// What is enabled, chosen and filled in when no file has been loaded.
void FormLayoutTest::startState() {
    QCOMPARE(WeaponPage(*Form)->currentWidget(), Form->General());
    QVERIFY(!WeaponBox(*Form)->isEnabled());
    QVERIFY(!Form->GunAiming()->GunAimBox->isEnabled());
    // Every other control of the window and of the pages starts enabled.
    for (const QWidget* widget : Form->findChildren<QWidget*>()) {
        // Only direct children of the window or of a group box count as controls. Widgets inside
        // them are left out, since the parts of a disabled list are disabled with it and would
        // fail the check.
        const QWidget* parent = widget->parentWidget();
        const bool control = parent == Form.get() || qobject_cast<const QGroupBox*>(parent);
        if (control && widget != WeaponBox(*Form) && widget != Form->GunAiming()->GunAimBox)
            QVERIFY2(widget->isEnabled(), qPrintable(widget->objectName()));
    }

    QCOMPARE(StatusBar(*Form)->currentMessage(), QString());
    // The grip is for resizing, which the window's equal size limits rule out.
    QVERIFY(!StatusBar(*Form)->isSizeGripEnabled());

    // Thirty-four edits and the three typed combo boxes' editors.
    const QList<QLineEdit*> edits = Form->findChildren<QLineEdit*>();
    QCOMPARE(edits.size(), 37);
    for (const QLineEdit* edit : edits) {
        QVERIFY2(edit->text().isEmpty(), qPrintable(edit->objectName()));
        QVERIFY2(edit->maxLength() == kMaxLength, qPrintable(edit->objectName()));
    }
    // Both are needed: a box with a third state could start unchecked and still reach that state
    // on a click.
    for (const QCheckBox* box : Form->findChildren<QCheckBox*>()) {
        QCOMPARE(box->checkState(), Qt::Unchecked);
        QVERIFY(!box->isTristate());
    }
}

// Follows the picture from the resource to the screen: its size, when it is loaded, and how it is
// scaled and placed.
void FormLayoutTest::aboutPicture() {
    const QImage source(QStringLiteral(":/images/about.png"));
    // The proportion check further down uses these same numbers, 300 and 180, so a picture of
    // another shape means changing both.
    QCOMPARE(source.size(), QSize(300, 180));
    // PaintedArea finds the picture as whatever differs from the background, which see-through
    // parts would spoil.
    QVERIFY(!source.hasAlphaChannel());

    // Read only when its page is first shown, which most starts never do.
    TVoVodariZoForm form;
    QLabel* image = form.About()->AboutImage;
    QVERIFY(image);
    QCOMPARE(image->objectName(), QStringLiteral("AboutImage"));
    QVERIFY(image->inherits("QLabel"));
    QCOMPARE(image->parentWidget(), form.About()->GroupBox5);
    form.show();
    // Waits until the window is really on screen; a missing pixmap before that would not prove
    // that opening the window leaves the picture unread.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(image->pixmap().isNull());
    // Changing the page shows it at once, so the pixmap can be checked on the next line without
    // waiting.
    WeaponPage(form)->setCurrentWidget(form.About());
    QCOMPARE(image->pixmap().size(), QSize(300, 180));

    // Qt puts layout work off until events are handled. Activating the layout does it now, so the
    // sizes read below are the final ones.
    form.About()->GroupBox5->layout()->activate();
    QCOMPARE(form.About()->GroupBox5->size(), QSize(393, 193));
    QCOMPARE(image->geometry(), form.About()->GroupBox5->contentsRect());

    // The picture is drawn as large as fits, centred and in its own proportions.
    const QImage shown = image->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The conversion to RGB32 above and the opaque rgb() here give both sides the same alpha, so
    // only real colour differences count.
    const QRect area = PaintedArea(shown, image->palette().color(QPalette::Window).rgb());
    const QRect bounds = image->contentsRect();
    QVERIFY(!area.isEmpty());
    // Compares width / height with 300 / 180 by cross-multiplying, which avoids fractions. The
    // allowance of 300 is worth one pixel of height: 291 x 175 gives 52380 against 52500 and
    // passes, while 291 x 173 gives 52380 against 51900 and fails.
    QVERIFY2(qAbs(area.width() * 180 - area.height() * 300) <= 300,
             qPrintable(QStringLiteral("drawn %1 x %2").arg(area.width()).arg(area.height())));
    // As large as fits means filling at least one direction, with a pixel allowed for rounding.
    // The other direction may have margins.
    QVERIFY(qAbs(area.width() - bounds.width()) <= 1 || qAbs(area.height() - bounds.height()) <= 1);
    QVERIFY(bounds.contains(area));
    // An odd number of spare pixels cannot be split evenly, so the centres may be one apart.
    QVERIFY(qAbs(area.center().x() - bounds.center().x()) <= 1);
    QVERIFY(qAbs(area.center().y() - bounds.center().y()) <= 1);
}

// Supplies main() with a QApplication, without which no widget can be made. The moc output is
// included after it because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(FormLayoutTest)
#include "FormLayoutTest.moc"
