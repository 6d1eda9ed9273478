// The table window driven from the keyboard: sorting, copying, mnemonics, and where the focus
// goes after a refused value; and what its messages and dialogs name.
#include "EntryTableModel.h"
#include "TableTestSupport.h"
#include "TableWindow.h"

#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <map>
#include <memory>

Q_DECLARE_METATYPE(TEntryList)

namespace {
const QString kDamage = QStringLiteral("Damage");
const QString kOffsetX = QStringLiteral("Fire Offset x");
const QStringList kFileOrder{"STAFF", "CANNON", "pistol", "RIFLE", "SPIKER"};

// Closes each message box or dialog the window opens, as a user would, keeping its text or,
// for a file dialog, the file types it lists first.
class TDialogCloser : public QObject {
public:
    QStringList Seen;

    TDialogCloser() {
        connect(&FTimer, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                Seen << box->text();
                box->accept();
            } else if (auto* files = qobject_cast<QFileDialog*>(modal)) {
                Seen << files->selectedNameFilter();
                files->reject();
            }
        });
        FTimer.start(20);
    }

private:
    QTimer FTimer;
};
} // namespace

class TTableKeysTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TTableWindow> FWindow;
    TFakeQuestions* FQuestions = nullptr;

    TTableWindow& Window() { return *FWindow; }
    QTableView& Weapons() { return *Window().View(TEntryList::Weapon); }
    QAbstractItemModel& Shown() { return *Weapons().model(); }
    QModelIndex Cell(int Row, const QString& Caption) {
        return Shown().index(Row, ColumnOf(Shown(), Caption));
    }

    // A window with its own message boxes and file dialogs, or with answers set by the test.
    void Start(bool RealDialogs, const QString& File = QStringLiteral("table.dat")) {
        auto questions = std::make_unique<TFakeQuestions>();
        FQuestions = RealDialogs ? nullptr : questions.get();
        FWindow = std::make_unique<TTableWindow>(RealDialogs ? nullptr : std::move(questions));
        FWindow->show();
        FWindow->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
        QVERIFY(FWindow->OpenFile(TestFile(File)));
    }
    // The current cell moved by keys alone: to the first row, then right to Caption's column.
    void GoTo(int Row, const QString& Caption) {
        Weapons().setFocus();
        QTest::keyClick(&Weapons(), Qt::Key_Home, Qt::ControlModifier);
        for (int r = 0; r < Row; ++r)
            QTest::keyClick(&Weapons(), Qt::Key_Down);
        for (int c = 0; c < ColumnOf(Shown(), Caption); ++c)
            QTest::keyClick(&Weapons(), Qt::Key_Right);
        QCOMPARE(Weapons().currentIndex(), Cell(Row, Caption));
    }

