// Merge Mods in the table, driven by keys: mods made from the open file are merged onto it
// in load order as one undoable step, each conflict marked in its cell and settled by the
// later or the earlier mod or field by field; nothing is written until the user saves, and
// the result is what kvw merge makes of the same files and choice, byte for byte.
#include "EntryTableModel.h"
#include "OtherProgram.h"
#include "TableTestSupport.h"
#include "TableWindow.h"

#include <QStatusBar>
#include <QTableView>
#include <QUndoStack>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(TModSettling)

namespace {
const QString kDamage = QStringLiteral("Damage");
constexpr int kNailgun = 1; // its row in file order
} // namespace

class TTableMergeModsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TTableUnderTest> FTable;

    TTableWindow& Window() { return *FTable->Window; }
    QTableView& Weapons() { return *Window().View(TEntryList::Weapon); }
    QAbstractItemModel& Shown() { return *Weapons().model(); }
    QModelIndex Cell(int Row, const QString& Caption) {
        return Shown().index(Row, ColumnOf(Shown(), Caption));
    }
    QUndoStack& History() { return *Window().Document().File().UndoStack(); }
    QByteArray Lines() { return QByteArray::fromStdString(Window().Document().Lines().Text()); }
    // What kvw merge writes for the same files and --prefer.
    QByteArray KvwMerge(const QString& Prefer, const QStringList& Mods) {
        const QString out = FTable->Dir.filePath(QStringLiteral("kvw-merged.dat"));
        QStringList arguments{"merge", SharedFixture("two-sides.dat")};
        for (const QString& mod : Mods)
            arguments << SharedFixture(mod);
        arguments << "--prefer" << Prefer << "--quiet"
                  << "-o" << out;
        if (!RunKvw(arguments))
            return "(kvw merge failed)";
        return FileBytes(out);
    }
    void MergeByKeys(const QStringList& Mods) {
        FTable->Questions->ModPaths.clear();
        for (const QString& mod : Mods)
            FTable->Questions->ModPaths << SharedFixture(mod);
        QTest::keyClick(&Window(), Qt::Key_M, Qt::ControlModifier);
    }

