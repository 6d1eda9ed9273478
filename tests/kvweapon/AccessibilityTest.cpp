#include "FormDriver.h"

#include "AccessibleNames.h"
#include "ModifiedAnnouncer.h"

#include <QAccessible>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>

namespace {
constexpr int kSlinger = 1; // a projectile in weapons.dat: every field of the pages shows

// The name a screen reader reads for a control.
QString ReadName(QWidget* Control) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(Control);
    return accessible ? accessible->text(QAccessible::Name) : "(not accessible)";
}

QAccessible::Role RoleOf(QWidget* Control) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(Control);
    return accessible ? accessible->role() : QAccessible::NoRole;
}

// The control the user works with: a typed list rather than its edit box, the tab bar
// rather than its scroll buttons.
QWidget* Control(QWidget* Focusable) {
    QWidget* parent = Focusable->parentWidget();
    if (qobject_cast<QComboBox*>(parent) || qobject_cast<QTabBar*>(parent))
        return parent;
    return Focusable;
}

struct TControlRow {
    const char* Control;
    const char* Name;
    QAccessible::Role Role;
};
constexpr auto kEdit = QAccessible::EditableText;
constexpr auto kList = QAccessible::ComboBox;
constexpr auto kCheck = QAccessible::CheckBox;
constexpr auto kButton = QAccessible::Button;

// The interactive controls with the name and role they are read by, from the captions the
// pages show.
const TControlRow kControls[] = {
    {"WeaponBox", "Weapons:", kList},
    {"qt_tabwidget_tabbar", "General", QAccessible::PageTabList},
    // General.
    {"Edit1", "Weapon Name:", kEdit},
    {"ComboBox1", "Fire Type:", kList},
    {"Edit2", "Target Range:", kEdit},
    {"Edit3", "Weapon Range:", kEdit},
    {"Edit4", "Model ID:", kEdit},
    {"Edit5", "Model ID 2:", kEdit},
    {"ComboBox2", "Weapon Slot:", kList},
    {"Edit6", "Animation Group:", kEdit},
    {"Edit7", "Ammo Clip:", kEdit},
    {"Edit8", "Damage:", kEdit},
    {"Edit9", "Fire Offset x", kEdit},
    {"Edit10", "Fire Offset y", kEdit},
    {"Edit11", "Fire Offset z", kEdit},
    {"ComboBox3", "Skill Level:", kList},
    // Animation.
    {"Edit12", "Level to get weapon skill level:", kEdit},
    {"Edit13", "Accuracy (0.5 - 2.0f):", kEdit},
    {"Edit14", "Move speed (0.5 - 1.5):", kEdit},
    {"Edit15", "Anim Loop start", kEdit},
    {"Edit16", "Anim Loop end", kEdit},
    {"Edit17", "Anim Loop fire", kEdit},
    {"Edit18", "Anim 2 Loop start", kEdit},
    {"Edit19", "Anim 2 Loop end", kEdit},
    {"Edit20", "Anim 2 Loop fire", kEdit},
    {"Edit21", "Breakout Time:", kEdit},
    {"Edit22", "Speed:", kEdit},
    {"Edit23", "Radius:", kEdit},
    {"Edit24", "Life Span:", kEdit},
    {"Edit25", "Spread:", kEdit},
    // Flags.
    {"CheckBox1", "Can Aim", kCheck},
    {"CheckBox2", "Aim With Arm", kCheck},
    {"CheckBox3", "1st Person", kCheck},
    {"CheckBox4", "Only Free Aim", kCheck},
    {"CheckBox5", "Move Aim", kCheck},
    {"CheckBox6", "Move Fire", kCheck},
    {"CheckBox7", "Throw", kCheck},
    {"CheckBox8", "Heavy", kCheck},
    {"CheckBox9", "Continuois Fire", kCheck},
    {"CheckBox10", "Twin Pistol", kCheck},
    {"CheckBox11", "Reload", kCheck},
    {"CheckBox12", "Crouch Fire", kCheck},
    {"CheckBox13", "Reload to Start", kCheck},
    {"CheckBox14", "Long Reload", kCheck},
    {"CheckBox15", "Slows Down", kCheck},
    {"CheckBox16", "Random Speed", kCheck},
    {"CheckBox17", "Expands", kCheck},
    // Gun Aiming.
    {"GunAimBox", "Gun Aiming entry", kList},
    {"Edit26", "Aim X:", kEdit},
    {"Edit27", "Aim Y:", kEdit},
    {"Edit30", "Reload A:", kEdit},
    {"Edit31", "Reload B:", kEdit},
    {"Edit34", "Name:", kEdit},
    {"Edit28", "Duck X:", kEdit},
    {"Edit29", "Duck Y:", kEdit},
    {"Edit32", "Crouch Reload A:", kEdit},
    {"Edit33", "Crouch Reload B:", kEdit},
    // Buttons.
    {"SaveButton", "Save", kButton},
    {"SaveAsButton", "Save As", kButton},
    {"ExitButton", "Exit", kButton},
    {"LoadButton", "Load", kButton},
};
} // namespace

