/*
 * Builds a fresh form for each data row and checks it as a keyboard or screen reader user meets
 * it: a walk with Tab and back with Shift+Tab, the labels' buddies and spoken names, and the row
 * height of the drop-down lists. Each test relies on init(), which loads a file, picks a weapon
 * and waits until the window is active, in that order. Qt Test feeds the rows of a _data function
 * to the function it is named after. The expected orders and captions stand in those tables, so a
 * change to the form's layout is matched there.
 */
#include "FormDriver.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListView>
#include <QTabBar>
#include <QTabWidget>

namespace {
// An index into the weapon list, counted from 0. The Tab walk depends on this choice, since a
// hidden control takes no focus and would be missing from the visited list.
constexpr int kSlinger = 1; // a projectile: every control of the weapon pages is shown

// The control a focused widget belongs to: a typed list's editor counts as the list, the
// tab bar as the page control.
QWidget* ControlOf(QWidget* Focused, const TVoVodariZoForm& Form) {
    // QTabWidget hands its focus to its tab bar, so the page control itself is not what
    // focusWidget() reports.
    if (Focused == WeaponPage(Form)->tabBar())
        return WeaponPage(Form);
    // With nothing focused the cast gets null and the function returns null, which Names() prints
    // as "(none)".
    if (auto* box = qobject_cast<QComboBox*>(Focused ? Focused->parentWidget() : nullptr))
        return box;
    return Focused;
}

// Used for the failure message only. A null entry in the wanted list means findChild() met no
// control of that name.
QString Names(const QList<QWidget*>& Widgets) {
    QStringList names;
    for (const QWidget* widget : Widgets)
        names << (widget ? widget->objectName() : QStringLiteral("(none)"));
    return names.join(QLatin1Char(' '));
}
} // namespace

// The window from the keyboard: the order Tab follows, the labels that name their fields,
// the entry lists' rows.
class FocusOrderTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TFormDriver> Driver;
    // Borrowed from Driver, which owns the form. It is valid from init() until cleanup() and is
    // set anew for each row.
    TVoVodariZoForm* Form{};

