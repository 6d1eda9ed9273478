/*
 * Drives a table window through key presses and direct calls, then checks the shown cells, the
 * document's lines, the undo state and the bytes on disk. For each test and data row, init opens a
 * copy of table.dat in a new fixture and cleanup drops it. Dialogs are scripted through
 * FTable->Questions: a test sets the answers before the command runs, and afterwards reads there
 * what was asked and which errors were told. Two numberings run side by side: Cell takes a row of
 * the view, which moves with sorting and filtering, while Line takes an index into the document,
 * which does not.
 */
#include "TableWindow.h"
#include "EntrySortProxy.h"
#include "EntryTableModel.h"
#include "TableTestSupport.h"

#include <QAction>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStyleOptionHeader>
#include <QTabWidget>
#include <QTableView>
#include <QUrl>
#include <QtTest>

#include <memory>

namespace {
// Columns are looked up by caption, so a test does not depend on a column number. The paste tests
// do depend on these two being neighbours: a block "12\t0.7" that starts at Damage puts 0.7 into
// Fire Offset x.
const QString kDamage = QStringLiteral("Damage");
const QString kOffsetX = QStringLiteral("Fire Offset x");
} // namespace

// Qt Test runs each private slot as a test, except init, cleanup and the ones ending in _data. A
// slot X_data fills the rows for X, and X reads them with QFETCH by the column name, so the names
// and types in the two must agree. The helpers stay outside the slots, or they would be run as
// tests.
class TTableWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TTableUnderTest> FTable;

    // Valid only between init and cleanup, because it dereferences the fixture that these create
    // and drop.
    TTableWindow& Window() { return *FTable->Window; }
    QTableView& Weapons() { return *Window().View(TEntryList::Weapon); }
    // The model the view shows, after sorting and filtering. A row number taken from it names
    // another entry once the sort changes, so a test asks for a Cell anew after each step that may
    // move rows.
    QAbstractItemModel& Shown() { return *Weapons().model(); }
    // A weapon cell as the view shows it, by row and caption.
    QModelIndex Cell(int Row, const QString& Caption) {
        return Shown().index(Row, ColumnOf(Shown(), Caption));
    }
    std::string Line(int Index) { return Window().Document().Lines().Get(Index); }
    // Edits the document directly, without going through the view. The 3 is pistol's line in
    // table.dat, so this is meaningful only while that file is open and no line was added or
    // removed above it. It leaves one step on the undo history, which tests that call it must
    // count.
    void SetPistolDamage(const std::string& Value) {
        Window().Document().Edit(
            {{3, TEntryList::Weapon, {{TFieldRef{TRecordField::Damage, 0}, Value}}}});
    }

