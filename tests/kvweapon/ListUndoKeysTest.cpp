/*
 * Checks that the undo and redo keys work on the form's own undo stack while an editable combo box
 * has the focus. Both tests run over the same table of three lists times two redo keys, and each
 * row gets a new form with weapons loaded and one of them picked. The first test takes back a
 * change made in another box, the second one that is still being typed into the list.
 */
#include "FormDriver.h"

#include <QComboBox>
#include <QUndoStack>

namespace {
constexpr int kSlinger = 1; // a projectile in weapons.dat
} // namespace

// Undo and redo from the keyboard while the focus is in a typed list: the same as from an
// edit box.
class ListUndoKeysTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TFormDriver> Driver;
    TVoVodariZoForm* Form{};

    // The typed text must differ from what the picked weapon already shows, which
    // pendingEditInTheList verifies before typing. INSTANT_HIT is an entry of ComboBox1, while 7
    // is not among the entries of ComboBox3. The committedChange test leaves this column unread.
    static void Table() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QKeyCombination>("redo");
        const QKeyCombination ctrlY(Qt::ControlModifier, Qt::Key_Y);
        const QKeyCombination ctrlShiftZ(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
        for (const char* list : {"ComboBox1", "ComboBox2", "ComboBox3"}) {
            const QString typed = QString::fromLatin1(list) == "ComboBox1" ? "INSTANT_HIT" : "7";
            QTest::addRow("%s, Ctrl+Y", list) << list << typed << ctrlY;
            QTest::addRow("%s, Ctrl+Shift+Z", list) << list << typed << ctrlShiftZ;
        }
    }

private slots:
    void init() {
        Driver = std::make_unique<TFormDriver>();
        Form = Driver->Form.get();
        Driver->Load(Driver->CopyFixture("weapons.dat"));
        // Has to follow the load, which supplies the weapons that the index refers to.
        TFormDriver::Pick(WeaponBox(*Form), kSlinger);
        QVERIFY(Driver->Activate());
    }
    void cleanup() { Driver.reset(); }

    // A change already made is taken back and put again.
    void committedChange_data() { Table(); }
    void committedChange() {
        QFETCH(QString, list);
        QFETCH(QKeyCombination, redo);
        Form->General()->Edit2->setFocus();
        SetEdit(Form->General()->Edit2, "41.5");
        TFormDriver::OpenList(WeaponBox(*Form));
        QCOMPARE(Form->UndoStack()->index(), 1);

        // A line edit answers Ctrl+Z with an undo of its own text. The change to take back here is
        // in Edit2, so the key has to reach the form's stack instead.
        Form->findChild<QComboBox*>(list)->setFocus();
        Driver->Press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Form->General()->Edit2->text(), "40.0");
        QCOMPARE(Form->UndoStack()->index(), 0);
        Driver->Press(redo.key(), redo.keyboardModifiers());
        QCOMPARE(Form->General()->Edit2->text(), "41.5");
        QCOMPARE(Form->UndoStack()->index(), 1);
    }

    // What was typed into the list is made a change of its own first, then taken back.
    void pendingEditInTheList_data() { Table(); }
    void pendingEditInTheList() {
        QFETCH(QString, list);
        QFETCH(QString, typed);
        QFETCH(QKeyCombination, redo);
        auto* box = Form->findChild<QComboBox*>(list);
        const QString before = box->currentText();
        QVERIFY(before != typed);
        box->setFocus();
        box->lineEdit()->selectAll();
        // An editable combo box passes the focus to its inner editor, so the keys go to whichever
        // widget holds it. With everything selected, the text replaces the old one.
        QTest::keyClicks(QApplication::focusWidget(), typed);
        QCOMPARE(box->currentText(), typed);
        QVERIFY(Form->isWindowModified());

        Driver->Press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->currentText(), before);
        // One change at index 0 means that the typed text became a single step, now undone but
        // kept for the redo below.
        QCOMPARE(Form->UndoStack()->count(), 1);
        QCOMPARE(Form->UndoStack()->index(), 0);
        QVERIFY(!Form->isWindowModified());
        Driver->Press(redo.key(), redo.keyboardModifiers());
        QCOMPARE(box->currentText(), typed);
        QVERIFY(Form->isWindowModified());
    }
};

QTEST_MAIN(ListUndoKeysTest)
#include "ListUndoKeysTest.moc"