private slots:
    void init() {
        Driver = std::make_unique<TFormDriver>();
        Form = Driver->Form.get();
        // Works on a copy in the driver's scratch folder, so the fixture itself stays out of reach
        // of the form.
        Driver->Load(Driver->CopyFixture("weapons.dat"));
        QVERIFY(Driver->Errors.empty());
        // Has to follow the load, which fills the list. Pick() also emits activated(), because
        // setCurrentIndex() alone does not send it.
        TFormDriver::Pick(WeaponBox(*Form), kSlinger);
        Form->activateWindow();
        // QApplication::focusWidget() reports a widget only while one of the application's windows
        // is active, so the walk can't start earlier.
        QVERIFY(QTest::qWaitForWindowActive(Form));
    }
    void cleanup() { Driver.reset(); }

    // Tab goes from the weapon list to the tabs, down each column of the shown page from
    // left to right, then to the buttons in their order, and round to the weapon list.
    void tabWalksThePageInReadingOrder_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("controls");
        // The names stand in the order Tab must reach them, not in the order of their numbers:
        // here ComboBox1 comes between Edit1 and Edit2.
        QTest::newRow("General") << "TabSheet1"
                                 << QStringList{"Edit1", "ComboBox1", "Edit2",  "Edit3",    "Edit4",
                                                "Edit5", "ComboBox2", "Edit6",  "Edit7",    "Edit8",
                                                "Edit9", "Edit10",    "Edit11", "ComboBox3"};
        QTest::newRow("Animation")
            << "TabSheet2"
            << QStringList{"Edit12", "Edit13", "Edit14", "Edit15", "Edit16", "Edit17", "Edit18",
                           "Edit19", "Edit20", "Edit21", "Edit22", "Edit23", "Edit24", "Edit25"};
        QTest::newRow("Flags") << "TabSheet3"
                               << QStringList{"CheckBox1",  "CheckBox2",  "CheckBox3",
                                              "CheckBox4",  "CheckBox5",  "CheckBox6",
                                              "CheckBox7",  "CheckBox8",  "CheckBox9",
                                              "CheckBox10", "CheckBox11", "CheckBox12",
                                              "CheckBox13", "CheckBox14", "CheckBox15",
                                              "CheckBox16", "CheckBox17"};
        // The first column runs down to Edit34 before the second starts at Edit28, so sorting
        // these names would break the test.
        QTest::newRow("Gun Aiming")
            << "TabSheet4" << QStringList{"GunAimBox", "Edit26", "Edit27", "Edit30", "Edit31",
                                          "Edit34",    "Edit28", "Edit29", "Edit32", "Edit33"};
        // With no controls on the page, Tab must go straight from the tab bar to the Save button.
        QTest::newRow("About") << "TabSheet5" << QStringList{};
    }
    void tabWalksThePageInReadingOrder() {
        QFETCH(QString, page);
        QFETCH(QStringList, controls);

        WeaponPage(*Form)->setCurrentWidget(Form->findChild<QWidget*>(page));
        // Set after the page change, so that the walk starts at the weapon list whatever the
        // change did to the focus.
        WeaponBox(*Form)->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), WeaponBox(*Form));

        // Starts with the first stop after the weapon list and ends with the return to it. General
        // has 14 controls, so 1 + 14 + 5 gives 20 stops; About has 6.
        QList<QWidget*> expected{WeaponPage(*Form)};
        for (const QString& name : controls)
            expected << Form->findChild<QWidget*>(name);
        expected << SaveButton(*Form) << SaveAsButton(*Form) << ExitButton(*Form)
                 << LoadButton(*Form) << WeaponBox(*Form);
        QList<QWidget*> visited;
        // The walk normally ends at the weapon list. The limit stops one that never gets back
        // there, and its 5 extra steps let the message show where the focus strayed. For General
        // that is at most 25 key presses.
        for (int step = 0; step < expected.size() + 5; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << ControlOf(QApplication::focusWidget(), *Form);
            if (visited.back() == WeaponBox(*Form))
                break;
        }
        // Comparing whole lists also catches a walk that returns too early, since it is then
        // shorter than expected.
        QVERIFY2(visited == expected,
                 qPrintable("walked " + Names(visited) + "\nwanted " + Names(expected)));

        // Shift+Tab walks the same way back.
        QList<QWidget*> back;
        // Starts at the weapon list, where the forward walk ended. Prepending turns the backward
        // stops into forward order, so both lists can be compared directly.
        for (int step = 0; step < expected.size() + 5; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            back.prepend(ControlOf(QApplication::focusWidget(), *Form));
            if (back.front() == WeaponBox(*Form))
                break;
        }
        QCOMPARE(back.size(), expected.size());
        // The weapon list is first in back but last in expected, so each side drops it. For About
        // both sides are then WeaponPage, SaveButton, SaveAsButton, ExitButton, LoadButton.
        QCOMPARE(back.mid(1), expected.first(expected.size() - 1));
    }

    // Each field is announced by the caption of the label above it, in full even where
    // the label has to shorten it; the first of the boxes that share a caption by its part.
    void labelsNameTheirFields_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("name");
        QTest::newRow("WeaponBox") << "Label1"
                                   << "WeaponBox"
                                   << "Weapons:";
        QTest::newRow("Edit1") << "Label2"
                               << "Edit1"
                               << "Weapon Name:";
        QTest::newRow("ComboBox1") << "Label3"
                                   << "ComboBox1"
                                   << "Fire Type:";
        QTest::newRow("Edit2") << "Label4"
                               << "Edit2"
                               << "Target Range:";
        QTest::newRow("Edit3") << "Label5"
                               << "Edit3"
                               << "Weapon Range:";
        QTest::newRow("Edit4") << "Label6"
                               << "Edit4"
                               << "Model ID:";
        QTest::newRow("Edit5") << "Label7"
                               << "Edit5"
                               << "Model ID 2:";
        QTest::newRow("ComboBox2") << "Label8"
                                   << "ComboBox2"
                                   << "Weapon Slot:";
        QTest::newRow("Edit6") << "Label9"
                               << "Edit6"
                               << "Animation Group:";
        QTest::newRow("Edit7") << "Label10"
                               << "Edit7"
                               << "Ammo Clip:";
        QTest::newRow("Edit8") << "Label11"
                               << "Edit8"
                               << "Damage:";
        // Edit10 and Edit11 follow Edit9 in the Tab order but have no row here; a label has just
        // one buddy, the first box.
        QTest::newRow("Edit9") << "Label12"
                               << "Edit9"
                               << "Fire Offset x";
        QTest::newRow("ComboBox3") << "Label13"
                                   << "ComboBox3"
                                   << "Skill Level:";
        QTest::newRow("Edit12") << "Label14"
                                << "Edit12"
                                << "Level to get weapon skill level:";
        QTest::newRow("Edit13") << "Label15"
                                << "Edit13"
                                << "Accuracy (0.5 - 2.0f):";
        QTest::newRow("Edit14") << "Label16"
                                << "Edit14"
                                << "Move speed (0.5 - 1.5):";
        QTest::newRow("Edit15") << "Label17"
                                << "Edit15"
                                << "Anim Loop start";
        QTest::newRow("Edit18") << "Label18"
                                << "Edit18"
                                << "Anim 2 Loop start";
        QTest::newRow("Edit21") << "Label19"
                                << "Edit21"
                                << "Breakout Time:";
        QTest::newRow("Edit22") << "Label20"
                                << "Edit22"
                                << "Speed:";
        QTest::newRow("Edit23") << "Label21"
                                << "Edit23"
                                << "Radius:";
        QTest::newRow("Edit24") << "Label22"
                                << "Edit24"
                                << "Life Span:";
        QTest::newRow("Edit25") << "Label23"
                                << "Edit25"
                                << "Spread:";
        QTest::newRow("Edit34") << "Label37"
                                << "Edit34"
                                << "Name:";
        QTest::newRow("Edit26") << "Label24"
                                << "Edit26"
                                << "Aim X:";
        QTest::newRow("Edit27") << "Label25"
                                << "Edit27"
                                << "Aim Y:";
        QTest::newRow("Edit28") << "Label31"
                                << "Edit28"
                                << "Duck X:";
        QTest::newRow("Edit29") << "Label32"
                                << "Edit29"
                                << "Duck Y:";
        QTest::newRow("Edit30") << "Label33"
                                << "Edit30"
                                << "Reload A:";
        QTest::newRow("Edit31") << "Label34"
                                << "Edit31"
                                << "Reload B:";
        // Label and field numbers cross here: Label36 belongs to Edit32 and Label35 to Edit33.
        QTest::newRow("Edit32") << "Label36"
                                << "Edit32"
                                << "Crouch Reload A:";
        QTest::newRow("Edit33") << "Label35"
                                << "Edit33"
                                << "Crouch Reload B:";
    }
    void labelsNameTheirFields() {
        QFETCH(QString, label);
        QFETCH(QString, field);
        QFETCH(QString, name);
        auto* caption = Form->findChild<QLabel*>(label);
        auto* control = Form->findChild<QWidget*>(field);
        // Checked before the buddy, because a missing field would otherwise equal the null buddy
        // of a label that has none.
        QVERIFY(caption && control);
        QCOMPARE(caption->buddy(), control);
        // The spoken name is compared for line edits only. For a list such as WeaponBox the row
        // checks the buddy and leaves the name column unread.
        if (qobject_cast<QLineEdit*>(control)) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
            QVERIFY(accessible);
            QCOMPARE(accessible->text(QAccessible::Name), name);
        }
    }

    void entryListsHaveRowsThirteenHigh_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("WeaponBox") << "WeaponBox";
        QTest::newRow("GunAimBox") << "GunAimBox";
    }
    void entryListsHaveRowsThirteenHigh() {
        QFETCH(QString, name);
        auto* box = Form->findChild<TEntryComboBox*>(name);
        QVERIFY(box);
        // The gun-aiming list is filled when its page comes to the front.
        WeaponPage(*Form)->setCurrentWidget(Form->GunAiming());
        // The weapon list is tested with the General page in front, while for GunAimBox this call
        // keeps the page already shown. The cast gives both branches of the conditional one
        // pointer type.
        WeaponPage(*Form)->setCurrentWidget(
            box == WeaponBox(*Form) ? static_cast<QWidget*>(Form->General()) : Form->GunAiming());
        // The loop below measures rows 0 and 1. In a shorter list the index would be invalid and
        // its rectangle 0 high, which would look like a wrong row height.
        QVERIFY(box->count() >= 2);
        box->showPopup();
        QAbstractItemView* view = box->view();
        // The popup may take a few event loop turns to appear, so this retries until it is visible
        // or the time runs out.
        QTRY_VERIFY(view->isVisible());
        for (int row = 0; row < 2; ++row)
            QCOMPARE(view->visualRect(box->model()->index(row, 0)).height(), 13);
        box->hidePopup();
    }
};

// Supplies a main() with a QApplication, which widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(FocusOrderTest)
#include "FocusOrderTest.moc"