// The window through the interface assistive technology reads.
class AccessibilityTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TFormDriver> Driver;
    TVoVodariZoForm* Form{};
    QList<QAccessible::Event> Announced;
    TAnnouncer Previous;

private slots:
    void init() {
        Announced.clear();
        Previous = ReplaceAnnouncer([this](QAccessibleEvent& Event) {
            if (Event.object() == Form)
                Announced << Event.type();
        });
        Driver = std::make_unique<TFormDriver>();
        Form = Driver->Form.get();
        Driver->Load(Driver->CopyFixture("weapons.dat"));
        TFormDriver::Pick(WeaponBox(*Form), kSlinger);
        // The gun-aiming list is filled when its page comes to the front.
        WeaponPage(*Form)->setCurrentWidget(Form->GunAiming());
        WeaponPage(*Form)->setCurrentWidget(Form->General());
        QVERIFY(Driver->Errors.empty());
        QVERIFY(Driver->Activate());
    }
    void cleanup() {
        Driver.reset();
        ReplaceAnnouncer(std::move(Previous));
    }

    void everyControlHasItsName_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QAccessible::Role>("role");
        for (const TControlRow& row : kControls)
            QTest::newRow(row.Control)
                << QString::fromLatin1(row.Control) << QString::fromLatin1(row.Name) << row.Role;
    }
    void everyControlHasItsName() {
        QFETCH(QString, control);
        QFETCH(QString, name);
        QFETCH(QAccessible::Role, role);
        auto* widget = Form->findChild<QWidget*>(control);
        QVERIFY(widget);
        QCOMPARE(RoleOf(widget), role);
        QCOMPARE(ReadName(widget), name);
        // A list is named by its caption and read by its value, as an edit is.
        if (auto* list = qobject_cast<QComboBox*>(widget))
            QCOMPARE(QAccessible::queryAccessibleInterface(list)->text(QAccessible::Value),
                     list->currentText());
    }

    // The table holds every control the keyboard reaches, and no two are read alike.
    void noControlIsLeftOut() {
        QStringList reached;
        for (QWidget* widget : Form->findChildren<QWidget*>())
            if ((widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy() &&
                widget->window() == Form)
                reached << Control(widget)->objectName();
        reached.removeDuplicates();
        reached.sort();
        QStringList listed;
        for (const TControlRow& row : kControls)
            listed << QString::fromLatin1(row.Control);
        listed.sort();
        QCOMPARE(reached, listed);

        QHash<QString, QString> readAs;
        for (const TControlRow& row : kControls) {
            const QString name = ReadName(Form->findChild<QWidget*>(row.Control));
            QVERIFY2(!readAs.contains(name),
                     qPrintable(name + ": " + row.Control + " and " + readAs.value(name)));
            readAs.insert(name, row.Control);
        }
    }

    void sharedCaptionNames_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("three places")
            << "Fire Offset x, y, z:"
            << QStringList{"Fire Offset x", "Fire Offset y", "Fire Offset z"};
        QTest::newRow("a number in the stem")
            << "Anim 2 Loop start, end, fire:"
            << QStringList{"Anim 2 Loop start", "Anim 2 Loop end", "Anim 2 Loop fire"};
        QTest::newRow("no colon, odd spaces") << " Size w,h " << QStringList{"Size w", "Size h"};
        // Where the caption does not list one place a box, the boxes are numbered.
        QTest::newRow("no places") << "Speed:" << QStringList{"Speed 1", "Speed 2"};
        QTest::newRow("too few places")
            << "Offset x, y:" << QStringList{"Offset x, y 1", "Offset x, y 2", "Offset x, y 3"};
        QTest::newRow("an empty place")
            << "Offset x, , z:"
            << QStringList{"Offset x, , z 1", "Offset x, , z 2", "Offset x, , z 3"};
        QTest::newRow("no stem") << "x, y:" << QStringList{"x, y 1", "x, y 2"};
    }
    void sharedCaptionNames() {
        QFETCH(QString, caption);
        QFETCH(QStringList, names);
        QCOMPARE(SharedCaptionNames(caption, static_cast<int>(names.size())), names);
    }

    // The window is a frame, named by its caption and its file.
    void theWindowIsAFrameNamedByItsFile() {
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(Form);
        QVERIFY(window);
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), "Korvane Weapon Editor - weapons.dat");
        // Another file loaded, the new name is told.
        Announced.clear();
        const QString other = Driver->CopyFixture("weapons.dat", "other.dat");
        Driver->Load(other);
        QCOMPARE(window->text(QAccessible::Name), "Korvane Weapon Editor - other.dat");
        QVERIFY(Announced.contains(QAccessible::NameChanged));
        // Its description says which keys load and save, which the captions leave unclear.
        const QString keys = window->text(QAccessible::Description);
        for (const char* key : {"Ctrl+O", "Alt+L", "Ctrl+S", "Ctrl+Shift+S"})
            QVERIFY2(keys.contains(QLatin1String(key)), qPrintable(keys));
        // The caption the window shows is its own.
        QCOMPARE(Driver->Caption(), "Korvane Weapon Editor");
    }

    // Save and Save As both underline S, and Alt+S presses Save; Tab reaches Load last. Each
    // button says its keys in its tooltip, which a screen reader reads as its description.
    void theButtonsTellTheirKeys_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("Save") << "SaveButton" << QStringList{"Ctrl+S", "Alt+S"};
        QTest::newRow("Save As") << "SaveAsButton" << QStringList{"Ctrl+Shift+S"};
        QTest::newRow("Load") << "LoadButton" << QStringList{"Ctrl+O", "Alt+L"};
    }
    void theButtonsTellTheirKeys() {
        QFETCH(QString, button);
        QFETCH(QStringList, keys);
        auto* widget = Form->findChild<QPushButton*>(button);
        QVERIFY(widget);
        const QString described =
            QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
        QCOMPARE(described, widget->toolTip());
        for (const QString& key : keys)
            QVERIFY2(described.contains(key), qPrintable(described));
        if (button == "SaveAsButton")
            QVERIFY2(!described.contains("Alt+S presses Save As"), qPrintable(described));
    }

    // The About page's picture is read by what it shows.
    void theAboutPageIsRead() {
        QAccessibleInterface* picture =
            QAccessible::queryAccessibleInterface(Form->About()->AboutImage);
        QVERIFY(picture);
        QVERIFY2(picture->text(QAccessible::Name).startsWith("Kv Weapon Editor "),
                 qPrintable(picture->text(QAccessible::Name)));
        QVERIFY(!picture->text(QAccessible::Description).isEmpty());
        // It is a child of the page's group, which a reader walks.
        QAccessibleInterface* group =
            QAccessible::queryAccessibleInterface(Form->About()->GroupBox5);
        QVERIFY(group);
        QCOMPARE(group->childCount(), 1);
        QCOMPARE(group->child(0), picture);
    }

    // The window's name carries the unsaved-changes mark; its coming and going is told.
    void unsavedMarkIsAnnounced() {
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(Form);
        QVERIFY(window);
        QCOMPARE(window->text(QAccessible::Name), "Korvane Weapon Editor - weapons.dat");
        Announced.clear();

        Form->General()->Edit2->setFocus();
        SetEdit(Form->General()->Edit2, "41.5");
        QCOMPARE(window->text(QAccessible::Name), "Korvane Weapon Editor* - weapons.dat");
        QCOMPARE(Announced, QList<QAccessible::Event>{QAccessible::NameChanged});
        // More typing leaves the name as it is: nothing more to tell.
        QTest::keyClicks(Form->General()->Edit2, "0");
        QCOMPARE(Announced.size(), 1);

        SetEdit(Form->General()->Edit2, "40.0");
        QCOMPARE(window->text(QAccessible::Name), "Korvane Weapon Editor - weapons.dat");
        QCOMPARE(Announced,
                 (QList<QAccessible::Event>{QAccessible::NameChanged, QAccessible::NameChanged}));

        // A committed change undone by the key clears the mark too.
        SetEdit(Form->General()->Edit2, "41.5");
        TFormDriver::OpenList(WeaponBox(*Form));
        Driver->Press(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!Form->isWindowModified());
        QCOMPARE(Announced.size(), 4);
    }

    // The status bar is read by the message it shows.
    void statusBarReadsItsMessage() {
        QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(StatusBar(*Form));
        QVERIFY(bar);
        QCOMPARE(bar->role(), QAccessible::StatusBar);
        const QString path = Driver->CopyFixture("weapons.dat", "other.dat");
        Driver->Load(path);
        QCOMPARE(bar->text(QAccessible::Name), "Loading " + path + " .. done");
    }

    // On the About page, where nothing can be typed, the focus rests on something named.
    void aboutPageFocusHasAName_data() {
        QTest::addColumn<QKeyCombination>("key");
        QTest::newRow("Ctrl+Shift+Tab")
            << QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Backtab);
        QTest::newRow("Alt+A") << QKeyCombination(Qt::AltModifier, Qt::Key_A);
    }
    void aboutPageFocusHasAName() {
        QFETCH(QKeyCombination, key);
        Form->General()->Edit1->setFocus();
        Driver->Press(key.key(), key.keyboardModifiers());
        QCOMPARE(WeaponPage(*Form)->currentWidget(), Form->About());
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QVERIFY2(focus->isVisible(), qPrintable(focus->objectName()));
        QCOMPARE(ReadName(focus), "About");
    }
};

QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