private slots:
    void init() { Start(false); }
    void cleanup() { FWindow.reset(); }

    void theCurrentColumnSortsFromTheKeyboard_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("damage up")
            << kDamage << false << QStringList{"SPIKER", "pistol", "RIFLE", "CANNON", "STAFF"};
        // STAFF, a melee weapon, has no damage: a blank cell, last either way.
        QTest::newRow("damage down")
            << kDamage << true << QStringList{"CANNON", "RIFLE", "pistol", "SPIKER", "STAFF"};
        QTest::newRow("names down")
            << "Weapon Name" << true << QStringList{"pistol", "STAFF", "SPIKER", "RIFLE", "CANNON"};
    }
    void theCurrentColumnSortsFromTheKeyboard() {
        QFETCH(QString, caption);
        QFETCH(bool, descending);
        QFETCH(QStringList, names);
        GoTo(2, caption);
        QTest::keyClick(&Weapons(), descending ? Qt::Key_Down : Qt::Key_Up,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Names(Shown()), names);
        // The header shows it as a click would, and the cell stays on its entry.
        QCOMPARE(Weapons().horizontalHeader()->sortIndicatorSection(), ColumnOf(Shown(), caption));
        QCOMPARE(Weapons().horizontalHeader()->sortIndicatorOrder(),
                 descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        QCOMPARE(Shown().index(Weapons().currentIndex().row(), 0).data().toString(),
                 QStringLiteral("pistol"));
        QTest::keyClick(&Weapons(), Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(Names(Shown()), kFileOrder);
    }

    // Comparing with another file, and ending the comparison, make the rows anew: the current
    // cell stays on its entry and column, where the user was working.
    void theCurrentCellStaysThroughACompare() {
        GoTo(3, kOffsetX); // RIFLE
        FQuestions->OpenPath = TestFile(QStringLiteral("table-theirs.dat"));
        QTest::keyClick(&Weapons(), Qt::Key_K, Qt::ControlModifier);
        QVERIFY(Window().Document().IsComparing());
        const QModelIndex current = Weapons().currentIndex();
        QCOMPARE(Shown().index(current.row(), 0).data().toString(), QStringLiteral("RIFLE"));
        QCOMPARE(current.column(), ColumnOf(Shown(), kOffsetX));
        QVERIFY(Weapons().selectionModel()->isSelected(current));
        QTest::keyClick(&Weapons(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!Window().Document().IsComparing());
        QCOMPARE(Weapons().currentIndex(), Cell(3, kOffsetX));
        // Another file starts at its top.
        QVERIFY(Window().OpenFile(TestFile(QStringLiteral("table-theirs.dat"))));
        QVERIFY(Weapons().currentIndex().row() <= 0);
    }

    // Blank cells, a field the entry's layout lacks or its line leaves out, follow the others
    // in file order whichever way a column is sorted, as a spreadsheet sorts them.
    void blankCellsGoLastEitherWay_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QStringList>("names");
        // table-blanks.dat: STAFF has no damage, SHORT's line stops before it; BLUNT's
        // animation group is text.
        QTest::newRow("numbers up")
            << kDamage << false << QStringList{"pistol", "BLUNT", "CANNON", "STAFF", "SHORT"};
        QTest::newRow("numbers down")
            << kDamage << true << QStringList{"CANNON", "BLUNT", "pistol", "STAFF", "SHORT"};
        // Animation groups are text: "0" < "12" < "8" < "x".
        QTest::newRow("text down") << "Animation Group" << true
                                   << QStringList{"BLUNT", "pistol", "CANNON", "SHORT", "STAFF"};
        QTest::newRow("text up") << "Animation Group" << false
                                 << QStringList{"SHORT", "CANNON", "pistol", "BLUNT", "STAFF"};
        QTest::newRow("offsets down")
            << kOffsetX << true << QStringList{"pistol", "CANNON", "STAFF", "SHORT", "BLUNT"};
    }
    void blankCellsGoLastEitherWay() {
        QFETCH(QString, caption);
        QFETCH(bool, descending);
        QFETCH(QStringList, names);
        Start(false, QStringLiteral("table-blanks.dat"));
        GoTo(1, caption); // CANNON, which has every field
        QTest::keyClick(&Weapons(), descending ? Qt::Key_Down : Qt::Key_Up,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Names(Shown()), names);
    }

    // Alt and a letter reach one thing only: a menu, a tab or a labelled control; within a
    // menu, one entry.
    void eachMnemonicIsClaimedOnce() {
        std::map<QKeySequence, QStringList> claims;
        for (QAction* menu : Window().menuBar()->actions()) {
            claims[QKeySequence::mnemonic(menu->text())] << menu->text();
            std::map<QKeySequence, QStringList> entries;
            for (QAction* action : menu->menu()->actions())
                if (!action->isSeparator())
                    entries[QKeySequence::mnemonic(action->text())] << action->text();
            for (const auto& [key, texts] : entries)
                QVERIFY2(key.isEmpty() || texts.size() == 1, qPrintable(texts.join(", ")));
        }
        for (int tab = 0; tab < Window().Tabs()->count(); ++tab)
            claims[QKeySequence::mnemonic(Window().Tabs()->tabText(tab))]
                << Window().Tabs()->tabText(tab);
        for (QLabel* label : Window().findChildren<QLabel*>())
            if (label->buddy())
                claims[QKeySequence::mnemonic(label->text())] << label->text();
        for (const auto& [key, texts] : claims)
            QVERIFY2(key.isEmpty() || texts.size() == 1, qPrintable(texts.join(", ")));

        Weapons().setFocus();
        QTest::keyClick(&Window(), Qt::Key_N, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), Window().FilterBox());
    }

    void ctrlCCopiesTheSelectedBlock() {
        GoTo(1, kDamage);
        QTest::keyClick(&Weapons(), Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(&Weapons(), Qt::Key_Down, Qt::ShiftModifier);
        QApplication::clipboard()->clear();
        QTest::keyClick(&Weapons(), Qt::Key_C, Qt::ControlModifier);
        // CANNON and pistol's damage and fire offset x, as table.dat holds them.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("100\t0.1\n9\t0.4\n"));
        // Pasted back one row down, the block carries the values as they were.
        QTest::keyClick(&Weapons(), Qt::Key_Left);
        QTest::keyClick(&Weapons(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Cell(2, kDamage).data().toString(), QStringLiteral("100"));
        QCOMPARE(Cell(2, kOffsetX).data().toString(), QStringLiteral("0.1"));
        QCOMPARE(Cell(3, kDamage).data().toString(), QStringLiteral("9"));
        QCOMPARE(Cell(3, kOffsetX).data().toString(), QStringLiteral("0.4"));
    }

    void copyIsInTheEditMenu() {
        QMenu* edit = nullptr;
        for (QAction* menu : Window().menuBar()->actions())
            if (menu->text() == QStringLiteral("&Edit"))
                edit = menu->menu();
        QVERIFY(edit);
        QStringList copies;
        for (QAction* action : edit->actions())
            if (action->shortcut() == QKeySequence(QKeySequence::Copy))
                copies << action->text();
        QCOMPARE(copies, QStringList{"&Copy"});
    }

    // After a refused value the user types on in the same cell; a digit that reached the
    // filter box would filter the table down to no rows.
    void aRefusedValueLeavesTheFocusOnItsCell() {
        Start(true);
        TDialogCloser closer;
        GoTo(2, kDamage);
        QTest::keyClicks(&Weapons(), QStringLiteral("abc"));
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor && editor != &Weapons());
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(closer.Seen.size(), 1);
        QVERIFY2(closer.Seen.front().startsWith(QStringLiteral("pistol, Damage: ")),
                 qPrintable(closer.Seen.front()));
        // The box gone, the window is active again as the window manager leaves it.
        Window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Window()));
        QTRY_COMPARE(QApplication::focusWidget(), &Weapons());
        QCOMPARE(Weapons().currentIndex(), Cell(2, kDamage));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(Cell(2, kDamage).data().toString(), QStringLiteral("7"));
        QCOMPARE(Window().FilterBox()->text(), QString());
        QCOMPARE(Names(Shown()), kFileOrder);
    }

    // table-runs.dat holds RIVETGUN twice in a row: the second is RIVETGUN[1] in the lists.
    void messagesNameAnEntryAsTheListsDo_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("named");
        QTest::newRow("first of a run") << 0 << "type"
                                        << "RIVETGUN, Damage: ";
        QTest::newRow("second of a run") << 1 << "type"
                                         << "RIVETGUN[1], Damage: ";
        QTest::newRow("after the run") << 2 << "type"
                                       << "BOLTER, Damage: ";
        QTest::newRow("pasted") << 1 << "paste"
                                << "Nothing was pasted: RIVETGUN[1], Damage: ";
        // Compared with itself, every entry is the same in both.
        QTest::newRow("their cell") << 1 << "take cell"
                                    << "RIVETGUN[1], Damage: ";
        QTest::newRow("their entry") << 1 << "take entry"
                                     << "RIVETGUN[1]: ";
    }
    void messagesNameAnEntryAsTheListsDo() {
        QFETCH(int, row);
        QFETCH(QString, action);
        QFETCH(QString, named);
        const QString file = TestFile(QStringLiteral("table-runs.dat"));
        QVERIFY(Window().OpenFile(file));
        Weapons().setCurrentIndex(Cell(row, kDamage));
        if (action == QStringLiteral("paste")) {
            QVERIFY(!Window().PasteText(QStringLiteral("x\n")));
        } else if (action == QStringLiteral("type")) {
            QVERIFY(!Shown().setData(Cell(row, kDamage), QStringLiteral("x"), Qt::EditRole));
        } else {
            QVERIFY(Window().CompareWith(file));
            Weapons().setCurrentIndex(Cell(row, kDamage));
            QVERIFY(!(action == QStringLiteral("take cell") ? Window().TakeTheirCell()
                                                            : Window().TakeTheirEntry()));
        }
        QCOMPARE(FQuestions->Errors.size(), 1);
        QVERIFY2(FQuestions->Errors.front().startsWith(named),
                 qPrintable(FQuestions->Errors.front()));
    }

    // The README's own example patch is mod.patch.
    void thePatchDialogListsPatches() {
        Start(true);
        TDialogCloser closer;
        QTest::keyClick(&Window(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_COMPARE(closer.Seen.size(), 1);
        QVERIFY2(closer.Seen.front().contains(QStringLiteral("*.patch")),
                 qPrintable(closer.Seen.front()));
        QVERIFY2(closer.Seen.front().contains(QStringLiteral("*.json")),
                 qPrintable(closer.Seen.front()));
        QVERIFY(!Window().isWindowModified());
    }

    void everyCaptionFitsItsHeader_data() {
        QTest::addColumn<TEntryList>("list");
        QTest::newRow("weapons") << TEntryList::Weapon;
        QTest::newRow("gun aiming") << TEntryList::GunAiming;
    }
    void everyCaptionFitsItsHeader() {
        QFETCH(TEntryList, list);
        QHeaderView& header = *Window().View(list)->horizontalHeader();
        // Opening a file resets the headers: they fit afterwards too.
        QVERIFY(Window().OpenFile(TestFile(QStringLiteral("table.dat"))));
        const QFontMetrics metrics(header.font());
        for (int column = 0; column < header.count(); ++column) {
            const QString caption = header.model()->headerData(column, Qt::Horizontal).toString();
            QVERIFY2(metrics.horizontalAdvance(caption) < header.sectionSize(column),
                     qPrintable(caption));
        }
    }
};

QTEST_MAIN(TTableKeysTest)
#include "TableKeysTest.moc"
