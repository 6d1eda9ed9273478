/*
 * Plays user actions on the editable combo boxes of the General page and checks that passing
 * through or retyping a value changes neither the text shown nor the saved bytes. init loads a new
 * copy of letter-case.dat into an active window before each test. The main test crosses a table of
 * stored values with a table of actions, each action a function carried in the test data; a second
 * test checks that completion still works.
 */
#include "FormDriver.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <functional>

namespace {
// Positions of the two entries in letter-case.dat.
constexpr int kWhacker = 0, kThrower = 1;

using TUserAction = std::function<void(TVoVodariZoForm&, QComboBox*)>;

void ClickInto(QWidget* Widget) {
    QTest::mouseClick(Widget, Qt::LeftButton, {}, QPoint(5, Widget->height() / 2));
}

// The key goes to whatever holds the focus, so the caller must have placed it; after a Tab, the
// next call reaches another widget.
void PressKey(Qt::Key Key) {
    QTest::keyClick(QApplication::focusWidget(), Key);
}

// With everything selected, the first letter typed replaces the old text. Sending keys, unlike
// setText, lets the completer react as it does for a user.
void TypeOver(QComboBox* Box, const QString& Text) {
    Box->lineEdit()->selectAll();
    QTest::keyClicks(Box->lineEdit(), Text);
}
} // namespace

// Lets QVariant carry the function type, which the test data columns and QFETCH need. The macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(TUserAction)

// The typed lists on the General page offer items in upper case; a stored value that
// differs from an item only in letter case must reach the file as it was stored.
class TypedListTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TFormDriver> Driver;
    TVoVodariZoForm* Form{};
    QString Path;

