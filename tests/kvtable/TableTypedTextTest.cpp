// A value typed into a cell whose editor is still open is the user's work: every command
// that saves, closes, compares, patches, undoes or redoes takes it into the document first,
// or refuses it as Enter would and does not run; and the table tells a change on disk at once.
#include "EntryTableModel.h"
#include "TableTestSupport.h"
#include "TableWindow.h"

#include <QLineEdit>
#include <QStatusBar>
#include <QTableView>
#include <QUndoStack>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(TUnsavedAnswer)

namespace {
const QString kDamage = QStringLiteral("Damage");
constexpr int kCannon = 1, kPistol = 2; // rows of table.dat in file order
} // namespace

class TTableTypedTextTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TTableUnderTest> FTable;

    TTableWindow& Window() { return *FTable->Window; }
    QTableView& Weapons() { return *Window().View(TEntryList::Weapon); }
    QAbstractItemModel& Shown() { return *Weapons().model(); }
    QModelIndex Cell(int Row, const QString& Caption) {
        return Shown().index(Row, ColumnOf(Shown(), Caption));
    }
    QUndoStack& History() { return *Window().Document().File().UndoStack(); }

    // Types Text into the cell as a user does: the first key opens its editor, which takes
    // the others. No Enter.
    void Type(const QModelIndex& At, const QString& Text) {
        Weapons().setFocus();
        Weapons().setCurrentIndex(At);
        for (const QChar c : Text)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QVERIFY(Weapons().indexWidget(At));
        QCOMPARE(qobject_cast<QLineEdit*>(QApplication::focusWidget())->text(), Text);
    }
    // Keys pressed where the focus is.
    static void Press(Qt::Key Key, Qt::KeyboardModifiers Modifiers) {
        QTest::keyClick(QApplication::focusWidget(), Key, Modifiers);
    }
    // The message Enter gets for Text typed into the cell: the usual one.
    QString EnterRefusal(const QModelIndex& At, const QString& Text) {
        Type(At, Text);
        Press(Qt::Key_Return, Qt::NoModifier);
        // Enter commits once the editor has had the key.
        QTest::qWait(20);
        if (FTable->Questions->Errors.size() != 1)
            return QStringLiteral("(Enter refused nothing)");
        return FTable->Questions->Errors.takeFirst();
    }

