/*
 * Sends key, wheel and accessibility events to the main window and checks which page ends up in
 * front while one tab is hidden. init builds and activates a new window before each test, and
 * cleanup destroys it. A test first brings about a hidden page, either by loading weapons.dat and
 * picking the melee weapon, which hides Animation, or by loading nothing, which leaves Gun Aiming
 * hidden. It then acts and mostly reads the result through PageInFront. The tabs run General,
 * Animation, Flags, Gun Aiming, About, and every expected step follows from that order with the
 * hidden one left out.
 */
#include "FormDriver.h"

#include <QAccessible>
#include <QCheckBox>
#include <QTabBar>
#include <QTabWidget>
#include <QWheelEvent>

namespace {
// Indexes into the weapon list, so they hold only while these two entries come first in
// weapons.dat, in this order.
constexpr int kCudgel = 0, kSlinger = 1; // a melee weapon and a projectile in weapons.dat

using TKeys = QList<QKeyCombination>;

// The caption comes back with its mnemonic ampersand, so callers compare with "&About" or strip
// the sign first.
QString PageInFront(const TVoVodariZoForm& Form) {
    return WeaponPage(Form)->tabText(WeaponPage(Form)->currentIndex());
}

// "tab bar" is a name for the test rows only and is answered from the page widget. Other names are
// looked up as object names, with null when no widget has that name.
QWidget* Named(const TVoVodariZoForm& Form, const QString& Name) {
    if (Name == "tab bar")
        return WeaponPage(Form)->tabBar();
    return Form.findChild<QWidget*>(Name);
}

// Hidden tabs keep their index and are searched too; -1 means no caption matched exactly.
int PageIndex(const TVoVodariZoForm& Form, const QString& Caption) {
    for (int i = 0; i < WeaponPage(Form)->count(); ++i)
        if (WeaponPage(Form)->tabText(i) == Caption)
            return i;
    return -1;
}
} // namespace

// Moving between pages from the keyboard and through assistive technology: only the pages
// whose tabs show can be reached.
class PageKeysTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TFormDriver> Driver;
    // Borrowed from Driver and set again in init; it dangles once cleanup has run.
    TVoVodariZoForm* Form{};

    // Brings Page to the front, puts the focus on Focus and presses Keys there one by one;
    // the pages in front after each key.
    QStringList PressFrom(const QString& Page, const QString& Focus, const TKeys& Keys) {
        // The page comes first: a widget on a page behind is not visible, and setFocus would not
        // give it the keyboard yet.
        WeaponPage(*Form)->setCurrentIndex(PageIndex(*Form, Page));
        QWidget* focus = Named(*Form, Focus);
        // The checking macros cannot return a value, so a wrong name comes back as a list that
        // matches no expected one and shows the name in the failure.
        if (!focus)
            return {"no " + Focus};
        focus->setFocus(Qt::OtherFocusReason);
        QStringList fronts;
        // One caption is added per key even when the page stays, so a row needs as many fronts as
        // keys.
        for (const QKeyCombination key : Keys) {
            Driver->Press(key.key(), key.keyboardModifiers());
            fronts << PageInFront(*Form);
        }
        return fronts;
    }