private slots:
    void init() {
        Driver = std::make_unique<TFormDriver>();
        Form = Driver->Form.get();
        Form->activateWindow();
        // The actions work by moving the focus, which needs an active window.
        QVERIFY(QTest::qWaitForWindowActive(Form));
        // The test saves over this path, so each run gets its own copy.
        Path = Driver->CopyFixture("letter-case.dat");
        Driver->Load(Path);
        QVERIFY(Driver->Errors.empty());
    }
    void cleanup() { Driver.reset(); }

    void storedLetterCaseSurvives_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<TUserAction>("action");

        // The click into Edit1 takes the focus from the box, which ends the editing there; an
        // action that left the focus inside would not test that step.
        const TUserAction clickInAndOut = [](TVoVodariZoForm& Form, QComboBox* Box) {
            ClickInto(Box->lineEdit());
            ClickInto(Form.General()->Edit1);
        };
        const TUserAction tabThrough = [](TVoVodariZoForm&, QComboBox* Box) {
            Box->setFocus(Qt::TabFocusReason);
            PressKey(Qt::Key_Tab);
        };
        const TUserAction tabInAndReturn = [](TVoVodariZoForm&, QComboBox* Box) {
            // Tab selects the whole text, the state in which Return accepts a completion.
            Box->setFocus(Qt::TabFocusReason);
            PressKey(Qt::Key_Return);
            PressKey(Qt::Key_Tab);
        };
        const TUserAction clickEndAndReturn = [](TVoVodariZoForm& Form, QComboBox* Box) {
            ClickInto(Box->lineEdit());
            // End drops any selection and puts the caret after the last letter, so Return is tried
            // with nothing selected, unlike in the action above.
            PressKey(Qt::Key_End);
            PressKey(Qt::Key_Return);
            ClickInto(Form.General()->Edit1);
        };
        const TUserAction retypeAndReturn = [](TVoVodariZoForm& Form, QComboBox* Box) {
            ClickInto(Box->lineEdit());
            TypeOver(Box, Box->currentText());
            PressKey(Qt::Key_Return);
            ClickInto(Form.General()->Edit1);
        };
        const TUserAction retypeAndTab = [](TVoVodariZoForm&, QComboBox* Box) {
            Box->setFocus(Qt::TabFocusReason);
            TypeOver(Box, Box->currentText());
            PressKey(Qt::Key_Tab);
        };
        const TUserAction retypeLetterByLetter = [](TVoVodariZoForm& Form, QComboBox* Box) {
            // Each letter typed at the end may be completed inline; the next one replaces
            // the completed part.
            const QString text = Box->currentText();
            ClickInto(Box->lineEdit());
            Box->lineEdit()->clear();
            // keyClick takes a plain char; the stored values below are all ASCII, so toLatin1
            // loses nothing.
            for (const QChar letter : text)
                QTest::keyClick(Box->lineEdit(), letter.toLatin1());
            ClickInto(Form.General()->Edit1);
        };

        const struct {
            const char* Name;
            TUserAction Action;
        } actions[] = {
            {"click in and out", clickInAndOut},
            {"tab through", tabThrough},
            {"tab in, return", tabInAndReturn},
            {"click, end, return", clickEndAndReturn},
            {"retype, return", retypeAndReturn},
            {"retype, tab", retypeAndTab},
            {"retype letter by letter", retypeLetterByLetter},
        };
        const struct {
            const char* Name;
            int Entry;
            const char* Box;
            const char* Shown;
        } values[] = {
            {"fire type Melee", kWhacker, "ComboBox1", "Melee"},
            {"skill pro", kWhacker, "ComboBox3", "pro"},
            {"skill Pro2", kThrower, "ComboBox3", "Pro2"},
        };
        // Three values by seven actions give 21 rows, named like "skill pro, tab through".
        for (const auto& value : values)
            for (const auto& action : actions)
                QTest::addRow("%s, %s", value.Name, action.Name)
                    << value.Entry << value.Box << value.Shown << action.Action;
    }
    void storedLetterCaseSurvives() {
        QFETCH(int, entry);
        QFETCH(QString, box);
        QFETCH(QString, shown);
        QFETCH(TUserAction, action);
        // Read before the window is touched, as the save below goes to the same path.
        const QByteArray stored = TFormDriver::Bytes(Path);

        TFormDriver::Pick(WeaponBox(*Form), entry);
        auto* combo = Form->findChild<QComboBox*>(box);
        QVERIFY(combo);
        // The stored case must show before the action too; otherwise the check after it would
        // prove nothing about the action.
        QCOMPARE(combo->currentText(), shown);
        action(*Form, combo);
        QCOMPARE(combo->currentText(), shown);

        Driver->Save();
        QVERIFY(Driver->Errors.empty());
        // The whole file is compared, so a change in any other line or field fails as well.
        QCOMPARE(TFormDriver::Bytes(Path), stored);
    }

    // Typing still completes, in the letter case of the items.
    void typingCompletesInTheItemsCase() {
        TFormDriver::Pick(WeaponBox(*Form), kThrower);
        ClickInto(Form->General()->ComboBox1->lineEdit());
        Form->General()->ComboBox1->lineEdit()->clear();
        // Upper case matches the start of an item, so Return accepts the completion and "INS"
        // becomes "INSTANT_HIT".
        QTest::keyClicks(Form->General()->ComboBox1->lineEdit(), "INS");
        PressKey(Qt::Key_Return);
        QCOMPARE(Form->General()->ComboBox1->currentText(), QString("INSTANT_HIT"));
        // Lower case typed stays as typed, and Return adds nothing to the items.
        Form->General()->ComboBox1->lineEdit()->clear();
        QTest::keyClicks(Form->General()->ComboBox1->lineEdit(), "ins");
        PressKey(Qt::Key_Return);
        ClickInto(Form->General()->Edit1);
        QCOMPARE(Form->General()->ComboBox1->currentText(), QString("ins"));
        // An editable combo box by default adds unknown text to its items on Return; a count still
        // at six shows that "ins" was not added.
        QCOMPARE(Form->General()->ComboBox1->count(), 6);
    }
};

QTEST_MAIN(TypedListTest)
#include "TypedListTest.moc"
