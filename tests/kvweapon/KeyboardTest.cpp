/*
 * Drives a loaded form through simulated key presses and checks what reaches the file, the dialogs
 * and the undo stack. Each data row runs against a fresh driver, so dialog counts and undo
 * positions start anew. Both tests load a copy of a fixture, type into an edit box, press the key
 * and compare the outcome with the row. Answers to dialogs are queued before the key that may need
 * them.
 */
#include "FormDriver.h"

#include <QUndoStack>

// The keyboard commands, pressed while the focus is in an edit box as it mostly is.
class KeyboardTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TFormDriver> Driver;
    // Borrowed from Driver, which owns the form; it dangles after cleanup() until init() sets it
    // again.
    TVoVodariZoForm* Form{};

private slots:
    void init() {
        Driver = std::make_unique<TFormDriver>();
        Form = Driver->Form.get();
        // A failure here makes Qt Test skip the test function for that row.
        QVERIFY(Driver->Activate());
    }
    void cleanup() { Driver.reset(); }

    void loadAndSaveKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        // Counts from init(), so the open made by Load is included: Ctrl+O gives 1 + 1 = 2, while
        // the save rows stay at 1.
        QTest::addColumn<int>("openAsked");
        QTest::addColumn<int>("saveAsked");
        QTest::addColumn<bool>("saved"); // the loaded file holds the edit
        QTest::newRow("Ctrl+O loads")
            << int(Qt::Key_O) << Qt::KeyboardModifiers(Qt::ControlModifier) << 2 << 0 << false;
        QTest::newRow("Ctrl+S saves")
            << int(Qt::Key_S) << Qt::KeyboardModifiers(Qt::ControlModifier) << 1 << 0 << true;
        // Combining two modifiers with | already yields Qt::KeyboardModifiers; a single one has to
        // be wrapped, since the streamed type must match the column's.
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
        // Queued after Load, which has its own open behind it. All three are queued for every row,
        // though a plain save asks for none of them.
        Driver->Dialogs->OpenAnswers.push_back(std::nullopt);
        Driver->Dialogs->SaveAnswers.push_back(std::nullopt);
        Driver->Questions->Answers.push_back(TUnsavedAnswer::Discard);

        Driver->Press(Qt::Key(key), modifiers);

        // A button pressed by its mnemonic lets its click show before it happens.
        QTRY_COMPARE(Driver->Dialogs->OpenAsked, openAsked);
        QTRY_COMPARE(
            TFormDriver::Bytes(path),
            TFormDriver::Bytes(DataPath(saved ? "history-renamed.expected" : "history.dat")));
        QCOMPARE(Driver->Dialogs->SaveAsked, saveAsked);
        QVERIFY(Driver->Errors.empty());
        QCOMPARE(SaveButton(*Form)->text(), "&Save");
        QCOMPARE(SaveAsButton(*Form)->text(), "&Save As");
    }

    // On each page: its boxes leave the keys to the document, also where the page made
    // them after the window (when it was first shown).
    void undoAndRedoKeys_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Qt::KeyboardModifiers>("redo");
        QTest::addColumn<int>("redoKey");
        const struct {
            const char* Page;
            const char* Field;
            const char* Stored;
            const char* Typed;
        } fields[] = {{"TabSheet1", "Edit2", "10.0", "11.0"},
                      {"TabSheet2", "Edit13", "1.0", "1.5"},
                      {"TabSheet4", "Edit26", "0.1", "0.9"}};
        // Two rows per field, one for each redo shortcut: 3 fields give 6 rows.
        for (const auto& f : fields) {
            QTest::addRow("%s, Ctrl+Shift+Z", f.Field)
                << f.Page << f.Field << f.Stored << f.Typed
                << (Qt::ControlModifier | Qt::ShiftModifier) << int(Qt::Key_Z);
            QTest::addRow("%s, Ctrl+Y", f.Field)
                << f.Page << f.Field << f.Stored << f.Typed
                << Qt::KeyboardModifiers(Qt::ControlModifier) << int(Qt::Key_Y);
        }
    }
    void undoAndRedoKeys() {
        QFETCH(QString, page);
        QFETCH(QString, field);
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(Qt::KeyboardModifiers, redo);
        QFETCH(int, redoKey);
        Driver->Load(Driver->CopyFixture("history.dat"));
        // The page has to be shown before the field is looked up, as its boxes may not exist
        // earlier.
        WeaponPage(*Form)->setCurrentWidget(Form->findChild<QWidget*>(page));
        auto* edit = Form->findChild<QLineEdit*>(field);
        QVERIFY(edit);
        edit->setFocus();
        SetEdit(edit, typed);
        TEntryComboBox* list =
            page == "TabSheet4" ? Form->GunAiming()->GunAimBox : WeaponBox(*Form);
        TFormDriver::OpenList(list);

        Driver->Press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(edit->text(), stored);
        // One undo reaches 0 and one redo returns to 1, so the typing counts as a single step and
        // opening the list adds none.
        QCOMPARE(Form->UndoStack()->index(), 0);
        Driver->Press(Qt::Key(redoKey), redo);
        QCOMPARE(edit->text(), typed);
        QCOMPARE(Form->UndoStack()->index(), 1);
    }
};

// The moc include that follows is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(KeyboardTest)
#include "KeyboardTest.moc"
