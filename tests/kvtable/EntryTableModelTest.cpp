/*
 * Checks the table model against a document loaded from a test file: rows, columns and cell values
 * first, then edits, refusals and the comparison with a second file. Edits go in through setData
 * or the document, and the tests look for the result in the model, in its signals and in the
 * document's raw line, so the two are shown to stay in step. Signal spies are set up before the
 * action they count. Functions ending in _data fill a table, and Qt Test runs the function of the
 * same name once for each of its rows.
 */
#include "EntryTableModel.h"
#include "TableTestSupport.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

// Lets the data tables carry a TEntryList in a column. The macro has to stand outside any
// namespace and ahead of the first use.
Q_DECLARE_METATYPE(TEntryList)

class TEntryTableModelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TTableDocument> FDocument;

    TTableDocument& Document() { return *FDocument; }

private slots:
    // Runs before each test function and each row of its data table, so an edit made by one does
    // not show in the next.
    void init() {
        FDocument = std::make_unique<TTableDocument>();
        FDocument->Load(TestFile(QStringLiteral("table.dat")));
    }
    // The models are locals of the tests, built on this document, so they are gone before it is
    // destroyed here.
    void cleanup() { FDocument.reset(); }

    void rowsAreTheListedEntriesInFileOrder() {
        TEntryTableModel weapons(Document(), TEntryList::Weapon);
        QCOMPARE(Names(weapons), (QStringList{"STAFF", "CANNON", "pistol", "RIFLE", "SPIKER"}));
        // Row headers are the entries' lines, counted from 1.
        QStringList lines;
        for (int row = 0; row < weapons.rowCount(); ++row)
            lines << weapons.headerData(row, Qt::Vertical, Qt::DisplayRole).toString();
        // The header is the document's line index plus one: pistol is Lines().Get(3) in the tests
        // below and has header 4 here. Model rows are numbered apart from both, pistol being row
        // 2.
        QCOMPARE(lines, (QStringList{"2", "3", "4", "6", "7"}));
        TEntryTableModel gunAiming(Document(), TEntryList::GunAiming);
        QCOMPARE(Names(gunAiming), (QStringList{"CANNON", "RIFLE"}));
    }

    void headersAreCaptionsWithTheFieldNames_data() {
        QTest::addColumn<TEntryList>("list");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("name");
        QTest::newRow("name") << TEntryList::Weapon << "Weapon Name"
                              << "name";
        QTest::newRow("damage") << TEntryList::Weapon << "Damage"
                                << "damage";
        QTest::newRow("offset") << TEntryList::Weapon << "Fire Offset y"
                                << "fire_offset_y";
        QTest::newRow("loop") << TEntryList::Weapon << "Anim 2 Loop end"
                              << "loop2_end";
        QTest::newRow("melee") << TEntryList::Weapon << "Stealth Animation"
                               << "stealth_animation";
        QTest::newRow("aim") << TEntryList::GunAiming << "Crouch Reload A"
                             << "crouch_reload_a";
    }
    // Finds the column by its caption, then expects the field name as its tooltip and the caption
    // again as its accessible text.
    void headersAreCaptionsWithTheFieldNames() {
        QFETCH(TEntryList, list);
        QFETCH(QString, caption);
        QFETCH(QString, name);
        TEntryTableModel model(Document(), list);
        const int column = ColumnOf(model, caption);
        QVERIFY2(column >= 0, qPrintable(caption));
        QCOMPARE(model.headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString(), name);
        QCOMPARE(model.headerData(column, Qt::Horizontal, Qt::AccessibleTextRole).toString(),
                 caption);
    }

    // Entries of different layouts share one table, so a field has its column even when some rows
    // lack it.
    void everyMeaningHasOneColumn() {
        TEntryTableModel weapons(Document(), TEntryList::Weapon);
        TEntryTableModel gunAiming(Document(), TEntryList::GunAiming);
        // 29 projectile fields and the three that only melee lines have; 9 gun-aiming ones.
        QCOMPARE(weapons.columnCount(), 32);
        QCOMPARE(gunAiming.columnCount(), 9);
    }

    // The rows set the layouts side by side: STAFF (0) is melee, CANNON (1) a projectile, while
    // pistol (2) lacks a speed and RIFLE (3) a spread. An empty value with false stands for a cell
    // whose field the entry does not have.
    void cellsShowTheStoredValues_data() {
        QTest::addColumn<TEntryList>("list");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("editable");
        const auto W = TEntryList::Weapon;
        QTest::newRow("melee name") << W << 0 << "Weapon Name"
                                    << "STAFF" << true;
        QTest::newRow("melee fire type") << W << 0 << "Fire Type"
                                         << "MELEE" << true;
        QTest::newRow("melee flags") << W << 0 << "Flags"
                                     << "1A2" << true;
        QTest::newRow("melee base combo") << W << 0 << "Base Combo"
                                          << "4" << true;
        QTest::newRow("melee stealth") << W << 0 << "Stealth Animation"
                                       << "7" << true;
        QTest::newRow("melee lacks damage") << W << 0 << "Damage"
                                            << "" << false;
        QTest::newRow("melee lacks speed") << W << 0 << "Speed"
                                           << "" << false;
        QTest::newRow("projectile spread") << W << 1 << "Spread"
                                           << "0.25" << true;
        QTest::newRow("projectile flags") << W << 1 << "Flags"
                                          << "A1F0C" << true;
        QTest::newRow("projectile lacks base combo") << W << 1 << "Base Combo"
                                                     << "" << false;
        QTest::newRow("general damage") << W << 2 << "Damage"
                                        << "9" << true;
        QTest::newRow("general offset") << W << 2 << "Fire Offset z"
                                        << "0.6" << true;
        QTest::newRow("general lacks speed") << W << 2 << "Speed"
                                             << "" << false;
        QTest::newRow("general lacks spread") << W << 3 << "Spread"
                                              << "" << false;
        QTest::newRow("use flags") << W << 4 << "Flags"
                                   << "0001" << true;
        QTest::newRow("negative") << W << 4 << "Damage"
                                  << "-2.5" << true;
        QTest::newRow("gun aiming name") << TEntryList::GunAiming << 1 << "Name"
                                         << "RIFLE" << true;
        QTest::newRow("gun aiming last") << TEntryList::GunAiming << 1 << "Crouch Reload B"
                                         << "1.8" << true;
    }
    void cellsShowTheStoredValues() {
        QFETCH(TEntryList, list);
        QFETCH(int, row);
        QFETCH(QString, caption);
        QFETCH(QString, value);
        QFETCH(bool, editable);
        TEntryTableModel model(Document(), list);
        const QModelIndex cell = model.index(row, ColumnOf(model, caption));
        // A caption without a column would give an invalid index, and its empty data would pass
        // for a cell that the layout lacks.
        QVERIFY(cell.isValid());
        QCOMPARE(cell.data(Qt::DisplayRole).toString(), value);
        QCOMPARE(bool(model.flags(cell) & Qt::ItemIsEditable), editable);
        QCOMPARE(bool(model.flags(cell) & Qt::ItemIsEnabled), editable);
    }

    void aCellLacksNothingAfterItsLayoutChanges() {
        TEntryTableModel model(Document(), TEntryList::Weapon);
        // RIFLE becomes a projectile: its four fields join the line and their cells exist.
        const int row = 3;
        TEntryEdit edit{5, TEntryList::Weapon, {}};
        for (const auto& [field, value] : {std::pair{"fire_type", "PROJECTILE"},
                                           {"speed", "1"},
                                           {"radius", "2"},
                                           {"life_span", "3"},
                                           {"spread", "4"}})
            edit.Fields.push_back({*ParseFieldRef(field), value});
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        Document().Edit({edit});
        // One edit, one signal: five changed fields must not raise five.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), row);
        const QModelIndex spread = model.index(row, ColumnOf(model, QStringLiteral("Spread")));
        QCOMPARE(spread.data().toString(), QStringLiteral("4"));
        QVERIFY(model.flags(spread) & Qt::ItemIsEditable);
        // Sorting reads the new layout's field too; entries without one keep file order.
        model.sort(spread.column(), Qt::AscendingOrder);
        // Spread puts CANNON, 0.25, ahead of RIFLE, 4. STAFF, pistol and SPIKER have no spread and
        // follow in the order of their lines.
        QCOMPARE(Names(model), (QStringList{"CANNON", "RIFLE", "STAFF", "pistol", "SPIKER"}));
    }

    void anEditWritesOnlyThatField() {
        TEntryTableModel model(Document(), TEntryList::Weapon);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy refused(&model, &TEntryTableModel::Refused);
        const QModelIndex damage = model.index(2, ColumnOf(model, QStringLiteral("Damage")));
        QVERIFY(model.setData(damage, QStringLiteral("12"), Qt::EditRole));
        QCOMPARE(refused.count(), 0);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), 2);
        // The whole line is compared, so a change to another field or to the spacing would fail as
        // well; 12 is the only value typed.
        QCOMPARE(Document().Lines().Get(3),
                 std::string("$ pistol INSTANT_HIT 30.0 35.0 303 -1 4 8 30 12 0.4 0.5 0.6 1 50 "
                             "1.0 1.0 11 21 16 31 41 36 500 3E21"));
        QCOMPARE(damage.data().toString(), QStringLiteral("12"));
        QVERIFY(!Document().File().IsClean());
        // Undo goes through the document, not the model, yet the model must report it: the count
        // of dataChanged goes from 1 to 2. Being clean after one undo shows that the edit was a
        // single step.
        Document().Undo();
        QCOMPARE(damage.data().toString(), QStringLiteral("9"));
        QVERIFY(Document().File().IsClean());
        QCOMPARE(changed.count(), 2);
    }

    // The name is turned into its code on the way in, so the cell then shows 0, not the word
    // typed.
    void aSkillMayBeTypedByItsName() {
        TEntryTableModel model(Document(), TEntryList::Weapon);
        const QModelIndex skill = model.index(2, ColumnOf(model, QStringLiteral("Skill Level")));
        QVERIFY(model.setData(skill, QStringLiteral("POOR"), Qt::EditRole));
        QCOMPARE(skill.data().toString(), QStringLiteral("0"));
    }

    // Values that pistol must not take. A blank would split the field in two, as blanks separate
    // the fields of a line. ZZZZ is as long as pistol's flags, 3E21, but is not hex; 12345 is hex
    // but one digit longer; 7 is a number but not a skill code.
    void refusedValuesChangeNothing_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("value");
        QTest::newRow("blank") << "Damage"
                               << "1 2";
        QTest::newRow("hash") << "Damage"
                              << "#5";
        QTest::newRow("letters for a number") << "Damage"
                                              << "abc";
        QTest::newRow("empty") << "Damage"
                               << "";
        QTest::newRow("outside Windows-1252") << "Weapon Name" << QString(QChar(0x4E00));
        QTest::newRow("flags not hex") << "Flags"
                                       << "ZZZZ";
        QTest::newRow("too many flag digits") << "Flags"
                                              << "12345";
        QTest::newRow("skill code") << "Skill Level"
                                    << "7";
    }
    void refusedValuesChangeNothing() {
        QFETCH(QString, caption);
        QFETCH(QString, value);
        TEntryTableModel model(Document(), TEntryList::Weapon);
        QSignalSpy refused(&model, &TEntryTableModel::Refused);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        const std::string before = Document().Lines().Get(3);
        // A refusal is false from setData and one Refused signal that names the entry and the
        // caption, and nothing else: no dataChanged, the same line, no step to undo.
        QVERIFY(!model.setData(model.index(2, ColumnOf(model, caption)), value, Qt::EditRole));
        QCOMPARE(refused.count(), 1);
        const QString message = refused.at(0).at(0).toString();
        QVERIFY2(message.startsWith(QStringLiteral("pistol, ") + caption + QStringLiteral(": ")),
                 qPrintable(message));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(Document().Lines().Get(3), before);
        QVERIFY(!Document().File().CanUndo());
    }

    // 1.0 is a well-formed number, so the refusal comes from pistol's layout having no speed.
    // setData is called directly here, without the item flags that keep a view from opening an
    // editor.
    void aCellTheLayoutLacksTakesNothing() {
        TEntryTableModel model(Document(), TEntryList::Weapon);
        QSignalSpy refused(&model, &TEntryTableModel::Refused);
        const std::string before = Document().Lines().Get(3);
        QVERIFY(!model.setData(model.index(2, ColumnOf(model, QStringLiteral("Speed"))),
                               QStringLiteral("1.0"), Qt::EditRole));
        QCOMPARE(refused.count(), 1);
        QCOMPARE(Document().Lines().Get(3), before);
    }

    void highBytesShowAsWindows1252() {
        TEntryTableModel model(Document(), TEntryList::Weapon);
        const QModelIndex name = model.index(4, 0);
        // Both characters must become one byte each. The first ten bytes are "$ SPIK", 0xC9, "R",
        // 0x80 and a blank; in UTF-8 the two characters would take two and three bytes and push
        // the blank out.
        QVERIFY(model.setData(name, QStringLiteral("SPIK\u00C9R\u20AC"), Qt::EditRole));
        // É is 0xC9 and € is 0x80 in Windows-1252.
        QCOMPARE(Document().Lines().Get(6).substr(0, 10), std::string("$ SPIK\xC9R\x80 "));
        QCOMPARE(name.data().toString(), QStringLiteral("SPIK\u00C9R\u20AC"));
    }

    // Entries found only in the other file come after the document's own: LANCE is row 5 of the
    // weapons, after rows 0 to 4, and row 2 of gun aiming. It has no line here, so its header is
    // the state without a number.
    void comparedEntriesShowTheirState_data() {
        QTest::addColumn<TEntryList>("list");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("header");
        const auto W = TEntryList::Weapon;
        const auto G = TEntryList::GunAiming;
        QTest::newRow("same") << W << 0 << "STAFF" << int(TCompareState::Same) << "2 same";
        QTest::newRow("changed") << W << 1 << "CANNON" << int(TCompareState::Changed)
                                 << "3 changed";
        QTest::newRow("only here")
            << W << 2 << "pistol" << int(TCompareState::OnlyHere) << "4 only here";
        QTest::newRow("same after") << W << 3 << "RIFLE" << int(TCompareState::Same) << "6 same";
        QTest::newRow("flags changed")
            << W << 4 << "SPIKER" << int(TCompareState::Changed) << "7 changed";
        QTest::newRow("only there")
            << W << 5 << "LANCE" << int(TCompareState::OnlyThere) << "only there";
        QTest::newRow("gun aiming same")
            << G << 0 << "CANNON" << int(TCompareState::Same) << "8 same";
        QTest::newRow("gun aiming changed")
            << G << 1 << "RIFLE" << int(TCompareState::Changed) << "9 changed";
        QTest::newRow("gun aiming only there")
            << G << 2 << "LANCE" << int(TCompareState::OnlyThere) << "only there";
    }
    void comparedEntriesShowTheirState() {
        QFETCH(TEntryList, list);
        QFETCH(int, row);
        QFETCH(QString, name);
        QFETCH(int, state);
        QFETCH(QString, header);
        TEntryTableModel model(Document(), list);
        // The comparison adds rows to a model that already exists, so it must reset, and just
        // once: 5 weapon rows become 6, and 2 gun-aiming rows become 3.
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        Document().Compare(TestFile(QStringLiteral("table-theirs.dat")));
        QCOMPARE(reset.count(), 1);
        QCOMPARE(model.rowCount(), list == TEntryList::Weapon ? 6 : 3);
        QCOMPARE(model.index(row, 0).data().toString(), name);
        QCOMPARE(model.index(row, 0).data(TEntryTableModel::kStateRole).toInt(), state);
        QCOMPARE(model.headerData(row, Qt::Vertical, Qt::DisplayRole).toString(), header);
    }

    // CANNON (row 1) differs in damage and spread but not in accuracy: marks belong to cells, not
    // to whole rows. STAFF is the same in both files and pistol has no counterpart, so neither has
    // another value to show.
    void changedCellsCarryTheOtherValue_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("theirs"); // empty: the cell is not marked
        QTest::newRow("damage") << 1 << "Damage"
                                << "120";
        QTest::newRow("spread") << 1 << "Spread"
                                << "0.3";
        QTest::newRow("same field of a changed entry") << 1 << "Accuracy (0.5 - 2.0f)"
                                                       << "";
        QTest::newRow("flags") << 4 << "Flags"
                               << "0003";
        QTest::newRow("same entry") << 0 << "Weapon Name"
                                    << "";
        QTest::newRow("only here") << 2 << "Damage"
                                   << "";
    }
    void changedCellsCarryTheOtherValue() {
        QFETCH(int, row);
        QFETCH(QString, caption);
        QFETCH(QString, theirs);
        TEntryTableModel model(Document(), TEntryList::Weapon);
        Document().Compare(TestFile(QStringLiteral("table-theirs.dat")));
        const QModelIndex cell = model.index(row, ColumnOf(model, caption));
        QVERIFY(cell.isValid());
        QCOMPARE(cell.data(TEntryTableModel::kTheirValueRole).toString(), theirs);
        if (theirs.isEmpty()) {
            // toString() gives an empty string both for no value and for an empty one, so
            // isValid() is what proves the cell unmarked.
            QVERIFY(!cell.data(TEntryTableModel::kTheirValueRole).isValid());
            QVERIFY(!cell.data(Qt::ToolTipRole).toString().contains(QStringLiteral("other")));
        } else {
            QCOMPARE(cell.data(Qt::ToolTipRole).toString(),
                     QStringLiteral("In the other file: \"") + theirs + QStringLiteral("\""));
            QVERIFY(cell.data(Qt::BackgroundRole).isValid());
        }
    }

    // LANCE exists only in the compared file, so its cells can be read but have no line here to
    // write to.
    void theOtherFilesEntriesAreReadOnly() {
        TEntryTableModel model(Document(), TEntryList::Weapon);
        Document().Compare(TestFile(QStringLiteral("table-theirs.dat")));
        // Taken after Compare, because row 5 does not exist before it and a reset makes earlier
        // indexes invalid.
        const QModelIndex clip = model.index(5, ColumnOf(model, QStringLiteral("Num Combos")));
        QCOMPARE(clip.data().toString(), QStringLiteral("2"));
        QVERIFY(!(model.flags(clip) & Qt::ItemIsEditable));
        QSignalSpy refused(&model, &TEntryTableModel::Refused);
        QVERIFY(!model.setData(clip, QStringLiteral("3"), Qt::EditRole));
        QCOMPARE(refused.count(), 1);
        QVERIFY(!Document().File().CanUndo());
    }

    // CANNON starts with differences in damage and spread. Damage 120 removes one, so the entry
    // stays changed; spread 0.3 removes the other and it becomes the same. Undo takes back just
    // the spread, to 0.25, and the entry is changed again, all without another call of Compare.
    void anEditIsComparedAgain() {
        TEntryTableModel model(Document(), TEntryList::Weapon);
        Document().Compare(TestFile(QStringLiteral("table-theirs.dat")));
        QVERIFY(model.setData(model.index(1, ColumnOf(model, QStringLiteral("Damage"))),
                              QStringLiteral("120"), Qt::EditRole));
        QCOMPARE(model.index(1, 0).data(TEntryTableModel::kStateRole).toInt(),
                 int(TCompareState::Changed));
        QVERIFY(model.setData(model.index(1, ColumnOf(model, QStringLiteral("Spread"))),
                              QStringLiteral("0.3"), Qt::EditRole));
        QCOMPARE(model.index(1, 0).data(TEntryTableModel::kStateRole).toInt(),
                 int(TCompareState::Same));
        Document().Undo();
        QCOMPARE(model.index(1, 0).data(TEntryTableModel::kStateRole).toInt(),
                 int(TCompareState::Changed));
        // LANCE's row goes with the comparison, leaving 5, and the header is the bare line number
        // again rather than "3 changed".
        Document().StopComparing();
        QCOMPARE(model.rowCount(), 5);
        QCOMPARE(model.headerData(1, Qt::Vertical, Qt::DisplayRole).toString(),
                 QStringLiteral("3"));
    }

    // The model outlives the load: it must drop the five old rows in one reset and list the new
    // file's only weapon.
    void aNewFileResetsTheRows() {
        TEntryTableModel model(Document(), TEntryList::Weapon);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        Document().Load(QStringLiteral(KV_TEST_DATA_DIR "/kvw/small.dat"));
        QCOMPARE(reset.count(), 1);
        QCOMPARE(Names(model), QStringList{"KNUCKLES"});
    }
};

QTEST_MAIN(TEntryTableModelTest)
#include "EntryTableModelTest.moc"