private slots:
    void init() {
        FTable = std::make_unique<TTableUnderTest>();
        QVERIFY(FTable->Active());
        QVERIFY(FTable->OpenCopy(SharedFixture("two-sides.dat"), QStringLiteral("weapon.dat")));
    }
    void cleanup() { FTable.reset(); }

    // Two mods set NAILGUN's damage to 99 and to 50; the first adds BLASTER, the second
    // changes KNUCKLES. Settled by the later or the earlier mod, the lines are kvw merge's
    // and the hand-made file's; the conflict is marked in its cell, for the eye and the
    // screen reader; nothing is on disk yet, Ctrl+Z takes it all back, Ctrl+S writes it.
    void preferLaterOrEarlier_data() {
        QTest::addColumn<TModSettling>("settling");
        QTest::addColumn<QString>("prefer");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("kept");
        QTest::addRow("later") << TModSettling::Later << "later"
                               << "mods-later.expected"
                               << "50";
        QTest::addRow("earlier") << TModSettling::Earlier << "earlier"
                                 << "mods-earlier.expected"
                                 << "99";
    }
    void preferLaterOrEarlier() {
        QFETCH(TModSettling, settling);
        QFETCH(QString, prefer);
        QFETCH(QString, expected);
        QFETCH(QString, kept);
        FTable->Questions->ModSettling = settling;
        MergeByKeys({"mod-a.dat", "mod-b.dat"});
        QVERIFY2(FTable->Questions->Errors.isEmpty(),
                 qPrintable(FTable->Questions->Errors.join('\n')));
        QCOMPARE(FTable->Questions->ModSettlingAsked, 1);
        QCOMPARE(Lines(), FileBytes(SharedFixture(expected)));
        QCOMPARE(Lines(), KvwMerge(prefer, {"mod-a.dat", "mod-b.dat"}));
        QCOMPARE(FileBytes(FTable->Path), FileBytes(SharedFixture("two-sides.dat")));
        QVERIFY(Window().isWindowModified());
        QCOMPARE(History().count(), 1);

        const QModelIndex damage = Cell(kNailgun, kDamage);
        QCOMPARE(damage.data().toString(), kept);
        // The first conflict is the current cell, where the user and a screen reader land.
        QCOMPARE(Weapons().currentIndex(), damage);
        QCOMPARE(QApplication::focusWidget(), &Weapons());
        const QString words = damage.data(Qt::AccessibleDescriptionRole).toString();
        QVERIFY2(words.startsWith("Mods conflict here: mod-a.dat \"99\", mod-b.dat \"50\", the "
                                  "file \"12\"") &&
                     words.contains(kept == "50" ? "mod-b.dat has it" : "mod-a.dat has it"),
                 qPrintable(words));
        QCOMPARE(damage.data(Qt::ToolTipRole).toString(), words);
        QVERIFY(damage.data(Qt::BackgroundRole).isValid());
        QVERIFY(!Cell(kNailgun, QStringLiteral("Target Range"))
                     .data(Qt::AccessibleDescriptionRole)
                     .isValid());
        QVERIFY(Window().statusBar()->currentMessage().startsWith(
            "Merged 2 mods, 1 conflict (the " + prefer + " mod kept"));

        QTest::keyClick(&Window(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(FileBytes(FTable->Path), FileBytes(SharedFixture(expected)));
        QTest::keyClick(&Window(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Lines(), FileBytes(SharedFixture("two-sides.dat")));
        QVERIFY(!Cell(kNailgun, kDamage).data(Qt::AccessibleDescriptionRole).isValid());
    }

    // Chosen field by field in the three-value dialog: the later mod's value first, the
    // earlier's beside it, the file's in between; the value typed is the one merged.
    void chosenFieldByField() {
        FTable->Questions->ModSettling = TModSettling::Choose;
        FTable->Questions->ModValues = std::vector<std::string>{"77"};
        MergeByKeys({"mod-a.dat", "mod-b.dat"});
        QCOMPARE(FTable->Questions->ModConflicts.size(), 1u);
        QVERIFY(FTable->Questions->ModConflicts[0].Field);
        const TFieldConflict& field = *FTable->Questions->ModConflicts[0].Field;
        QCOMPARE(field.Entry.Name, "NAILGUN");
        QCOMPARE(field.Mine, "50");
        QCOMPARE(field.Base, "12");
        QCOMPARE(field.Theirs, "99");
        QCOMPARE(Lines(), FileBytes(SharedFixture("mods-chosen.expected")));
        QVERIFY(Cell(kNailgun, kDamage)
                    .data(Qt::AccessibleDescriptionRole)
                    .toString()
                    .endsWith("you chose \"77\""));
        QCOMPARE(History().count(), 1);
    }

    // A merge that changes lines in place only, undone and redone: the marks go with the
    // step, and a later edit elsewhere leaves them.
    void theMarksGoWithTheStep() {
        FTable->Questions->ModSettling = TModSettling::Later;
        MergeByKeys({"mod-c.dat", "mod-b.dat"});
        QCOMPARE(Cell(kNailgun, kDamage).data().toString(), "50");
        QVERIFY(Cell(kNailgun, kDamage).data(Qt::AccessibleDescriptionRole).isValid());
        QTest::keyClick(&Window(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Cell(kNailgun, kDamage).data().toString(), "12");
        QVERIFY(!Cell(kNailgun, kDamage).data(Qt::AccessibleDescriptionRole).isValid());
    }

    // Cancelled, in the question or in the dialog, nothing changes.
    void cancelledChangesNothing_data() {
        QTest::addColumn<TModSettling>("settling");
        QTest::addRow("the question") << TModSettling::Cancel;
        QTest::addRow("the dialog") << TModSettling::Choose;
    }
    void cancelledChangesNothing() {
        QFETCH(TModSettling, settling);
        FTable->Questions->ModSettling = settling;
        MergeByKeys({"mod-a.dat", "mod-b.dat"});
        QCOMPARE(Lines(), FileBytes(SharedFixture("two-sides.dat")));
        QCOMPARE(History().count(), 0);
        QVERIFY(!Window().isWindowModified());
    }

    // Mods that do not conflict merge without a question, as kvw merge merges them (with
    // either --prefer); one mod alone is taken as it is.
    void modsWithoutConflictsMergeAsked_data() {
        QTest::addColumn<QStringList>("mods");
        QTest::addRow("one mod") << QStringList{"mod-b.dat"};
        QTest::addRow("two mods") << QStringList{"mod-a.dat", "two-sides-swapped.dat"};
    }
    void modsWithoutConflictsMergeAsked() {
        QFETCH(QStringList, mods);
        MergeByKeys(mods);
        QVERIFY2(FTable->Questions->Errors.isEmpty(),
                 qPrintable(FTable->Questions->Errors.join('\n')));
        QCOMPARE(FTable->Questions->ModSettlingAsked, 0);
        QCOMPARE(Lines(), KvwMerge("none", mods));
        QCOMPARE(History().count(), 1);
    }

    // Unsaved edits first: the mods were made from the file as saved, so the merge is
    // refused, with words, and nothing changes; a mod that cannot be read changes nothing.
    void refusedWithNothingChanged() {
        QVERIFY(Shown().setData(Cell(kNailgun, kDamage), QStringLiteral("13"), Qt::EditRole));
        MergeByKeys({"mod-a.dat"});
        QCOMPARE(FTable->Questions->Errors.size(), 1);
        QVERIFY(FTable->Questions->Errors[0].startsWith("Save or undo your changes first"));
        QCOMPARE(History().count(), 1);
        QTest::keyClick(&Window(), Qt::Key_Z, Qt::ControlModifier);
        MergeByKeys({"mod-a.dat", "no-such-mod.dat"});
        QCOMPARE(FTable->Questions->Errors.size(), 2);
        QVERIFY(FTable->Questions->Errors[1].startsWith("Nothing was merged: "));
        QCOMPARE(Lines(), FileBytes(SharedFixture("two-sides.dat")));
    }
};

QTEST_MAIN(TTableMergeModsTest)
#include "TableMergeModsTest.moc"