private slots:
    void init() {
        Driver = std::make_unique<TFormDriver>();
        Form = Driver->Form.get();
        // Focus and key handling depend on an active window; if activation fails here, the test
        // function is not run.
        QVERIFY(Driver->Activate());
    }
    void cleanup() { Driver.reset(); }

    void keysSkipTheHiddenPage_data() {
        QTest::addColumn<bool>("loaded"); // with the melee weapon shown; else before any load
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<TKeys>("keys");
        QTest::addColumn<QStringList>("fronts");
        const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
        const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
        const QKeyCombination right(Qt::Key_Right), left(Qt::Key_Left);
        // Qt normally reports Shift+Tab as Key_Backtab with Shift still set. The plain Key_Tab
        // with Shift below is the other form, and both must step backwards.
        const QKeyCombination ctrlTab(ctrl, Qt::Key_Tab), ctrlBacktab(ctrlShift, Qt::Key_Backtab);
        const QKeyCombination ctrlShiftTab(ctrlShift, Qt::Key_Tab);
        const QKeyCombination pageDown(ctrl, Qt::Key_PageDown), pageUp(ctrl, Qt::Key_PageUp);

        // A melee weapon has no Animation page.
        QTest::newRow("melee: Right on the tabs")
            << true << "General"
            << "tab bar" << TKeys{right, right, right, right}
            << QStringList{"Flags", "Gun Aiming", "&About", "&About"};
        // Arrow keys stop at the ends: the first Left goes from Flags over Animation to General,
        // the second stays there.
        QTest::newRow("melee: Left on the tabs")
            << true << "Flags"
            << "tab bar" << TKeys{left, left} << QStringList{"General", "General"};
        // Unlike the arrows, Ctrl+Tab wraps: the fourth press goes from the last page to General.
        QTest::newRow("melee: Ctrl+Tab in a field")
            << true << "General"
            << "Edit1" << TKeys{ctrlTab, ctrlTab, ctrlTab, ctrlTab}
            << QStringList{"Flags", "Gun Aiming", "&About", "General"};
        QTest::newRow("melee: Ctrl+Shift+Tab in a field")
            << true << "Flags"
            << "CheckBox1" << TKeys{ctrlBacktab, ctrlBacktab} << QStringList{"General", "&About"};
        QTest::newRow("melee: Ctrl+Shift+Tab as Shift and Tab")
            << true << "Flags"
            << "CheckBox1" << TKeys{ctrlShiftTab} << QStringList{"General"};
        // An editable combo box could take these keys itself, yet they must turn the page: forward
        // to Flags, back to General, then round to the last page.
        QTest::newRow("melee: Ctrl+PgDn and Ctrl+PgUp in a typed list")
            << true << "General"
            << "ComboBox1" << TKeys{pageDown, pageUp, pageUp}
            << QStringList{"Flags", "General", "&About"};
        QTest::newRow("melee: Ctrl+Tab on the tabs")
            << true << "General"
            << "tab bar" << TKeys{ctrlTab} << QStringList{"Flags"};
        QTest::newRow("melee: Ctrl+Tab on a button")
            << true << "General"
            << "SaveButton" << TKeys{ctrlTab} << QStringList{"Flags"};
        QTest::newRow("melee: Ctrl+PgDn on the weapon list")
            << true << "General"
            << "WeaponBox" << TKeys{pageDown, pageUp} << QStringList{"Flags", "General"};
        QTest::newRow("melee: Ctrl+Tab on the Gun Aiming list")
            << true << "Gun Aiming"
            << "GunAimBox" << TKeys{ctrlBacktab} << QStringList{"Flags"};

        // Before any load there is no Gun Aiming page.
        QTest::newRow("no file: Right on the tabs")
            << false << "Flags"
            << "tab bar" << TKeys{right, left} << QStringList{"&About", "Flags"};
        // With nothing loaded, the first press skips Gun Aiming and the second wraps to General.
        QTest::newRow("no file: Ctrl+Tab in a field")
            << false << "Flags"
            << "CheckBox1" << TKeys{ctrlTab, ctrlTab} << QStringList{"&About", "General"};
        QTest::newRow("no file: Ctrl+PgUp on a button")
            << false << "&About"
            << "LoadButton" << TKeys{pageUp} << QStringList{"Flags"};
        QTest::newRow("no file: Ctrl+Tab on a button")
            << false << "Flags"
            << "ExitButton" << TKeys{ctrlTab} << QStringList{"&About"};
    }
    void keysSkipTheHiddenPage() {
        QFETCH(bool, loaded);
        QFETCH(QString, page);
        QFETCH(QString, focus);
        QFETCH(TKeys, keys);
        QFETCH(QStringList, fronts);
        if (loaded) {
            Driver->Load(Driver->CopyFixture("weapons.dat"));
            // Picking this entry is what hides the Animation tab, so it has to follow the load.
            TFormDriver::Pick(WeaponBox(*Form), kCudgel);
        }
        QCOMPARE(PressFrom(page, focus, keys), fronts);
        // Page keys pressed on the weapon list must not choose another weapon as well.
        if (loaded)
            QCOMPARE(WeaponBox(*Form)->currentIndex(), kCudgel);
        QVERIFY(Driver->Errors.empty());
    }

    // What the user types where a hidden page would have been goes nowhere unseen.
    void nothingIsTypedIntoAHiddenPage() {
        const QString path = Driver->CopyFixture("weapons.dat");
        Driver->Load(path);
        TFormDriver::Pick(WeaponBox(*Form), kCudgel);
        WeaponPage(*Form)->tabBar()->setFocus();
        // Right moves from General over Animation to Flags, and Tab then enters the page in front.
        // Had Right stopped on the hidden page, the digits could have landed in Edit13.
        Driver->Press(Qt::Key_Right, Qt::NoModifier);
        Driver->Press(Qt::Key_Tab, Qt::NoModifier);
        QTest::keyClicks(QApplication::focusWidget(), "77");
        QVERIFY(!Form->Animation()->Edit13->isVisible());
        QCOMPARE(Form->Animation()->Edit13->text(), QString());
        // The digits must not count as an edit of the file either.
        QVERIFY(!Form->isWindowModified());
    }

    // Turning the wheel over the tabs steps over the hidden page too.
    void wheelSkipsTheHiddenPage() {
        Driver->Load(Driver->CopyFixture("weapons.dat"));
        TFormDriver::Pick(WeaponBox(*Form), kCudgel);
        QTabBar* tabs = WeaponPage(*Form)->tabBar();
        // One wheel notch is 120 in Qt's units; a negative Delta turns towards the user and so
        // steps to the next tab. The event goes straight to the tab bar, so the real mouse
        // position plays no part.
        const auto turn = [tabs](int Delta) {
            const QPointF at = tabs->tabRect(0).center();
            QWheelEvent wheel(at, tabs->mapToGlobal(at), QPoint(), QPoint(0, Delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(tabs, &wheel);
        };
        // From General, one notch passes over Animation to Flags; one notch back returns the same
        // way.
        turn(-120);
        QCOMPARE(PageInFront(*Form), "Flags");
        turn(120);
        QCOMPARE(PageInFront(*Form), "General");
    }

    // The weapon list keeps its own keys for choosing weapons.
    void weaponListKeepsItsKeys() {
        Driver->Load(Driver->CopyFixture("weapons.dat"));
        WeaponBox(*Form)->setFocus();
        // Plain Down moves from entry 0 to entry 1, the projectile. Its Animation tab shows, so
        // Ctrl+PgDn from General then stops at Animation instead of skipping it.
        Driver->Press(Qt::Key_Down, Qt::NoModifier);
        QCOMPARE(WeaponBox(*Form)->currentIndex(), 1);
        Driver->Press(Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(WeaponBox(*Form)->currentIndex(), 1);
        QCOMPARE(PageInFront(*Form), "Animation");
    }

    // A page the user is on whose tab goes away gives way to a shown one.
    void aHiddenPageLeavesTheFront() {
        Driver->Load(Driver->CopyFixture("weapons.dat"));
        // The projectile has to be picked first, since Animation can stay in front only while its
        // tab shows.
        TFormDriver::Pick(WeaponBox(*Form), kSlinger);
        WeaponPage(*Form)->setCurrentWidget(Form->Animation());
        TFormDriver::Pick(WeaponBox(*Form), kCudgel);
        const int front = WeaponPage(*Form)->currentIndex();
        // Which page takes over is left open. The tab and the page widget are checked separately,
        // as both must be showing.
        QVERIFY(WeaponPage(*Form)->isTabVisible(front));
        QVERIFY(WeaponPage(*Form)->currentWidget()->isVisible());
    }

    // Assistive technology sees the hidden tabs as not showing, and cannot press them.
    void hiddenTabsThroughAccessibility_data() {
        QTest::addColumn<bool>("loaded"); // with the melee weapon shown; else before any load
        QTest::addColumn<QStringList>("hidden");
        QTest::newRow("melee weapon") << true << QStringList{"Animation"};
        QTest::newRow("no file") << false << QStringList{"Gun Aiming"};
    }
    void hiddenTabsThroughAccessibility() {
        QFETCH(bool, loaded);
        QFETCH(QStringList, hidden);
        if (loaded) {
            Driver->Load(Driver->CopyFixture("weapons.dat"));
            TFormDriver::Pick(WeaponBox(*Form), kCudgel);
        }
        // Qt's accessibility cache owns the interfaces, so nothing here deletes them.
        QAccessibleInterface* bar =
            QAccessible::queryAccessibleInterface(WeaponPage(*Form)->tabBar());
        QVERIFY(bar);
        QCOMPARE(bar->role(), QAccessible::PageTabList);
        // Tab order, without ampersands: accessible names leave the mnemonic sign out.
        const QStringList captions{"General", "Animation", "Flags", "Gun Aiming", "About"};
        // The bar may have further children, but the tabs must come first and in order, hidden
        // ones included, so that child indexes match tab indexes.
        QVERIFY(bar->childCount() >= captions.size());
        QStringList showing, pressable;
        for (int i = 0; i < captions.size(); ++i) {
            QAccessibleInterface* tab = bar->child(i);
            QVERIFY(tab);
            QCOMPARE(tab->text(QAccessible::Name), captions[i]);
            QCOMPARE(tab->role(), QAccessible::PageTab);
            QCOMPARE(bar->indexOfChild(tab), i);
            if (!tab->state().invisible)
                showing << captions[i];
            // A hidden tab must report an empty rectangle and a shown one a rectangle with some
            // area.
            QCOMPARE(tab->rect().isEmpty(), hidden.contains(captions[i]));
            // A tab counts as pressable only if it lists the press action.
            QAccessibleActionInterface* actions = tab->actionInterface();
            if (actions &&
                actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
                pressable << captions[i];
        }
        QStringList shown = captions;
        for (const QString& caption : hidden)
            shown.removeAll(caption);
        QCOMPARE(showing, shown);
        QCOMPARE(pressable, shown);

        // Pressed, a shown tab brings its page to the front; a hidden one does nothing.
        for (int i = 0; i < captions.size(); ++i) {
            // Each round starts from General, so a press without effect is seen as General staying
            // in front. For the melee weapon, pressing child 1, Animation, must leave General
            // there and the tab unselected.
            WeaponPage(*Form)->setCurrentWidget(Form->General());
            QAccessibleInterface* tab = bar->child(i);
            tab->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            const bool shows = shown.contains(captions[i]);
            QCOMPARE(PageInFront(*Form).remove('&'), shows ? captions[i] : "General");
            QCOMPARE(tab->state().selected, shows);
        }
    }

    // Any other way a hidden page comes to the front, it goes straight back.
    void aHiddenPageGoesBack() {
        Driver->Load(Driver->CopyFixture("weapons.dat"));
        TFormDriver::Pick(WeaponBox(*Form), kCudgel);
        // Flags is put in front first, so that going back to the previous page can be told from
        // falling back to the first one.
        WeaponPage(*Form)->setCurrentWidget(Form->Flags());
        WeaponPage(*Form)->setCurrentWidget(Form->Animation());
        QCOMPARE(WeaponPage(*Form)->currentWidget(), Form->Flags());
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source and not in
// a header.
QTEST_MAIN(PageKeysTest)
#include "PageKeysTest.moc"
