// The patch conflicts dialog, driven by keys and clicks on its own widgets.
#include "ConflictDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {
// Builds a conflict the dialog can settle, since its second part holds a TFieldConflict. Mine,
// Base and Theirs are all strings, so arguments given in the wrong order still compile and only
// show up as values in the wrong columns.
TPatchConflict FieldConflict(TEntryList List, const std::string& Name, TRecordField Field,
                             std::string Mine, std::string Base, std::string Theirs) {
    const TEntryKey key{List, Name, 1};
    return {Name + " conflict", TFieldConflict{0, 0, key, TFieldRef{Field, 0}, std::move(Mine),
                                               std::move(Base), std::move(Theirs)}};
}

// The tests count on this order: rows 0 and 1 can be settled, row 2 carries nullopt and cannot.
// Three rows therefore give two values.
std::vector<TPatchConflict> Conflicts() {
    return {FieldConflict(TEntryList::Weapon, "pistol", TRecordField::Damage, "12", "9", "11"),
            FieldConflict(TEntryList::GunAiming, "CANNON", TRecordField::AimX, "0.1", "0.2", "0.3"),
            {"RIFLE (line 6 of the old file): no such entry here", std::nullopt}};
}

using TValues = std::vector<std::string>;
} // namespace

// Each test function gets its own dialog from init, so values chosen or typed in one test never
// reach the next.
class TConflictDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TConflictDialog> FDialog;
    QTableWidget& Table() { return *FDialog->Table(); }
    // A cell without an item reads as "(none)", so a comparison fails with readable text instead
    // of following a null pointer.
    QString Text(int Row, int Column) {
        QTableWidgetItem* item = Table().item(Row, Column);
        return item ? item->text() : QStringLiteral("(none)");
    }

