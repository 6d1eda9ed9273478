/*
 * Presses shortcut keys in a running form and checks their effect on the file on disk, the edit
 * boxes and the undo stack. Each row starts with a new driver, which owns the form, takes answers
 * for its dialogs and questions in advance and counts how often a dialog was asked for. A test
 * loads a copied fixture, puts the focus in an edit box, changes its text and only then presses
 * the keys.
 */
#include "FormDriver.h"

#include <QUndoStack>

// The keyboard commands, pressed while the focus is in an edit box as it mostly is.
class KeyboardTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TFormDriver> Driver;
    // Borrowed from Driver and set anew by init(); it must not be used once cleanup() has dropped
    // the driver.
    TVoVodariZoForm* Form{};

private slots:
    void init() {
        Driver = std::make_unique<TFormDriver>();
        Form = Driver->Form.get();
        QVERIFY(Driver->Activate());
    }
    void cleanup() { Driver.reset(); }

    void loadAndSaveKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("openAsked");
        QTest::addColumn<int>("saveAsked");
        QTest::addColumn<bool>("saved"); // the loaded file holds the edit
        // The count includes the dialog of the first Load, so this row expects 1 + 1 = 2 and the
        // others stay at 1.
        QTest::newRow("Ctrl+O loads")
            << int(Qt::Key_O) << Qt::KeyboardModifiers(Qt::ControlModifier) << 2 << 0 << false;
        QTest::newRow("Ctrl+S saves")
            << int(Qt::Key_S) << Qt::KeyboardModifiers(Qt::ControlModifier) << 1 << 0 << true;
        QTest::newRow("Ctrl+Shift+S saves as")
            << int(Qt::Key_S) << (Qt::ControlModifier | Qt::ShiftModifier) << 1 << 1 << false;
        // "&Save" and "&Save As" both underline S; the key presses the first.
        QTest::newRow("Alt+S presses Save")
            << int(Qt::Key_S) << Qt::KeyboardModifiers(Qt::AltModifier) << 1 << 0 << true;
    }
    void loadAndSaveKeys() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, openAsked);
        QFETCH(int, saveAsked);
        QFETCH(bool, saved);
        const QString path = Driver->CopyFixture("history.dat");
        Driver->Load(path);
        Form->General()->Edit1->setFocus();
        SetEdit(Form->General()->Edit1, "LANCE");
        SetEdit(Form->General()->Edit2, "11.0");
        // Answers have to be queued before the key is pressed. An empty one carries no path, so
        // saving under another name asks once and leaves the loaded file as it was.
        Driver->Dialogs->OpenAnswers.push_back(std::nullopt);
        Driver->Dialogs->SaveAnswers.push_back(std::nullopt);
        Driver->Questions->Answers.push_back(TUnsavedAnswer::Discard);

        Driver->Press(Qt::Key(key), modifiers);

        // A button pressed by its mnemonic lets its click show before it happens.
        QTRY_COMPARE(Driver->Dialogs->OpenAsked, openAsked);
        // Whole files are compared, and the copy is the one written to, so the fixture stays fit
        // for use as the reference.
        QTRY_COMPARE(
            TFormDriver::Bytes(path),
            TFormDriver::Bytes(DataPath(saved ? "history-renamed.expected" : "history.dat")));
        QCOMPARE(Driver->Dialogs->SaveAsked, saveAsked);
        QVERIFY(Driver->Errors.empty());
        QCOMPARE(SaveButton(*Form)->text(), "&Save");
        QCOMPARE(SaveAsButton(*Form)->text(), "&Save As");
    }

    void undoAndRedoKeys_data() {
        QTest::addColumn<Qt::KeyboardModifiers>("redo");
        QTest::addColumn<int>("redoKey");
        QTest::newRow("Ctrl+Shift+Z")
            << (Qt::ControlModifier | Qt::ShiftModifier) << int(Qt::Key_Z);
        QTest::newRow("Ctrl+Y") << Qt::KeyboardModifiers(Qt::ControlModifier) << int(Qt::Key_Y);
    }
    void undoAndRedoKeys() {
        QFETCH(Qt::KeyboardModifiers, redo);
        QFETCH(int, redoKey);
        Driver->Load(Driver->CopyFixture("history.dat"));
        Form->General()->Edit2->setFocus();
        SetEdit(Form->General()->Edit2, "11.0");
        // Once the list has been opened, the edit counts as one change on the undo stack: undo
        // takes the index to 0, redo back to 1.
        TFormDriver::OpenList(WeaponBox(*Form));

        Driver->Press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Form->General()->Edit2->text(), "10.0");
        QCOMPARE(Form->UndoStack()->index(), 0);
        Driver->Press(Qt::Key(redoKey), redo);
        QCOMPARE(Form->General()->Edit2->text(), "11.0");
        QCOMPARE(Form->UndoStack()->index(), 1);
    }
};

QTEST_MAIN(KeyboardTest)
#include "KeyboardTest.moc"