private slots:
    void init() {
        FTable = std::make_unique<TTableUnderTest>();
        QVERIFY(FTable->Active());
        QVERIFY(
            FTable->OpenCopy(TestFile(QStringLiteral("table.dat")), QStringLiteral("table.dat")));
    }
    void cleanup() { FTable.reset(); }

    void saveTakesTheTypedValue_data() {
        QTest::addColumn<bool>("saveAs");
        QTest::newRow("Ctrl+S") << false;
        QTest::newRow("Ctrl+Shift+S") << true;
    }
    void saveTakesTheTypedValue() {
        QFETCH(bool, saveAs);
        Type(Cell(kPistol, kDamage), QStringLiteral("12"));
        // The caption marks it unsaved.
        QVERIFY(Window().isWindowModified());
        const QString target =
            saveAs ? FTable->Dir.filePath(QStringLiteral("other.dat")) : FTable->Path;
        FTable->Questions->SavePath = target;
        Press(Qt::Key_S, saveAs ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
        QVERIFY2(FTable->Questions->Errors.isEmpty(),
                 qPrintable(FTable->Questions->Errors.join('\n')));
        QCOMPARE(FileBytes(target), FileBytes(TestFile(QStringLiteral("table-damage.expected"))));
        QVERIFY(!Weapons().indexWidget(Cell(kPistol, kDamage)));
        QCOMPARE(Cell(kPistol, kDamage).data().toString(), QStringLiteral("12"));
        QVERIFY(!Window().isWindowModified());
        // One step, which Undo takes back.
        QCOMPARE(History().count(), 1);
    }

    // Closing with a typed value asks about it as about any unsaved change.
    void closingAsksAboutTheTypedValue_data() {
        QTest::addColumn<TUnsavedAnswer>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("onDisk");
        QTest::newRow("save") << TUnsavedAnswer::Save << true << "table-damage.expected";
        QTest::newRow("discard") << TUnsavedAnswer::Discard << true << "table.dat";
        QTest::newRow("cancel") << TUnsavedAnswer::Cancel << false << "table.dat";
    }
    void closingAsksAboutTheTypedValue() {
        QFETCH(TUnsavedAnswer, answer);
        QFETCH(bool, closed);
        QFETCH(QString, onDisk);
        Type(Cell(kPistol, kDamage), QStringLiteral("12"));
        FTable->Questions->Answer = answer;
        Press(Qt::Key_Q, Qt::ControlModifier); // Exit
        QCOMPARE(FTable->Questions->Asked, 1);
        QCOMPARE(Window().isVisible(), !closed);
        QCOMPARE(FileBytes(FTable->Path), FileBytes(TestFile(onDisk)));
        if (!closed)
            QCOMPARE(
                qobject_cast<QLineEdit*>(Weapons().indexWidget(Cell(kPistol, kDamage)))->text(),
                QStringLiteral("12"));
    }

    // The comparison and the patch see the typed value: it is in the document first.
    void compareWithTakesTheTypedValue() {
        // The other file's CANNON has damage 120.
        Type(Cell(kCannon, kDamage), QStringLiteral("120"));
        FTable->Questions->OpenPath = TestFile(QStringLiteral("table-theirs.dat"));
        Press(Qt::Key_K, Qt::ControlModifier);
        QVERIFY(Window().Document().IsComparing());
        QVERIFY(FTable->Questions->Errors.isEmpty());
        QCOMPARE(Window().Document().Lines().Get(2).substr(0, 54),
                 std::string("$ CANNON PROJECTILE 40.0 45.0 302 -1 5 12 1 120 0.1 0."));
        const auto* model = Window().Model(TEntryList::Weapon);
        const int row = model->RowOfLine(2);
        QCOMPARE(model->TheirValue(row, ColumnOf(*model, kDamage)), std::nullopt);
    }
    void applyPatchTakesTheTypedValue() {
        // The patch sets pistol's damage 9 to 11: typed 12 first, the two conflict.
        Type(Cell(kPistol, kDamage), QStringLiteral("12"));
        FTable->Questions->OpenPath = TestFile(QStringLiteral("table-patch.json"));
        FTable->Questions->Settled = std::nullopt; // the user cancels the conflicts' dialog
        Press(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(FTable->Questions->Conflicts.size(), std::size_t{1});
        QVERIFY(FTable->Questions->Conflicts.front().Field);
        QCOMPARE(FTable->Questions->Conflicts.front().Field->Mine, std::string("12"));
        QCOMPARE(Cell(kPistol, kDamage).data().toString(), QStringLiteral("12"));
        QCOMPARE(History().count(), 1);
    }

    // Undo takes the typed value back as a step of its own, which Redo brings again; Redo
    // with a typed value has nothing to redo, as after any new change.
    void undoAndRedoTakeTheTypedValueFirst() {
        Type(Cell(kPistol, kDamage), QStringLiteral("12"));
        Press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Cell(kPistol, kDamage).data().toString(), QStringLiteral("9"));
        QVERIFY(!Weapons().indexWidget(Cell(kPistol, kDamage)));
        Press(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(Cell(kPistol, kDamage).data().toString(), QStringLiteral("12"));
        Press(Qt::Key_Z, Qt::ControlModifier);
        Type(Cell(kPistol, kDamage), QStringLiteral("13"));
        Press(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(Cell(kPistol, kDamage).data().toString(), QStringLiteral("13"));
        QVERIFY(!History().canRedo());
        QCOMPARE(History().count(), 1);
    }

    // A typed value the rules refuse is told as Enter tells it; the command does not run and
    // the text stays in its editor, for the user to correct.
    void aRefusedValueStopsTheCommand_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("save") << int(Qt::Key_S) << int(Qt::ControlModifier);
        QTest::newRow("compare with") << int(Qt::Key_K) << int(Qt::ControlModifier);
        QTest::newRow("apply patch")
            << int(Qt::Key_P) << int(Qt::ControlModifier | Qt::ShiftModifier);
        QTest::newRow("undo") << int(Qt::Key_Z) << int(Qt::ControlModifier);
        QTest::newRow("reload") << int(Qt::Key_R) << int(Qt::ControlModifier);
        QTest::newRow("merge mods") << int(Qt::Key_M) << int(Qt::ControlModifier);
    }
    void aRefusedValueStopsTheCommand() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        // A step to undo, so that an undo would change something.
        QVERIFY(Shown().setData(Cell(kCannon, kDamage), QStringLiteral("101"), Qt::EditRole));
        const QString usual = EnterRefusal(Cell(kPistol, kDamage), QStringLiteral("abc"));
        QVERIFY2(usual.contains(QStringLiteral("is a number")), qPrintable(usual));
        FTable->Questions->OpenPath =
            TestFile(key == Qt::Key_P ? QStringLiteral("table-patch.json")
                                      : QStringLiteral("table-theirs.dat"));
        FTable->Questions->ModPaths = {TestFile(QStringLiteral("table-theirs.dat"))};
        Type(Cell(kPistol, kDamage), QStringLiteral("abc"));
        Press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(FTable->Questions->Errors, QStringList{usual});
        // Refused before a dialog asks for what the command would use.
        QCOMPARE(FTable->Questions->AskedMods, 0);
        QCOMPARE(FileBytes(FTable->Path), FileBytes(TestFile(QStringLiteral("table.dat"))));
        QVERIFY(!Window().Document().IsComparing());
        QCOMPARE(History().count(), 1);
        QCOMPARE(Cell(kCannon, kDamage).data().toString(), QStringLiteral("101"));
        auto* editor = qobject_cast<QLineEdit*>(Weapons().indexWidget(Cell(kPistol, kDamage)));
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("abc"));
        // Corrected, the command goes ahead.
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("12"));
        FTable->Questions->Errors.clear();
        Press(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(FTable->Questions->Errors.isEmpty());
        QCOMPARE(Cell(kPistol, kDamage).data().toString(), QStringLiteral("12"));
    }

    // Another window in front (a message, another program) leaves the typed value waiting in
    // its editor; it is not committed, or refused, behind the user's back.
    void anotherWindowLeavesTheTypedValueWaiting() {
        Type(Cell(kPistol, kDamage), QStringLiteral("12"));
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        auto* editor = qobject_cast<QLineEdit*>(Weapons().indexWidget(Cell(kPistol, kDamage)));
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("12"));
        QCOMPARE(History().count(), 0);
        other.close();
        Window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Window()));
        QCOMPARE(QApplication::focusWidget(), editor);
        Press(Qt::Key_Return, Qt::NoModifier);
        QTRY_COMPARE(Cell(kPistol, kDamage).data().toString(), QStringLiteral("12"));
    }

    // Another program's change to the file shows in the status bar at once, as the editor
    // shows it.
    void aChangeOnDiskIsToldAtOnce() {
        QFile file(FTable->Path);
        QVERIFY(file.open(QIODevice::Append));
        file.write("# another program\r\n");
        file.close();
        QTRY_COMPARE(Window().statusBar()->currentMessage(),
                     QStringLiteral("The file has changed on disk since it was loaded."));
    }
};

QTEST_MAIN(TTableTypedTextTest)
#include "TableTypedTextTest.moc"