private slots:
    void init() {
        FDialog = std::make_unique<TConflictDialog>(Conflicts());
        FDialog->show();
        // Mnemonics reach only the active window.
        FDialog->activateWindow();
        // Activation is asynchronous, so the test waits for it before sending keys.
        QVERIFY(QTest::qWaitForWindowActive(FDialog.get()));
    }
    void cleanup() { FDialog.reset(); }

    void eachRowShowsTheThreeValuesAndStartsWithMine() {
        QCOMPARE(Table().rowCount(), 3);
        const QStringList pistol{"pistol", "damage", "12", "9", "11", "12"};
        const QStringList cannon{"% CANNON", "aim_x", "0.1", "0.2", "0.3", "0.1"};
        // The sixth column is the result, which starts equal to Mine: "12" for the pistol, "0.1"
        // for the cannon.
        for (int column = 0; column < 6; ++column) {
            QCOMPARE(Text(0, column), pistol[column]);
            QCOMPARE(Text(1, column), cannon[column]);
        }
        // What cannot be settled is shown in words, with no value to choose.
        QCOMPARE(Text(2, 0), QStringLiteral("RIFLE (line 6 of the old file): no such entry here"));
        QCOMPARE(Table().columnSpan(2, 0), 6);
        // The row that cannot be settled adds no entry here, not even an empty one.
        QCOMPARE(FDialog->Values(), (TValues{"12", "0.1"}));
        QVERIFY(!Table().accessibleName().isEmpty());
    }

    void theButtonsSetTheChosenRows() {
        Table().setCurrentCell(0, TConflictDialog::ResultColumn);
        FDialog->TakeTheirsButton()->click();
        QCOMPARE(FDialog->Values(), (TValues{"11", "0.1"}));
        // Ctrl+A also selects the third row, which has no value to take; the result still has two
        // entries.
        QTest::keyClick(&Table(), Qt::Key_A, Qt::ControlModifier);
        FDialog->TakeTheirsButton()->click();
        QCOMPARE(FDialog->Values(), (TValues{"11", "0.3"}));
        // Down from the first row chooses the second alone.
        QTest::keyClick(&Table(), Qt::Key_Down);
        // If both rows were still selected, Keep Mine would also turn the pistol's "11" back to
        // "12", and the last check would fail.
        QCOMPARE(Table().selectionModel()->selectedRows().size(), 1);
        // A mnemonic clicks its button a moment later, as a mouse would.
        QTest::keyClick(&Table(), Qt::Key_M, Qt::AltModifier);
        QTRY_COMPARE(FDialog->Values(), (TValues{"11", "0.1"}));
    }

    void aValueIsTypedInItsCell() {
        Table().setCurrentCell(0, TConflictDialog::ResultColumn);
        QTest::keyClick(Table().viewport(), Qt::Key_F2);
        // The editor is reached through the focus. Focus still on the table would mean that F2
        // opened no editor.
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor && editor != &Table());
        // Selecting everything first makes "15" replace the old "12" rather than join it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral("15"));
        // The view takes the typed value once its editor closes, after this event.
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(FDialog->Values(), (TValues{"15", "0.1"}));
        // Return must only end the cell's edit, not press a default button and close the dialog.
        QVERIFY(FDialog->isVisible());
    }

    void applyRefusesACharacterWithoutAByte() {
        Table().item(1, TConflictDialog::ResultColumn)->setText(QStringLiteral("0.\u03A9"));
        FDialog->ApplyButton()->click();
        QVERIFY(FDialog->isVisible());
        QVERIFY2(FDialog->Problem()->text().startsWith(QStringLiteral("% CANNON aim_x: ")),
                 qPrintable(FDialog->Problem()->text()));
        // The refusal also makes the offending row current.
        QCOMPARE(Table().currentRow(), 1);
        Table().item(1, TConflictDialog::ResultColumn)->setText(QStringLiteral("0.\u00E9"));
        FDialog->ApplyButton()->click();
        QCOMPARE(FDialog->result(), int(QDialog::Accepted));
        // U+00E9 comes back as the single byte E9, not the two bytes of UTF-8.
        QCOMPARE(FDialog->Values(), (TValues{"12", "0.\xE9"}));
    }

    // The dialog in each command's words: a reload's and the mods' own title, columns and
    // buttons; the mods' Prefer Earlier takes the earlier mod's value, shown where a
    // patch shows theirs.
    void eachCommandHasItsWords_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QString>("keep");
        QTest::addColumn<QString>("take");
        QTest::addRow("patch") << "Patch Conflicts" << QStringList{"Mine", "Original", "Theirs"}
                               << "Keep &Mine"
                               << "Take &Theirs";
        QTest::addRow("reload") << "Reload Conflicts" << QStringList{"Mine", "Original", "Theirs"}
                                << "Keep &Mine"
                                << "Take &Theirs";
        QTest::addRow("mods") << "Mod Conflicts"
                              << QStringList{"Later mod", "This file", "Earlier mod"}
                              << "Prefer &Later"
                              << "Prefer &Earlier";
    }
    void eachCommandHasItsWords() {
        QFETCH(QString, title);
        QFETCH(QStringList, captions);
        QFETCH(QString, keep);
        QFETCH(QString, take);
        // A new data row whose title starts with neither "Patch" nor "Reload" gets the mods'
        // words.
        const TConflictWords words = title.startsWith("Patch")    ? PatchConflictWords()
                                     : title.startsWith("Reload") ? ReloadConflictWords()
                                                                  : ModConflictWords();
        TConflictDialog dialog(Conflicts(), nullptr, words);
        QCOMPARE(dialog.windowTitle(), title);
        QStringList shown;
        // Needs the columns from Mine to Theirs to be numbered consecutively, in the order of the
        // captions.
        for (int column = TConflictDialog::MineColumn; column <= TConflictDialog::TheirsColumn;
             ++column)
            shown << dialog.Table()->horizontalHeaderItem(column)->text();
        QCOMPARE(shown, captions);
        QCOMPARE(dialog.KeepMineButton()->text(), keep);
        QCOMPARE(dialog.TakeTheirsButton()->text(), take);
        // The name is the title's first word plus " conflicts": "Mod Conflicts" gives "Mod
        // conflicts".
        QCOMPARE(dialog.Table()->accessibleName(), title.left(title.indexOf(' ')) + " conflicts");
        dialog.Table()->setCurrentCell(0, TConflictDialog::ResultColumn);
        dialog.TakeTheirsButton()->click();
        // The words change captions only: the second button takes the Theirs value, "11", under
        // all three sets.
        QCOMPARE(dialog.Values(), (TValues{"11", "0.1"}));
    }

    void escapeCancels() {
        QTest::keyClick(FDialog.get(), Qt::Key_Escape);
        QVERIFY(!FDialog->isVisible());
        // Rejected is also a new dialog's result, so the visibility check is what proves that
        // Escape closed it.
        QCOMPARE(FDialog->result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(TConflictDialogTest)
#include "ConflictDialogTest.moc"