private slots:
    // The window works on a copy, so a test may save over FTable->Path and still compare with the
    // fixture that TestFile names. A QVERIFY that fails here makes Qt Test skip the test itself,
    // so no test runs on a window that is inactive or has no file.
    void init() {
        FTable = std::make_unique<TTableUnderTest>();
        QVERIFY(FTable->Active());
        QVERIFY(
            FTable->OpenCopy(TestFile(QStringLiteral("table.dat")), QStringLiteral("table.dat")));
    }
    // Dropping the fixture also drops the answers and the errors it recorded, so the counts of
    // questions start from zero in the next data row.
    void cleanup() { FTable.reset(); }

    void captionShowsTheFileAndItsState() {
        // The [*] is the placeholder Qt replaces with the modified mark when it draws the caption.
        // windowTitle() returns it as it stands, whether or not there are changes, so the state
        // itself is checked with isWindowModified().
        QVERIFY(Window().windowTitle().startsWith(QStringLiteral("table.dat[*]")));
        QVERIFY(!Window().isWindowModified());
        QVERIFY(Shown().setData(Cell(2, kDamage), QStringLiteral("12"), Qt::EditRole));
        QVERIFY(Window().isWindowModified());
        QVERIFY(Window().Save());
        QVERIFY(!Window().isWindowModified());
    }

    // Tab 1 must hold the very widget that View returns for gun aiming. Other tests go straight to
    // that view, and this ties it to what the user sees.
    void gunAimingIsOnTheSecondTab() {
        QCOMPARE(Window().Tabs()->count(), 2);
        QCOMPARE(Window().Tabs()->widget(1), Window().View(TEntryList::GunAiming));
        QCOMPARE(Names(*Window().View(TEntryList::GunAiming)->model()),
                 (QStringList{"CANNON", "RIFLE"}));
    }

    void sortingOrdersNumbersAsNumbers_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<Qt::SortOrder>("order");
        QTest::addColumn<QStringList>("names");
        // pistol has damage 9, RIFLE 10 and CANNON 100. Compared as text, "10" and "100" would
        // both come before "9"; the expected order holds only for numbers. STAFF is last both
        // upwards and downwards, so its place does not come from comparing a value.
        QTest::newRow("damage up") << kDamage << Qt::AscendingOrder
                                   << QStringList{"SPIKER", "pistol", "RIFLE", "CANNON", "STAFF"};
        QTest::newRow("damage down") << kDamage << Qt::DescendingOrder
                                     << QStringList{"CANNON", "RIFLE", "pistol", "SPIKER", "STAFF"};
        QTest::newRow("model id down")
            << "Model ID" << Qt::DescendingOrder
            << QStringList{"SPIKER", "RIFLE", "pistol", "CANNON", "STAFF"};
        QTest::newRow("fire type") << "Fire Type" << Qt::AscendingOrder
                                   << QStringList{"pistol", "RIFLE", "STAFF", "CANNON", "SPIKER"};
        // Flags hold letters as well as digits, RIFLE's being 3E21 for one, so this column is
        // ordered as text and not as numbers.
        QTest::newRow("flags as text")
            << "Flags" << Qt::AscendingOrder
            << QStringList{"SPIKER", "STAFF", "pistol", "RIFLE", "CANNON"};
    }
    void sortingOrdersNumbersAsNumbers() {
        QFETCH(QString, caption);
        QFETCH(Qt::SortOrder, order);
        QFETCH(QStringList, names);
        QCOMPARE(Names(Shown()), (QStringList{"STAFF", "CANNON", "pistol", "RIFLE", "SPIKER"}));
        Weapons().sortByColumn(ColumnOf(Shown(), caption), order);
        QCOMPARE(Names(Shown()), names);
        // Column -1 means no sorting in Qt, and the proxy then shows the rows in the order of its
        // source again. The same five names as before the sort show that sorting has only changed
        // the view.
        Weapons().sortByColumn(-1, Qt::AscendingOrder);
        QCOMPARE(Names(Shown()), (QStringList{"STAFF", "CANNON", "pistol", "RIFLE", "SPIKER"}));
    }

    void theCurrentCellStaysOnItsEntryThroughSorts() {
        // Row 3 is RIFLE. With damage sorted downwards it comes second, behind CANNON, so the
        // current row has to become 1. This works only if the model reports a changed layout and
        // carries the view's index along; a model reset would lose the current cell.
        Weapons().setCurrentIndex(Cell(3, kDamage));
        Weapons().sortByColumn(ColumnOf(Shown(), kDamage), Qt::DescendingOrder);
        QCOMPARE(Weapons().currentIndex().row(), 1);
        QCOMPARE(Shown().index(Weapons().currentIndex().row(), 0).data().toString(),
                 QStringLiteral("RIFLE"));
        Weapons().sortByColumn(-1, Qt::AscendingOrder);
        QCOMPARE(Weapons().currentIndex().row(), 3);
    }

    void aSortedColumnFollowsEdits() {
        Weapons().sortByColumn(ColumnOf(Shown(), kDamage), Qt::AscendingOrder);
        // In this order row 0 is SPIKER, the lowest damage. With 1000 it has to move behind
        // CANNON's 100 at once, without another call to sort, and still stay before STAFF.
        QVERIFY(Shown().setData(Cell(0, kDamage), QStringLiteral("1000"), Qt::EditRole));
        QCOMPARE(Names(Shown()), (QStringList{"pistol", "RIFLE", "CANNON", "SPIKER", "STAFF"}));
    }

    void theFilterMatchesNames_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("weapons");
        QTest::addColumn<QStringList>("gunAiming");
        QTest::newRow("none") << "" << QStringList{"STAFF", "CANNON", "pistol", "RIFLE", "SPIKER"}
                              << QStringList{"CANNON", "RIFLE"};
        // The text is looked for anywhere in the name: "Pi" finds pistol at its start and SPIKER
        // in its middle. One filter box serves both lists, so gun aiming, which has neither name,
        // becomes empty at the same time.
        QTest::newRow("letter case ignored")
            << "Pi" << QStringList{"pistol", "SPIKER"} << QStringList{};
        QTest::newRow("whole name") << "RIFLE" << QStringList{"RIFLE"} << QStringList{"RIFLE"};
        QTest::newRow("no match") << "zz" << QStringList{} << QStringList{};
        // A fire type is not a name. The filter looks at the name column alone, so a word from
        // another column finds nothing.
        QTest::newRow("not a value of another column") << "MELEE" << QStringList{} << QStringList{};
        // This character has no code in Windows-1252. It must match nothing; were it dropped on
        // conversion, the filter would be empty and every row would show.
        QTest::newRow("outside Windows-1252")
            << QString(QChar(0x4E00)) << QStringList{} << QStringList{};
    }
    void theFilterMatchesNames() {
        QFETCH(QString, filter);
        QFETCH(QStringList, weapons);
        QFETCH(QStringList, gunAiming);
        // QTest types only ASCII keys; other text is set as an input method would.
        bool ascii = true;
        for (const QChar c : filter)
            ascii = ascii && c.unicode() < 128;
        if (ascii)
            QTest::keyClicks(Window().FilterBox(), filter);
        else
            Window().FilterBox()->setText(filter);
        QCOMPARE(Names(Shown()), weapons);
        QCOMPARE(Names(*Window().View(TEntryList::GunAiming)->model()), gunAiming);
    }

    void aBlockIsPastedAsOneStep() {
        Weapons().setCurrentIndex(Cell(2, kDamage));
        // The block starts at the current cell and fills to the right and down: 12 and 0.7 go to
        // pistol, 11 and 0.8 to RIFLE in the next row. The line break at the end closes the second
        // row and does not begin a third.
        QVERIFY(Window().PasteText(QStringLiteral("12\t0.7\r\n11\t0.8\r\n")));
        QCOMPARE(Cell(2, kDamage).data().toString(), QStringLiteral("12"));
        QCOMPARE(Cell(2, kOffsetX).data().toString(), QStringLiteral("0.7"));
        QCOMPARE(Cell(3, kDamage).data().toString(), QStringLiteral("11"));
        QCOMPARE(Cell(3, kOffsetX).data().toString(), QStringLiteral("0.8"));
        QVERIFY(FTable->Questions->Errors.isEmpty());
        // Four cells in two entries were written, yet a single Undo has to bring back pistol's 9
        // and RIFLE's 0.4 and leave nothing more to undo. Back at the loaded state, the window
        // counts as unmodified too.
        Window().Document().Undo();
        QCOMPARE(Cell(2, kDamage).data().toString(), QStringLiteral("9"));
        QCOMPARE(Cell(3, kOffsetX).data().toString(), QStringLiteral("0.4"));
        QVERIFY(!Window().Document().File().CanUndo());
        QVERIFY(!Window().isWindowModified());
    }

    void ctrlVPastesTheClipboard() {
        // The same block paste as PasteText does, but reached through the shortcut and the system
        // clipboard, with a bare line feed at its end instead of a carriage return and line feed.
        QApplication::clipboard()->setText(QStringLiteral("13\t0.9\n"));
        Weapons().setFocus();
        Weapons().setCurrentIndex(Cell(2, kDamage));
        QTest::keyClick(&Window(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Cell(2, kDamage).data().toString(), QStringLiteral("13"));
        QCOMPARE(Cell(2, kOffsetX).data().toString(), QStringLiteral("0.9"));
    }

    // Spreadsheets put a cell that holds a tab, a line break or a quote on the clipboard
    // quoted, its quotes doubled.
    void aSpreadsheetsQuotedCellsArePastedAsCells_data() {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fireType");
        QTest::newRow("quoted") << "\"pistol2\"\t\"INSTANT_HIT\"\r\n"
                                << "pistol2"
                                << "INSTANT_HIT";
        // Inside a quoted cell two quotes stand for one, so "pi""stol" in quotes arrives as
        // pi"stol.
        QTest::newRow("doubled quotes") << "\"pi\"\"stol\"\tINSTANT_HIT\n"
                                        << "pi\"stol"
                                        << "INSTANT_HIT";
        // A quote that does not open the cell is an ordinary character: pi"stol is taken as it
        // stands, and the tab after it still separates two cells.
        QTest::newRow("a quote inside") << "pi\"stol\tINSTANT_HIT"
                                        << "pi\"stol"
                                        << "INSTANT_HIT";
    }
    void aSpreadsheetsQuotedCellsArePastedAsCells() {
        QFETCH(QString, clipboard);
        QFETCH(QString, name);
        QFETCH(QString, fireType);
        QApplication::clipboard()->setText(clipboard);
        Weapons().setFocus();
        Weapons().setCurrentIndex(Cell(2, QStringLiteral("Weapon Name")));
        QTest::keyClick(&Window(), Qt::Key_V, Qt::ControlModifier);
        QVERIFY2(FTable->Questions->Errors.isEmpty(),
                 qPrintable(FTable->Questions->Errors.join('\n')));
        QCOMPARE(Cell(2, QStringLiteral("Weapon Name")).data().toString(), name);
        QCOMPARE(Cell(2, QStringLiteral("Fire Type")).data().toString(), fireType);
        // RIFLE is the row below the pasted one. Its unchanged name shows that neither the quotes
        // nor the line break at the end made a second row.
        QCOMPARE(Cell(3, QStringLiteral("Weapon Name")).data().toString(), QStringLiteral("RIFLE"));
    }

    // A line break inside a quoted cell is the cell's: it is refused there, and no value
    // moves onto the next entry.
    void aLineBreakInsideQuotesStaysInItsCell() {
        const std::vector<std::string> before = Window().Document().Lines().Lines();
        // Split at every line break, this would be two rows: ZAP for pistol's name, and GUN for
        // RIFLE's name with INSTANT_HIT beside it. Read with its quotes, it is one row whose first
        // cell holds a line break. An entry is one line of the file, so no name can hold that, and
        // the message has to point at pistol's own cell.
        QApplication::clipboard()->setText(QStringLiteral("\"ZAP\nGUN\"\tINSTANT_HIT\n"));
        Weapons().setFocus();
        Weapons().setCurrentIndex(Cell(2, QStringLiteral("Weapon Name")));
        QTest::keyClick(&Window(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(FTable->Questions->Errors.size(), 1);
        QVERIFY2(FTable->Questions->Errors.front().startsWith(
                     QStringLiteral("Nothing was pasted: pistol, Weapon Name: ")),
                 qPrintable(FTable->Questions->Errors.front()));
        QVERIFY(Window().Document().Lines().Lines() == before);
    }

    void aPasteFollowsTheSortedRows() {
        Weapons().sortByColumn(ColumnOf(Shown(), kDamage), Qt::AscendingOrder);
        Weapons().setCurrentIndex(Cell(0, kDamage));
        QVERIFY(Window().PasteText(QStringLiteral("-3\n8\n")));
        // SPIKER and pistol were the two top rows; the rows then move with their values.
        QVERIFY(Line(6).find(" 5 -3 0.0") != std::string::npos);
        QVERIFY(Line(3).find(" 30 8 0.4") != std::string::npos);
    }

    void oneRefusedCellRefusesThePaste_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("block");
        QTest::addColumn<QString>("named");
        // The block covers pistol and RIFLE, and only its last cell is wrong. The message has to
        // name that cell, RIFLE's, and not the one where the paste began.
        QTest::newRow("a letter in a number") << 2 << kDamage << "12\t0.7\n11\tx\n"
                                              << "RIFLE, Fire Offset x";
        // STAFF's layout has fewer fields than there are columns. The four values run to the right
        // from Weapon Slot until one meets a column STAFF has no field for, and that cell is
        // named.
        QTest::newRow("a cell the layout lacks")
            << 0 << QStringLiteral("Weapon Slot") << "2\t3\t4\t5\n"
            << "STAFF, Animation Group";
        // Fields in a line are separated by blanks, so "1 0" written as a damage would become two
        // fields and shift all that follow. It has to be refused as a value.
        QTest::newRow("a blank") << 1 << kDamage << "1 0\n"
                                 << "CANNON, Damage";
        // There are five rows, 0 to 4. Three values from row 3 would need rows 3, 4 and 5, so the
        // block is refused whole and not cut off at the end of the table.
        QTest::newRow("past the last row") << 3 << kDamage << "1\n2\n3\n"
                                           << "last row";
        QTest::newRow("past the last column") << 0 << "Stealth Animation"
                                              << "1\t2\n"
                                              << "last row or column";
    }
    void oneRefusedCellRefusesThePaste() {
        QFETCH(int, row);
        QFETCH(QString, caption);
        QFETCH(QString, block);
        QFETCH(QString, named);
        std::vector<std::string> before = Window().Document().Lines().Lines();
        Weapons().setCurrentIndex(Cell(row, caption));
        QVERIFY(!Window().PasteText(block));
        QCOMPARE(FTable->Questions->Errors.size(), 1);
        QVERIFY2(FTable->Questions->Errors.front().contains(named),
                 qPrintable(FTable->Questions->Errors.front()));
        QVERIFY(FTable->Questions->Errors.front().startsWith(QStringLiteral("Nothing was pasted")));
        // All cells are checked before any is written: the good values in the block leave no trace
        // in the lines, and there is not even an empty step to undo.
        QVERIFY(Window().Document().Lines().Lines() == before);
        QVERIFY(!Window().Document().File().CanUndo());
        QVERIFY(!Window().isWindowModified());
    }

    void aRefusedEditIsTold() {
        // The refusal reaches the caller twice: setData returns false, and one message goes to the
        // user with the entry and the caption in front. A direct edit of a cell, not only a paste,
        // has to end in a message.
        QVERIFY(!Shown().setData(Cell(2, kDamage), QStringLiteral("abc"), Qt::EditRole));
        QCOMPARE(FTable->Questions->Errors.size(), 1);
        QVERIFY(FTable->Questions->Errors.front().startsWith(QStringLiteral("pistol, Damage: ")));
    }

    void typingInACellEditsIt() {
        Weapons().setFocus();
        Weapons().setCurrentIndex(Cell(2, kDamage));
        // F2 opens the editor with the present value in it and gives it the focus, so the keys
        // that follow go to the focus widget and not to the view. Ctrl+A selects the old value
        // first; without it 15 would be typed beside the 9 and not replace it.
        QTest::keyClick(&Weapons(), Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor && editor != &Weapons());
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral("15"));
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits and closes the editor from the event loop.
        QTRY_COMPARE(Cell(2, kDamage).data().toString(), QStringLiteral("15"));
        // The editor has closed by now, so these shortcuts act on the document and step through
        // the committed edit, 9 and 15, and not through the typing.
        QTest::keyClick(&Window(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Cell(2, kDamage).data().toString(), QStringLiteral("9"));
        QTest::keyClick(&Window(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(Cell(2, kDamage).data().toString(), QStringLiteral("15"));
    }

    void savedBytesAreTheExpectedOnes() {
        QVERIFY(Shown().setData(Cell(2, kDamage), QStringLiteral("12"), Qt::EditRole));
        QVERIFY(Window().Save());
        QCOMPARE(FileBytes(FTable->Path),
                 FileBytes(TestFile(QStringLiteral("table-damage.expected"))));
        // Undo reaches back past the save, so the document is again as it was loaded. Save As must
        // write that state, without the 12 already on disk under the first name, and the caption
        // then follows the new path.
        Window().Document().Undo();
        FTable->Questions->SavePath = FTable->Dir.filePath(QStringLiteral("other.dat"));
        QVERIFY(Window().SaveAs());
        QCOMPARE(FileBytes(FTable->Questions->SavePath),
                 FileBytes(TestFile(QStringLiteral("table-untouched.expected"))));
        QVERIFY(Window().windowTitle().startsWith(QStringLiteral("other.dat")));
    }

    void unsavedWorkIsAskedFor_data() {
        QTest::addColumn<TUnsavedAnswer>("answer");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QString>("onDisk");
        QTest::newRow("cancel") << TUnsavedAnswer::Cancel << false << "table.dat";
        QTest::newRow("discard") << TUnsavedAnswer::Discard << true << "table.dat";
        // Save differs from Discard only in what is left on disk: the edit has to be written to
        // the old path before the new file takes its place in the window.
        QTest::newRow("save") << TUnsavedAnswer::Save << true << "table-damage.expected";
    }
    void unsavedWorkIsAskedFor() {
        QFETCH(TUnsavedAnswer, answer);
        QFETCH(bool, opened);
        QFETCH(QString, onDisk);
        // Opening again while nothing has changed must not ask. It also loads the file anew, so
        // the cell edited below is looked up after this call.
        QVERIFY(Window().OpenFile(FTable->Path)); // clean: no question
        QCOMPARE(FTable->Questions->Asked, 0);
        QVERIFY(Shown().setData(Cell(2, kDamage), QStringLiteral("12"), Qt::EditRole));
        FTable->Questions->Answer = answer;
        QCOMPARE(Window().OpenFile(QStringLiteral(KV_TEST_DATA_DIR "/kvw/small.dat")), opened);
        QCOMPARE(FTable->Questions->Asked, 1);
        // small.dat holds one weapon, table.dat five, so the number of rows tells which file the
        // window shows after the answer.
        QCOMPARE(Names(Shown()).size(), opened ? 1 : 5);
        QCOMPARE(FileBytes(FTable->Path), FileBytes(TestFile(onDisk)));
    }

    void aFileChangedOnDiskIsAskedFor_data() {
        QTest::addColumn<TDiskChangeAnswer>("answer");
        QTest::addColumn<bool>("saved");
        QTest::newRow("cancel") << TDiskChangeAnswer::Cancel << false;
        QTest::newRow("overwrite") << TDiskChangeAnswer::Overwrite << true;
        QTest::newRow("reload") << TDiskChangeAnswer::Reload << false;
    }
    void aFileChangedOnDiskIsAskedFor() {
        QFETCH(TDiskChangeAnswer, answer);
        QFETCH(bool, saved);
        QVERIFY(Shown().setData(Cell(2, kDamage), QStringLiteral("12"), Qt::EditRole));
        // Another program writes the file meanwhile.
        const QByteArray theirs = "# written elsewhere\r\n$ OTHER MELEE 1 2 3 4 5 6 7 8 9\r\n"
                                  "ENDWEAPONDATA\r\n";
        {
            QFile file(FTable->Path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(file.write(theirs), theirs.size());
        }
        FTable->Questions->DiskAnswer = answer;
        // The list of settled values is empty because the reload's single conflict offers no field
        // to choose a value for, as the Reload case checks below.
        FTable->Questions->ReloadSettled = std::vector<std::string>{};
        // Save tells whether this window's lines were written. A reload therefore returns false,
        // like a cancel, although the question was answered.
        QCOMPARE(Window().Save(), saved);
        QCOMPARE(FTable->Questions->AskedDisk, 1);
        switch (answer) {
        case TDiskChangeAnswer::Cancel:
            QCOMPARE(FileBytes(FTable->Path), theirs);
            QVERIFY(Window().isWindowModified());
            QCOMPARE(Names(Shown()).size(), 5);
            break;
        case TDiskChangeAnswer::Overwrite:
            QCOMPARE(FileBytes(FTable->Path),
                     FileBytes(TestFile(QStringLiteral("table-damage.expected"))));
            QVERIFY(!Window().isWindowModified());
            // What this window wrote is no change on disk: the next save asks nothing.
            QVERIFY(Window().Save());
            QCOMPARE(FTable->Questions->AskedDisk, 1);
            break;
        case TDiskChangeAnswer::Reload:
            // The other program wrote the edited entry's lines anew: the conflict is told in
            // words, and the user's lines are kept, unsaved.
            QCOMPARE(FileBytes(FTable->Path), theirs);
            // One dialog was shown, with one conflict in it: the outer list grows with each time
            // the user is asked, the inner one holds the conflicts of that time.
            QCOMPARE(FTable->Questions->ReloadConflicts.size(), 1u);
            QCOMPARE(FTable->Questions->ReloadConflicts[0].size(), 1u);
            QVERIFY(!FTable->Questions->ReloadConflicts[0][0].Field);
            QCOMPARE(Names(Shown()).size(), 5);
            QCOMPARE(Cell(2, kDamage).data().toString(), QStringLiteral("12"));
            QVERIFY(Window().isWindowModified());
            // Undone, the reload gives the edit back.
            QTest::keyClick(&Window(), Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(Names(Shown()).size(), 5);
            QCOMPARE(Cell(2, kDamage).data().toString(), QStringLiteral("12"));
            QVERIFY(Window().isWindowModified());
            break;
        }
    }

    // Save As onto the open file writes over it as Save would: it asks the same question.
    void saveAsOntoTheOpenFileAsksToo() {
        {
            QFile file(FTable->Path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Append));
            QVERIFY(file.write("# appended elsewhere\r\n") > 0);
        }
        const QByteArray theirs = FileBytes(FTable->Path);
        QVERIFY(Shown().setData(Cell(2, kDamage), QStringLiteral("12"), Qt::EditRole));
        // No DiskAnswer is set here: the fixture's default leaves the file unwritten. The edit is
        // still unsaved afterwards, so the Save As below meets the same changed file again and has
        // to ask a second time.
        QVERIFY(!Window().Save());
        QCOMPARE(FTable->Questions->AskedDisk, 1);
        FTable->Questions->SavePath = FTable->Path;
        QVERIFY(!Window().SaveAs());
        QCOMPARE(FTable->Questions->AskedDisk, 2);
        QCOMPARE(FileBytes(FTable->Path), theirs);
        QVERIFY(Window().isWindowModified());
    }

    void closingAsksForUnsavedWork() {
        QVERIFY(Shown().setData(Cell(2, kDamage), QStringLiteral("12"), Qt::EditRole));
        FTable->Questions->Answer = TUnsavedAnswer::Cancel;
        // close() returns false when the window ignores the close event. After Cancel the window
        // must stay visible and keep the edit, which is why the second close finds unsaved work
        // and asks again, making two questions in all.
        QVERIFY(!Window().close());
        QVERIFY(Window().isVisible());
        FTable->Questions->Answer = TUnsavedAnswer::Discard;
        QVERIFY(Window().close());
        QCOMPARE(FTable->Questions->Asked, 2);
        QCOMPARE(FileBytes(FTable->Path), FileBytes(TestFile(QStringLiteral("table.dat"))));
    }

    void aFileThatCannotBeReadIsTold() {
        QVERIFY(!Window().OpenFile(FTable->Dir.filePath(QStringLiteral("missing.dat"))));
        QCOMPARE(FTable->Questions->Errors.size(), 1);
        QVERIFY(FTable->Questions->Errors.front().contains(QStringLiteral("missing.dat")));
        // A failed open leaves the file that was there in the window; the five weapons are still
        // those of table.dat.
        QCOMPARE(Names(Shown()).size(), 5);
    }

    void aDroppedFileOpens() {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(QStringLiteral(KV_TEST_DATA_DIR "/kvw/small.dat"))});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&Window(), &enter);
        // A widget gets a drop only after it has accepted the drag that entered it, so both events
        // are checked. sendEvent delivers them at once, which lets the events and the mime data
        // live on the stack.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&Window(), &drop);
        QCOMPARE(Names(Shown()), QStringList{"KNUCKLES"});
        QVERIFY(Window().windowTitle().startsWith(QStringLiteral("small.dat")));
    }

    void openComesFromTheMenu() {
        // OpenPath stands in for the file the user would pick, so Ctrl+O runs the whole menu
        // command without a dialog on the screen.
        FTable->Questions->OpenPath = QStringLiteral(KV_TEST_DATA_DIR "/kvw/small.dat");
        QTest::keyClick(&Window(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(Names(Shown()), QStringList{"KNUCKLES"});
    }

    void theDifferingOnlyToggleHidesTheSame() {
        QVERIFY(Window().CompareWith(TestFile(QStringLiteral("table-theirs.dat"))));
        QVERIFY(Window().windowTitle().startsWith(
            QStringLiteral("table.dat[*] compared with table-theirs.dat")));
        QTest::keyClick(&Window(), Qt::Key_D, Qt::ControlModifier);
        QVERIFY(Window().DifferingOnlyAction()->isChecked());
        // Left are the changed CANNON and SPIKER, pistol, which only this file has, and LANCE,
        // which only the other file has. STAFF and RIFLE are the same in both and hidden.
        QCOMPARE(Names(Shown()), (QStringList{"CANNON", "pistol", "SPIKER", "LANCE"}));
        QCOMPARE(Names(*Window().View(TEntryList::GunAiming)->model()),
                 (QStringList{"RIFLE", "LANCE"}));
        // Made the same by an edit, an entry leaves the differing ones.
        QVERIFY(Shown().setData(Cell(2, QStringLiteral("Flags")), QStringLiteral("0003"),
                                Qt::EditRole));
        QCOMPARE(Names(Shown()), (QStringList{"CANNON", "pistol", "LANCE"}));
        QTest::keyClick(&Window(), Qt::Key_D, Qt::ControlModifier);
        // Six rows: the five weapons here and LANCE from the other file, which the comparison
        // shows as a row of its own.
        QCOMPARE(Names(Shown()).size(), 6);
    }

    void takingTheirCellIsOneStep() {
        QVERIFY(Window().CompareWith(TestFile(QStringLiteral("table-theirs.dat"))));
        Weapons().setCurrentIndex(Cell(1, kDamage));
        QTest::keyClick(&Window(), Qt::Key_T, Qt::ControlModifier);
        // Damage goes from 100 to the other file's 120, and with the two equal the cell no longer
        // has a value of theirs to show. The state is kept for the whole entry, not for the cell,
        // so it stays Changed as long as any field differs.
        QCOMPARE(Cell(1, kDamage).data().toString(), QStringLiteral("120"));
        QVERIFY(!Cell(1, kDamage).data(TEntryTableModel::kTheirValueRole).isValid());
        // Spread still differs.
        QCOMPARE(Cell(1, kDamage).data(TEntryTableModel::kStateRole).toInt(),
                 int(TCompareState::Changed));
        QVERIFY(Line(2).find(" 1 120 0.1") != std::string::npos);
        Window().Document().Undo();
        QCOMPARE(Cell(1, kDamage).data().toString(), QStringLiteral("100"));
        QVERIFY(!Window().Document().File().CanUndo());
    }

    void takingTheirEntryIsOneStep() {
        QVERIFY(Window().CompareWith(TestFile(QStringLiteral("table-theirs.dat"))));
        Weapons().setCurrentIndex(Cell(1, QStringLiteral("Weapon Name")));
        QTest::keyClick(&Window(), Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(Line(2), Window().Document().Theirs().Get(2));
        QCOMPARE(Cell(1, kDamage).data(TEntryTableModel::kStateRole).toInt(),
                 int(TCompareState::Same));
        Window().Document().Undo();
        QCOMPARE(Cell(1, kDamage).data(TEntryTableModel::kStateRole).toInt(),
                 int(TCompareState::Changed));
        QVERIFY(!Window().Document().File().CanUndo());
    }

    void takingAnEntryOnlyThereAddsIt() {
        QVERIFY(Window().CompareWith(TestFile(QStringLiteral("table-theirs.dat"))));
        Weapons().setCurrentIndex(Cell(5, kDamage));
        QVERIFY(Window().TakeTheirEntry());
        QCOMPARE(Names(Shown()),
                 (QStringList{"STAFF", "CANNON", "pistol", "RIFLE", "LANCE", "SPIKER"}));
        // Lines are kept as bytes. The marker at the front is the single byte A3, the pound sign
        // in Windows-1252, and would be two bytes in UTF-8, so a conversion on the way would fail
        // this check.
        QCOMPARE(Line(6), std::string("\xA3 LANCE MELEE 2.5 3.0 306 -1 1 8 2 0F1 4"));
        QCOMPARE(Window().Document().Lines().Count(), 12);
        QCOMPARE(Cell(4, kDamage).data(TEntryTableModel::kStateRole).toInt(),
                 int(TCompareState::Same));
        Window().Document().Undo();
        QCOMPARE(Window().Document().Lines().Count(), 11);
        // Undo removes the line, and LANCE is again an entry only there, back at the end of the
        // rows.
        QCOMPARE(Names(Shown()),
                 (QStringList{"STAFF", "CANNON", "pistol", "RIFLE", "SPIKER", "LANCE"}));
    }

    // Renamed to another entry of theirs, an entry is matched with it, and the one it was
    // matched with becomes the entry only they have.
    void renamingToAnotherOfTheirEntriesRebuildsTheRows() {
        QVERIFY(Window().OpenFile(CopyOf(FTable->Dir, QStringLiteral("table-guns.dat"))));
        QVERIFY(Window().CompareWith(TestFile(QStringLiteral("table-guns-theirs.dat"))));
        QCOMPARE(Names(Shown()), (QStringList{"NAILGUN", "ZAPGUN"}));
        Weapons().setFocus();
        Weapons().setCurrentIndex(Cell(0, QStringLiteral("Weapon Name")));
        QTest::keyClick(&Weapons(), Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor && editor != &Weapons());
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral("ZAPGUN"));
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor commits from the event loop, so the line is waited for. The rename changes
        // which entries belong together, and with them the rows, before the names and headers
        // below are read.
        QTRY_VERIFY(Line(1).starts_with("$ ZAPGUN "));
        QVERIFY2(FTable->Questions->Errors.isEmpty(),
                 qPrintable(FTable->Questions->Errors.join('\n')));
        QCOMPARE(Names(Shown()), (QStringList{"ZAPGUN", "NAILGUN"}));
        QCOMPARE(Shown().headerData(1, Qt::Vertical).toString(), QStringLiteral("only there"));
        QCOMPARE(Shown().headerData(0, Qt::Vertical).toString(), QStringLiteral("2 changed"));
        // NAILGUN is chosen anew, because the rows were rebuilt by the rename and it is now row 1,
        // the entry only there.
        Weapons().setCurrentIndex(Cell(1, kDamage));
        QTest::keyClick(&Window(), Qt::Key_E, Qt::ControlModifier);
        QVERIFY2(FTable->Questions->Errors.isEmpty(),
                 qPrintable(FTable->Questions->Errors.join('\n')));
        QCOMPARE(Window().Document().Lines().Count(), 4);
        // NAILGUN goes where theirs has it, before ZAPGUN.
        QCOMPARE(Line(1), Window().Document().Theirs().Get(1));
        QCOMPARE(Names(Shown()), (QStringList{"NAILGUN", "ZAPGUN"}));
        QCOMPARE(Shown().headerData(0, Qt::Vertical).toString(), QStringLiteral("2 same"));
    }

    void takingTheirCellOfAnEntryOnlyThereSaysSo() {
        QVERIFY(Window().CompareWith(TestFile(QStringLiteral("table-theirs.dat"))));
        Weapons().setCurrentIndex(Cell(5, kDamage));
        QCOMPARE(Cell(5, QStringLiteral("Weapon Name")).data().toString(), QStringLiteral("LANCE"));
        QTest::keyClick(&Window(), Qt::Key_T, Qt::ControlModifier);
        // There is no entry here to put a single cell into. The message must say so and point to
        // Ctrl+E, which takes the whole entry; it must not claim that the values are the same.
        QCOMPARE(FTable->Questions->Errors.size(), 1);
        const QString told = FTable->Questions->Errors.front();
        QVERIFY2(told.startsWith(QStringLiteral("LANCE")) &&
                     told.contains(QStringLiteral("only in the other file")) &&
                     told.contains(QStringLiteral("Ctrl+E")) &&
                     !told.contains(QStringLiteral("same")),
                 qPrintable(told));
        QVERIFY(!Window().Document().File().CanUndo());
    }

    // RIFLE has a field after its layout's last one here and none there: no cell can mark
    // it, so the row's header tells of it, and so does taking their entry, which drops it.
    void aDifferenceNoCellShowsIsToldInWords() {
        QVERIFY(Window().OpenFile(CopyOf(FTable->Dir, QStringLiteral("table-trailing.dat"))));
        QVERIFY(Window().CompareWith(TestFile(QStringLiteral("table.dat"))));
        const int rifle = Names(Shown()).indexOf(QStringLiteral("RIFLE"));
        QCOMPARE(Cell(rifle, kDamage).data(TEntryTableModel::kStateRole).toInt(),
                 int(TCompareState::Changed));
        // The entry is marked Changed, yet no column has a value of theirs to show. Without the
        // words in the header's tooltip the user would see a changed row and no reason for it.
        for (int column = 0; column < Shown().columnCount(); ++column)
            QVERIFY(
                !Shown().index(rifle, column).data(TEntryTableModel::kTheirValueRole).isValid());
        const QString tip = Shown().headerData(rifle, Qt::Vertical, Qt::ToolTipRole).toString();
        // The marker at the start of the line counts as field 1, the name as field 2. RIFLE's
        // layout ends with the flags, 3E21, as field 26, so the extra 7 is field 27.
        QVERIFY2(tip.contains(QStringLiteral("field 27 is \"7\" here, none there")),
                 qPrintable(tip));
        Weapons().setCurrentIndex(Cell(rifle, kDamage));
        QTest::keyClick(&Window(), Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(Line(5),
                 std::string("$ RIFLE INSTANT_HIT 31.0 36.0 304 -1 4 8 30 10 0.4 0.5 0.6 3 "
                             "50 1.0 1.0 11 21 16 31 41 36 500 3E21"));
        // Taking the entry drops a value that was never visible in a cell, so the status bar has
        // to name it as the header did. This is told there and not as an error, because the
        // command succeeded.
        const QString told = Window().statusBar()->currentMessage();
        QVERIFY2(told.startsWith(QStringLiteral("RIFLE: ")) &&
                     told.contains(QStringLiteral("field 27 is \"7\" here, none there")),
                 qPrintable(told));
    }

    void nothingToTakeIsTold_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("wholeEntry");
        QTest::addColumn<QString>("told");
        QTest::newRow("same cell")
            << 1 << "Accuracy (0.5 - 2.0f)" << false << "CANNON, Accuracy (0.5 - 2.0f)";
        QTest::newRow("same entry") << 0 << "Weapon Name" << true << "STAFF";
        // pistol is missing from the other file, so neither its entry nor its damage can be taken.
        // The row after this one has a message of its own for the cell, because "the same" would
        // be wrong there.
        QTest::newRow("only here") << 2 << "Damage" << true << "pistol";
        QTest::newRow("a cell only here")
            << 2 << "Damage" << false << "pistol, Damage: the other file has no such entry";
    }
    void nothingToTakeIsTold() {
        QFETCH(int, row);
        QFETCH(QString, caption);
        QFETCH(bool, wholeEntry);
        QFETCH(QString, told);
        QVERIFY(Window().CompareWith(TestFile(QStringLiteral("table-theirs.dat"))));
        Weapons().setCurrentIndex(Cell(row, caption));
        // Both commands return false when they change nothing, and each tells exactly one message.
        // No step may be left on the history, or Undo would seem to do nothing once.
        QVERIFY(!(wholeEntry ? Window().TakeTheirEntry() : Window().TakeTheirCell()));
        QCOMPARE(FTable->Questions->Errors.size(), 1);
        QVERIFY2(FTable->Questions->Errors.front().startsWith(told),
                 qPrintable(FTable->Questions->Errors.front()));
        QVERIFY(!Window().Document().File().CanUndo());
    }

    void takingAllTheirsIsOneStepAndSavesTheExpectedBytes_data() {
        QTest::addColumn<QString>("sortedBy");
        QTest::newRow("file order") << "";
        // Sorted by name, the other file's LANCE comes before this file's entries.
        QTest::newRow("sorted") << "Weapon Name";
    }
    void takingAllTheirsIsOneStepAndSavesTheExpectedBytes() {
        QFETCH(QString, sortedBy);
        QVERIFY(Window().CompareWith(TestFile(QStringLiteral("table-theirs.dat"))));
        if (!sortedBy.isEmpty())
            Weapons().sortByColumn(ColumnOf(Shown(), sortedBy), Qt::AscendingOrder);
        // New entries must be placed by their position in the files and not by the row they are
        // shown in. Sorted by name LANCE stands at the top, yet the saved bytes have to be the
        // same as in file order.
        QTest::keyClick(&Window(), Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(Window().Save());
        QCOMPARE(FileBytes(FTable->Path),
                 FileBytes(TestFile(QStringLiteral("table-takeall.expected"))));
        // Still six: LANCE is now in this file, and pistol, which the other file simply lacks, is
        // kept. An entry goes only when the other file comments it out, as the next test has it.
        QCOMPARE(Names(Shown()).size(), 6);
        Window().Document().Undo();
        QVERIFY(!Window().Document().File().CanUndo());
        QVERIFY(Window().Save());
        QCOMPARE(FileBytes(FTable->Path),
                 FileBytes(TestFile(QStringLiteral("table-untouched.expected"))));
    }

    // A mod that comments pistol out and rewords a comment: Take All Theirs takes both
    // lines, and says what it took.
    void takingAllTheirsTakesTheirCommentsToo() {
        QVERIFY(Window().CompareWith(TestFile(QStringLiteral("table-commented.dat"))));
        QTest::keyClick(&Window(), Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY2(FTable->Questions->Errors.isEmpty(),
                 qPrintable(FTable->Questions->Errors.join('\n')));
        QVERIFY(!Names(Shown()).contains(QStringLiteral("pistol")));
        const QString told = Window().statusBar()->currentMessage();
        // The two added lines are the commented-out pistol and the reworded comment, and the
        // removed one is the comment's old wording. pistol's own line is counted apart, as the
        // entry that is commented out.
        QVERIFY2(told.contains(QStringLiteral("1 entry it comments out")) &&
                     told.contains(QStringLiteral("other lines: 2 added, 1 removed")),
                 qPrintable(told));
        QVERIFY(Window().Save());
        QCOMPARE(FileBytes(FTable->Path),
                 FileBytes(TestFile(QStringLiteral("table-commented.expected"))));
        Window().Document().Undo();
        QVERIFY(!Window().Document().File().CanUndo());
        QVERIFY(Names(Shown()).contains(QStringLiteral("pistol")));
    }

    // On a long file every row header's tag fits, the longest in the middle too, where a
    // header looks only at its first and last hundred rows.
    void everyRowHeaderFitsOnALongFile() {
        QByteArray mine = "# Invented: a long list\r\n", theirs = mine;
        for (int i = 0; i < 400; ++i) {
            const QByteArray line = "$ GUN" + QByteArray::number(i) +
                                    " USE 1 2 3 -1 4 8 30 9 0.4 0.5 0.6 1 50 1.0 1.0 11 21 16 31 "
                                    "41 36 500 0001\r\n";
            mine += line;
            // In the middle, one entry only this file has and one the other changed.
            if (i == 150)
                continue;
            // The blanks around 500 keep the replacement to that one field. It works on a copy,
            // since the same line also went into this file's text.
            theirs += i == 250 ? QByteArray(line).replace(" 500 ", " 501 ") : line;
        }
        mine += "ENDWEAPONDATA\r\n";
        theirs += "ENDWEAPONDATA\r\n";
        const QString minePath = FTable->Dir.filePath(QStringLiteral("long.dat"));
        const QString theirPath = FTable->Dir.filePath(QStringLiteral("long-theirs.dat"));
        for (const auto& [path, bytes] :
             {std::pair{minePath, mine}, std::pair{theirPath, theirs}}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        QVERIFY(Window().OpenFile(minePath));
        FTable->Questions->OpenPath = theirPath;
        Weapons().setFocus();
        QTest::keyClick(&Weapons(), Qt::Key_K, Qt::ControlModifier);
        QVERIFY(Window().Document().IsComparing());
        // The view lays its headers out once the rows are in.
        QApplication::processEvents();
        QHeaderView& header = *Weapons().verticalHeader();
        QCOMPARE(header.model()->headerData(150, Qt::Vertical).toString(),
                 QStringLiteral("152 only here"));
        // Each as wide as the style wants it, in bold as the current row's is.
        QFont bold = header.font();
        // The current row's header is drawn bold, which takes more room. Any row can become the
        // current one, so each tag is measured in bold.
        bold.setBold(true);
        for (int row = 0; row < header.count(); ++row) {
            QStyleOptionHeader option;
            // initFrom fills in the widget's own font metrics, so the bold ones have to be set
            // after it, or they would be overwritten and the check would be too lenient.
            option.initFrom(&header);
            option.fontMetrics = QFontMetrics(bold);
            option.text = header.model()->headerData(row, Qt::Vertical).toString();
            const int needed =
                header.style()
                    ->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), &header)
                    .width();
            QVERIFY2(header.width() >= needed, qPrintable(QStringLiteral("%1: %2 < %3")
                                                              .arg(option.text)
                                                              .arg(header.width())
                                                              .arg(needed)));
        }
    }

    // A new user's round: the sample, compared with the modder's copy shipped beside it; one
    // value and one new weapon taken, then saved.
    void theSampleTakesChangesFromTheModdersCopy() {
        const QString sample = CopyFileTo(
            FTable->Dir, TestFile(QStringLiteral("../../../examples/weapon.dat")), "sample.dat");
        // CopyFileTo gives an empty path when the copy fails; without this check the test would go
        // on to open nothing. The modder's file is only read, so it is used where it lies.
        QVERIFY(!sample.isEmpty());
        QVERIFY(Window().OpenFile(sample));
        QVERIFY(Window().CompareWith(TestFile(QStringLiteral("../../../examples/weapon-mod.dat"))));
        const int nailgun = Names(Shown()).indexOf(QStringLiteral("NAILGUN"));
        QVERIFY(nailgun >= 0);
        Weapons().setCurrentIndex(Cell(nailgun, kDamage));
        QVERIFY(Window().TakeTheirCell());
        // The row is looked up after the first change and by name, so the test does not depend on
        // where the sample lists it. indexOf gives -1 for a missing name, which is ruled out
        // before the row is used.
        const int staplegun = Names(Shown()).indexOf(QStringLiteral("STAPLEGUN"));
        QVERIFY(staplegun >= 0);
        QCOMPARE(Cell(staplegun, kDamage).data(TEntryTableModel::kStateRole).toInt(),
                 int(TCompareState::OnlyThere));
        Weapons().setCurrentIndex(Cell(staplegun, kDamage));
        QVERIFY(Window().TakeTheirEntry());
        QVERIFY(FTable->Questions->Errors.isEmpty());
        QVERIFY(Window().Save());
        QCOMPARE(FileBytes(sample), FileBytes(TestFile(QStringLiteral("sample-taken.expected"))));
    }

    // Each row's name and how it stands against the other file, as the view shows them.
    QStringList RowsAndStates() {
        // One text for each row, as "100 CANNON 1": damage, name, state, where 1 is Changed. Two
        // lists that are equal mean the same rows in the same order with the same values and
        // states. Where a cell gives no state, toInt yields 0.
        QStringList rows;
        for (int row = 0; row < Shown().rowCount(); ++row)
            rows << Cell(row, kDamage).data().toString() + QStringLiteral(" ") +
                        Shown().index(row, 0).data().toString() + QStringLiteral(" ") +
                        QString::number(
                            Cell(row, kDamage).data(TEntryTableModel::kStateRole).toInt());
        return rows;
    }

    // Cancelled at its first report, as Cancel in the progress dialog does: Compare With keeps
    // the comparison it had, and Take All Theirs takes nothing.
    void cancelledWorkLeavesEverythingAsItWas() {
        QVERIFY(Window().CompareWith(TestFile(QStringLiteral("table-theirs.dat"))));
        const QStringList rows = RowsAndStates();
        const std::vector<std::string> lines = Window().Document().Lines().Lines();
        // Makes sure the comparison is really there before anything is cancelled; two lists of
        // rows without a comparison would be equal and prove nothing.
        QVERIFY(rows.contains(QStringLiteral("100 CANNON 1")));
        bool asked = false;
        // The hook gets two counts and answers whether the work may go on; false stops it at its
        // first report. It refers to a local variable, so it is of use only while this function
        // runs and is let go before the end.
        Window().SetProgressHook([&asked](std::size_t, std::size_t) {
            asked = true;
            return false;
        });
        QVERIFY(!Window().CompareWith(TestFile(QStringLiteral("table-commented.dat"))));
        QVERIFY(asked);
        // The cancelled call named another file. The path of the old comparison must stay together
        // with its rows; a half-made switch would show one file's name over the other's values.
        QCOMPARE(Window().Document().TheirPath(), TestFile(QStringLiteral("table-theirs.dat")));
        QCOMPARE(RowsAndStates(), rows);
        asked = false;
        QVERIFY(!Window().TakeAllTheirs());
        QVERIFY(asked);
        QCOMPARE(RowsAndStates(), rows);
        QVERIFY(Window().Document().Lines().Lines() == lines);
        QVERIFY(!Window().Document().File().CanUndo());
        QVERIFY(!Window().isWindowModified());
        // Cancelling is the user's own wish, so both calls return false without an error message.
        QVERIFY2(FTable->Questions->Errors.isEmpty(),
                 qPrintable(FTable->Questions->Errors.join('\n')));
        // Let go of, the hook no longer stops them.
        Window().SetProgressHook(nullptr);
        // The same call goes through now, which shows that the hook had stopped it before and not
        // a lack of anything to take.
        QVERIFY(Window().TakeAllTheirs());
        QVERIFY(Window().Document().File().CanUndo());
    }

    void aCancelledFirstComparisonComparesWithNothing() {
        const QStringList rows = RowsAndStates();
        // Here there is no earlier comparison to fall back on, so a cancelled one has to leave the
        // window not comparing at all, with the rows and states it had when the file was opened.
        Window().SetProgressHook([](std::size_t, std::size_t) { return false; });
        QVERIFY(!Window().CompareWith(TestFile(QStringLiteral("table-theirs.dat"))));
        QVERIFY(!Window().Document().IsComparing());
        QCOMPARE(RowsAndStates(), rows);
        QVERIFY(!Window().Document().File().CanUndo());
    }

    void anUnreadableOtherFileIsTold() {
        QVERIFY(!Window().CompareWith(FTable->Dir.filePath(QStringLiteral("missing.dat"))));
        QCOMPARE(FTable->Questions->Errors.size(), 1);
        QVERIFY(!Window().Document().IsComparing());
    }

    // A patch made from this file by kvw diff --json: two changed fields, a removed comment
    // and an added weapon, carried over as one step from its menu entry.
    void aPatchIsCarriedOverAsOneStep() {
        FTable->Questions->OpenPath = TestFile(QStringLiteral("table-patch.json"));
        QTest::keyClick(&Window(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(FTable->Questions->Errors.isEmpty());
        // This file still has the values the patch was made from, so no field has to be settled
        // and no dialog appears. Conflicts arise only where the file was edited in between, as in
        // the test below.
        QVERIFY(FTable->Questions->Conflicts.empty());
        QVERIFY(Names(Shown()).contains(QStringLiteral("LANCE")));
        QVERIFY(Window().isWindowModified());
        QVERIFY(Window().Save());
        QCOMPARE(FileBytes(FTable->Path),
                 FileBytes(TestFile(QStringLiteral("table-patched.expected"))));
        Window().Document().Undo();
        QVERIFY(!Window().Document().File().CanUndo());
        QVERIFY(!Names(Shown()).contains(QStringLiteral("LANCE")));
        QVERIFY(Window().Save());
        QCOMPARE(FileBytes(FTable->Path),
                 FileBytes(TestFile(QStringLiteral("table-untouched.expected"))));
    }

    // pistol's damage was 9 where the patch was made; here it is 12, the patch makes it 11.
    void patchConflictsAreSettledOneByOne_data() {
        QTest::addColumn<QString>("value");
        QTest::newRow("keep mine") << "12";
        QTest::newRow("take theirs") << "11";
        QTest::newRow("edited") << "15";
    }
    void patchConflictsAreSettledOneByOne() {
        QFETCH(QString, value);
        SetPistolDamage("12");
        // One value for each conflict, as the user would leave it in the dialog. It need not be
        // mine or theirs: 15 is neither.
        FTable->Questions->Settled = std::vector<std::string>{value.toStdString()};
        QVERIFY(Window().ApplyPatch(TestFile(QStringLiteral("table-patch.json"))));

        QCOMPARE(FTable->Questions->Conflicts.size(), 1u);
        QVERIFY(FTable->Questions->Conflicts.front().Field);
        // Refers into the recorded list, so it is good only until another patch records its
        // conflicts. Mine is the value here, 12, Base the one the patch started from, 9, and
        // Theirs the one it sets, 11.
        const TFieldConflict& conflict = *FTable->Questions->Conflicts.front().Field;
        QCOMPARE(conflict.Entry.Name, std::string("pistol"));
        QCOMPARE(FieldRefName(conflict.Ref), std::string("damage"));
        QCOMPARE(conflict.Mine, std::string("12"));
        QCOMPARE(conflict.Base, std::string("9"));
        QCOMPARE(conflict.Theirs, std::string("11"));

        QVERIFY(Window().Save());
        QByteArray expected = FileBytes(TestFile(QStringLiteral("table-patched.expected")));
        // The expected file has the patch's own 11, which is swapped for the settled value. The
        // neighbouring fields are part of the search, so no other 11 in the file is touched.
        expected.replace("303 -1 4 8 30 11 0.4", "303 -1 4 8 30 " + value.toLatin1() + " 0.4");
        QCOMPARE(FileBytes(FTable->Path), expected);
        // One undo takes the whole patch back, to the edit made before it.
        Window().Document().Undo();
        QVERIFY(Window().Document().File().CanUndo());
        QCOMPARE(Window().Document().Lines().Count(), 11);
        QVERIFY(Line(3).find(" 30 12 0.4") != std::string::npos);
    }

    // The patch changes FLAREGUN's speed, which FLAREGUN here, firing instantly, lacks: the
    // user takes theirs, the rest is carried over, and what could not be is told.
    void whatASettledPatchStillCannotCarryIsTold() {
        FTable->Path = CopyOf(FTable->Dir, QStringLiteral("table-flare.dat"));
        QVERIFY(Window().OpenFile(FTable->Path));
        FTable->Questions->Settled = std::vector<std::string>{"1.2"};
        FTable->Questions->OpenPath = TestFile(QStringLiteral("table-flare-patch.json"));
        QTest::keyClick(&Window(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(FTable->Questions->Conflicts.size(), 1u);
        QVERIFY(FTable->Questions->Conflicts.front().Field);
        QCOMPARE(FTable->Questions->Conflicts.front().Field->Entry.Name, std::string("FLAREGUN"));
        // A conflict settled with theirs can still fail: there is no field to put 1.2 into. That
        // is told in one message and does not stop the rest, so the next entry's line changes
        // while FLAREGUN's stays whole.
        QCOMPARE(FTable->Questions->Errors.size(), 1);
        QVERIFY2(FTable->Questions->Errors.front().contains(QStringLiteral("FLAREGUN")) &&
                     FTable->Questions->Errors.front().contains(QStringLiteral("no field speed")),
                 qPrintable(FTable->Questions->Errors.front()));
        QVERIFY(Line(2).find(" 20 14 0.05") != std::string::npos);
        QCOMPARE(Line(1), std::string("$ FLAREGUN INSTANT_HIT 35.0 40.0 550 -1 5 6 1 20 0.10 0.30 "
                                      "0.15 1 0 0.8 1.0 10 18 14 10 18 14 900 31002"));
        QVERIFY(Window().isWindowModified());
    }

    void aCancelledOrRefusedSettlementChangesNothing_data() {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("value");
        QTest::newRow("cancelled") << true << "";
        // A blank would split the value into two fields, a hash is how comments begin in these
        // files, and an empty value would let the next field slip into its place. Each is refused,
        // though it comes from the settling dialog.
        QTest::newRow("a blank") << false << "1 5";
        QTest::newRow("a hash") << false << "#5";
        QTest::newRow("empty") << false << "";
    }
    void aCancelledOrRefusedSettlementChangesNothing() {
        QFETCH(bool, cancel);
        QFETCH(QString, value);
        SetPistolDamage("12");
        const std::vector<std::string> before = Window().Document().Lines().Lines();
        // When the user cancels, no settled values are given and ApplyPatch stops without a word.
        // Given a bad value it stops too, but with one message that names the entry.
        if (!cancel)
            FTable->Questions->Settled = std::vector<std::string>{value.toStdString()};
        QVERIFY(!Window().ApplyPatch(TestFile(QStringLiteral("table-patch.json"))));
        QCOMPARE(Window().Document().Lines().Lines(), before);
        QCOMPARE(FTable->Questions->Errors.size(), cancel ? 0 : 1);
        if (!cancel)
            QVERIFY2(FTable->Questions->Errors.front().contains(QStringLiteral("pistol")),
                     qPrintable(FTable->Questions->Errors.front()));
        // The one step is the edit made at the start, so the history is empty after a single Undo:
        // the patch has left no step behind.
        Window().Document().Undo();
        QVERIFY(!Window().Document().File().CanUndo());
    }

    void aPatchThatCannotBeCarriedIsTold_data() {
        QTest::addColumn<QByteArray>("patch"); // empty: the fixture, carried over before
        QTest::addColumn<QString>("error");
        QTest::newRow("not JSON") << QByteArray("{\"kvw_patch\": 1,") << "bad patch";
        QTest::newRow("another version") << QByteArray(R"({"kvw_patch": 2})") << "bad patch";
        QTest::newRow("already carried over") << QByteArray() << "changes nothing";
        QTest::newRow("a step that changes no line, beside nothing this file has")
            << QByteArray("{\"kvw_patch\": 1, \"changed\": [], \"lines\": [{\"old_line\": 2, "
                          "\"before\": {\"line\": 1, \"text\": \"# not here\"}, \"after\": null, "
                          "\"removed\": [], \"added\": []}]}")
            << "removes and adds no line";
        // The line step in this patch could be carried over by itself. The wrong type beside it
        // must still refuse the whole patch, and be named, so that no change is silently left out.
        QTest::newRow("changes given as an object")
            << QByteArray("{\"kvw_patch\": 1, \"changed\": {}, \"lines\": [{\"old_line\": 5, "
                          "\"before\": null, \"after\": null, \"removed\": [{\"line\": 5, "
                          "\"text\": \"# a comment between entries\"}], \"added\": []}]}")
            << "changed is object, not a list";
    }
    // With an edit not saved yet, which stays.
    void aPatchThatCannotBeCarriedIsTold() {
        QFETCH(QByteArray, patch);
        QFETCH(QString, error);
        Window().Document().Edit(
            {{2, TEntryList::Weapon, {{TFieldRef{TRecordField::Damage, 0}, "101"}}}});
        QString path = TestFile(QStringLiteral("table-patch.json"));
        if (patch.isEmpty()) {
            // Carried over once, the patch finds its changes already made the second time. The
            // unsaved 101 on CANNON does not stand in its way, as the first call must succeed.
            QVERIFY(Window().ApplyPatch(path));
        } else {
            path = FTable->Dir.filePath(QStringLiteral("bad.json"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(patch);
        }
        // Taken after the first application, so in that row too the lines must stay as they are
        // just before the refused call.
        const std::vector<std::string> before = Window().Document().Lines().Lines();
        QVERIFY(!Window().ApplyPatch(path));
        QCOMPARE(FTable->Questions->Errors.size(), 1);
        QVERIFY2(FTable->Questions->Errors.front().contains(error),
                 qPrintable(FTable->Questions->Errors.front()));
        QCOMPARE(Window().Document().Lines().Lines(), before);
        QVERIFY(Line(2).find(" 5 12 1 101 0.1") != std::string::npos);
        QVERIFY(Window().isWindowModified());
    }

    // In a run of three SIDEARM lines the patch makes the last one's accuracy 1.5 (from
    // 1.25); here it was made 1.75: the field is offered with its three values.
    void aRunMemberChangedOnBothSidesIsSettledByField_data() {
        QTest::addColumn<QString>("value");
        QTest::newRow("keep mine") << "1.75";
        QTest::newRow("take theirs") << "1.5";
    }
    void aRunMemberChangedOnBothSidesIsSettledByField() {
        QFETCH(QString, value);
        const QString path = CopyOf(FTable->Dir, QStringLiteral("table-run.dat"));
        QVERIFY(Window().OpenFile(path));
        Window().Document().Edit(
            {{4, TEntryList::Weapon, {{TFieldRef{TRecordField::Accuracy, 0}, "1.75"}}}});
        FTable->Questions->Settled = std::vector<std::string>{value.toStdString()};
        const bool changed = Window().ApplyPatch(TestFile(QStringLiteral("table-run-patch.json")));

        QCOMPARE(FTable->Questions->Conflicts.size(), 1u);
        QVERIFY2(FTable->Questions->Conflicts.front().Field,
                 FTable->Questions->Conflicts.front().Message.c_str());
        const TFieldConflict& conflict = *FTable->Questions->Conflicts.front().Field;
        QCOMPARE(conflict.Entry.Name, std::string("SIDEARM[2]"));
        QCOMPARE(FieldRefName(conflict.Ref), std::string("accuracy"));
        QCOMPARE(conflict.Mine, std::string("1.75"));
        QCOMPARE(conflict.Base, std::string("1.25"));
        QCOMPARE(conflict.Theirs, std::string("1.5"));
        // Keeping this file's value changes nothing more; taking theirs writes it.
        QCOMPARE(changed, value == QStringLiteral("1.5"));
        QVERIFY(Window().Save());
        QByteArray expected = FileBytes(TestFile(QStringLiteral("table-run.dat")));
        // replace changes every match, so the fields before the accuracy are needed to single out
        // the last member of the run; the search text must not occur in the other two.
        expected.replace(" 27 0.1 0.05 0.2 2 100 1.25 ",
                         " 27 0.1 0.05 0.2 2 100 " + value.toLatin1() + " ");
        // The fixture has bare line feeds, while the saved file ends its lines with a carriage
        // return and line feed. This comes last, after the value has been put in.
        expected.replace("\n", "\r\n");
        QCOMPARE(FileBytes(path), expected);
    }

    void aPatchThatCannotBeReadIsTold_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "missing.json";
        QTest::newRow("a folder") << "folder.json";
    }
    void aPatchThatCannotBeReadIsTold() {
        QFETCH(QString, name);
        // A folder with the patch's name exists but cannot be read as a file, so that row fails in
        // another way than the missing one. Both have to give one message with the name in it.
        QVERIFY(QDir(FTable->Dir.path()).mkdir(QStringLiteral("folder.json")));
        QVERIFY(!Window().ApplyPatch(FTable->Dir.filePath(name)));
        QCOMPARE(FTable->Questions->Errors.size(), 1);
        QVERIFY2(FTable->Questions->Errors.front().contains(name),
                 qPrintable(FTable->Questions->Errors.front()));
        QVERIFY(!Window().Document().File().CanUndo());
    }

    void everyActionHasAShortcutAndEveryControlAName() {
        int actions = 0;
        for (QAction* menu : Window().menuBar()->actions())
            for (QAction* action : menu->menu()->actions()) {
                if (action->isSeparator())
                    continue;
                ++actions;
                QVERIFY2(!action->shortcut().isEmpty(), qPrintable(action->text()));
            }
        // Guards the loops above: with empty menus they would check nothing and pass. Separators
        // are not counted.
        QVERIFY(actions >= 16);
        // The accessible name is what a screen reader speaks for a control; the tables and the
        // filter box have no text of their own to fall back on.
        QVERIFY(!Weapons().accessibleName().isEmpty());
        QVERIFY(!Window().View(TEntryList::GunAiming)->accessibleName().isEmpty());
        QVERIFY(!Window().FilterBox()->accessibleName().isEmpty());
        QTest::keyClick(&Window(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), Window().FilterBox());
    }
};

// Supplies a main that creates the application and runs the slots. The class is declared in a
// source file and not in a header, so the code moc generates for it has to be included after it.
QTEST_MAIN(TTableWindowTest)
#include "TableWindowTest.moc"
