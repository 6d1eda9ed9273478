/*
 * Checks the path of a weapon's values from its line in the file to the pages and back again.
 * Picking an entry shows its line, with captions and controls that depend on the fire type. Typing
 * changes only the page until the list is opened or another entry picked, which commits the values
 * into the line. The tests then compare the line, or the whole text, byte for byte, so that a
 * commit which disturbs a field or line nobody edited is caught. Each one starts from a freshly
 * loaded weapons.dat, though some load another file over it.
 */
#include "FormDriver.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "LineFields.h"

namespace {
constexpr int kCudgel = 0, kSlinger = 1, kBolter = 2, kSecondBolter = 3;

// Numbers (1-based) of the checked flag boxes.
QList<int> CheckedFlags(const TVoVodariZoForm& Form) {
    QList<int> checked;
    const auto boxes = Form.Flags()->FlagBoxes();
    for (int i = 0; i < static_cast<int>(boxes.size()); ++i)
        if (boxes[static_cast<std::size_t>(i)]->isChecked())
            checked << i + 1;
    return checked;
}

// Gives the raw bytes with no text decoding, so the A3 byte that opens a melee line can be
// compared as it is.
QByteArray Line(const TVoVodariZoForm& Form, int Index) {
    return QByteArray::fromStdString(Form.WeaponLines()->Get(Index));
}

} // namespace

class WeaponPagesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TFormDriver> Driver;
    // Borrowed from Driver, and dangling between cleanup and the next init.
    TVoVodariZoForm* Form{};

private slots:
    void init() {
        Driver = std::make_unique<TFormDriver>();
        Form = Driver->Form.get();
        Driver->Load(Driver->CopyFixture("weapons.dat"));
        QVERIFY(Driver->Errors.empty());
    }
    void cleanup() { Driver.reset(); }

    void listsWeaponsWithNumberedRuns() {
        // The first BOLTER is listed bare and the second with [1]. The suffix belongs to the list
        // only and is not part of the name in the line.
        QCOMPARE(TFormDriver::Items(WeaponBox(*Form)),
                 QStringList({"CUDGEL", "SLINGER", "BOLTER", "BOLTER[1]"}));
        QCOMPARE(WeaponBox(*Form)->currentIndex(), kCudgel);
    }

    void showsEachLayout_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QStringList>("texts");     // Edit1, ComboBox1, Edit6, Edit7, Edit8, Edit9,
                                                    // ComboBox3, Edit22
        QTest::addColumn<QStringList>("captions");  // Label9, Label10, Label11
        QTest::addColumn<bool>("shootingControls"); // Animation tab, fire offsets, skill
        QTest::addColumn<QList<int>>("flags");

        // The melee line "4 3 1A2 7" has its flags before the last number, so Edit8 shows the 7
        // from field 12. The shooting layouts take Edit8 from field 11 and keep the flags in field
        // 26.
        QTest::newRow("melee") << kCudgel
                               << QStringList{"CUDGEL", "MELEE", "4", "3", "7", "", "", ""}
                               << QStringList{"Base Combo:", "Num Combos:", "Steath Animation:"}
                               << false << QList<int>{1, 5, 8};
        QTest::newRow("projectile")
            << kSlinger
            << QStringList{"SLINGER", "PROJECTILE", "12", "1", "25", "0.1", "PRO", "0.8"}
            << QStringList{"Animation Group:", "Ammo Clip:", "Damage:"} << true
            << QList<int>{2, 4, 5, 7, 8, 9, 10, 15, 17};
        QTest::newRow("general") << kBolter << QStringList{"BOLTER", "INSTANT_HIT", "8",   "30",
                                                           "18",     "0.4",         "STD", ""}
                                 << QStringList{"Animation Group:", "Ammo Clip:", "Damage:"} << true
                                 << QList<int>{1, 2, 6, 8, 11};
        // An unknown skill code shows as it stands; a one-digit flags field leaves groups 2-5
        // clear.
        QTest::newRow("second of a run")
            << kSecondBolter
            << QStringList{"BOLTER", "INSTANT_HIT", "8", "30", "19", "0.4", "7", ""}
            << QStringList{"Animation Group:", "Ammo Clip:", "Damage:"} << true << QList<int>{1, 2};
    }
    void showsEachLayout() {
        QFETCH(int, entry);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, captions);
        QFETCH(bool, shootingControls);
        QFETCH(QList<int>, flags);

        // Come from an entry of the other kind so that every caption has to change.
        TFormDriver::Pick(WeaponBox(*Form), entry == kCudgel ? kSlinger : kCudgel);
        TFormDriver::Pick(WeaponBox(*Form), entry);

        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE((QStringList{
                     Form->General()->Edit1->text(), Form->General()->ComboBox1->currentText(),
                     Form->General()->Edit6->text(), Form->General()->Edit7->text(),
                     Form->General()->Edit8->text(), Form->General()->Edit9->text(),
                     Form->General()->ComboBox3->currentText(), Form->Animation()->Edit22->text()}),
                 texts);
        QCOMPARE((QStringList{Form->General()->Label9->text(), Form->General()->Label10->text(),
                              Form->General()->Label11->text()}),
                 captions);
        QCOMPARE(WeaponPage(*Form)->isTabVisible(WeaponPage(*Form)->indexOf(Form->Animation())),
                 shootingControls);
        // isHidden tells whether the control itself was hidden, while isVisible would also be
        // false when its page is merely not in front.
        for (QWidget* control : {static_cast<QWidget*>(Form->General()->Label12),
                                 static_cast<QWidget*>(Form->General()->Edit9),
                                 static_cast<QWidget*>(Form->General()->Edit11),
                                 static_cast<QWidget*>(Form->General()->ComboBox3)})
            QCOMPARE(control->isHidden(), !shootingControls);
        QCOMPARE(CheckedFlags(*Form), flags);
    }

    void commitsInTheLayoutOfTheFireType_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("line");
        QTest::addColumn<QByteArray>("expected");
        // Untouched flags keep their digits, even those the boxes cannot hold ("A" of group 2,
        // "C" of group 5), and a short flags field keeps its length.
        QTest::newRow("melee") << kCudgel << 1
                               << QByteArray("\xA3 CUDGEL MELEE 99 2.0 301 -1 1 4 3 1A2 7");
        // The typed 99 goes to field 4 and every other field is as it was read. The flags stay
        // A1F0C because no box was touched, although the boxes cannot express the last digit.
        QTest::newRow("projectile")
            << kSlinger << 2
            << QByteArray("$ SLINGER PROJECTILE 99 45.0 302 -1 5 12 1 25 0.1 0.2 0.3 2 150 1.2 "
                          "0.9 10 20 15 30 40 35 800 A1F0C 0.8 1.5 2000 0.25");
        // The second of a run: its own line, the unknown skill code kept.
        QTest::newRow("general, second of a run")
            << kSecondBolter << 5
            << QByteArray("$ BOLTER INSTANT_HIT 99 36.0 304 -1 4 8 30 19 0.4 0.5 0.6 7 50 1.0 "
                          "1.0 11 21 16 31 41 36 500 3");
    }
    void commitsInTheLayoutOfTheFireType() {
        QFETCH(int, entry);
        QFETCH(int, line);
        QFETCH(QByteArray, expected);
        // Taken before the edit, to serve as the base for the comparison of all lines below.
        const std::string before = Form->WeaponLines()->Text();

        TFormDriver::Pick(WeaponBox(*Form), entry);
        SetEdit(Form->General()->Edit2, "99");
        TFormDriver::OpenList(WeaponBox(*Form));

        QCOMPARE(Line(*Form, line), expected);
        // Builds the expected text from the old one by replacing the single edited line, so a
        // change to any other line fails the comparison.
        LineList others;
        others.SetText(before);
        others.Put(line, expected.toStdString());
        QCOMPARE(Form->WeaponLines()->Text(), others.Text()); // no other line changed
        QCOMPARE(WeaponBox(*Form)->currentIndex(), entry);
    }

    void flagBoxesComposeTheirDigits() {
        TFormDriver::Pick(WeaponBox(*Form), kSlinger);
        const auto boxes = Form->Flags()->FlagBoxes();
        // Clearing each box first makes the digits depend on the ten boxes ticked below and not on
        // what the line held.
        for (QCheckBox* box : boxes)
            box->setChecked(false);
        for (int flag : {1, 4, 6, 10, 11, 12, 13, 14, 16, 17})
            boxes[static_cast<std::size_t>(flag - 1)]->setChecked(true);
        TFormDriver::OpenList(WeaponBox(*Form));
        // One digit for each group of boxes: 1 and 4 give 9, 6 gives 2, 10 gives 8, 11 to 14 give
        // F, and 16 with 17 gives 6.
        QCOMPARE(TLineFields(Form->WeaponLines()->Get(2)).Field(26), std::string("928F6"));
    }

    void lookingIsNotEditing() {
        const std::string before = Form->WeaponLines()->Text();
        // Opening the list runs the commit for each entry with nothing typed. The text must stay
        // identical, including the odd flag digits and the unknown skill code.
        for (int entry : {kCudgel, kSlinger, kBolter, kSecondBolter}) {
            TFormDriver::Pick(WeaponBox(*Form), entry);
            TFormDriver::OpenList(WeaponBox(*Form));
        }
        QCOMPARE(Form->WeaponLines()->Text(), before);
    }

    void changedSelectionCommitsTheShownEntryFirst() {
        TFormDriver::Pick(WeaponBox(*Form), kBolter);
        SetEdit(Form->Animation()->Edit13, "1.7");
        TFormDriver::Pick(WeaponBox(*Form),
                          kSlinger); // keyboard or wheel: the list never opened

        QCOMPARE(TLineFields(Form->WeaponLines()->Get(3)).Field(17), std::string("1.7"));
        QCOMPARE(Form->General()->Edit1->text(), QString("SLINGER"));
        QCOMPARE(Form->Animation()->Edit13->text(), QString("1.2"));
        QCOMPARE(WeaponBox(*Form)->currentIndex(), kSlinger);
    }

    void renameKeepsTheSelection_data() {
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("new name") << "SHOOTER"
                                  << QStringList{"CUDGEL", "SHOOTER", "BOLTER", "BOLTER[1]"};
        // Taking the name of the entry above turns the renamed one into the second CUDGEL, so it
        // gains [1] while the BOLTER pair keeps its numbering.
        QTest::newRow("name of the entry above")
            << "CUDGEL" << QStringList{"CUDGEL", "CUDGEL[1]", "BOLTER", "BOLTER[1]"};
    }
    void renameKeepsTheSelection() {
        QFETCH(QString, newName);
        QFETCH(QStringList, items);
        TFormDriver::Pick(WeaponBox(*Form), kSlinger);
        SetEdit(Form->General()->Edit1, newName);
        TFormDriver::OpenList(WeaponBox(*Form));

        QCOMPARE(TFormDriver::Items(WeaponBox(*Form)), items);
        QCOMPARE(WeaponBox(*Form)->currentIndex(), kSlinger);
        // The renamed entry is still the one the pages edit.
        SetEdit(Form->General()->Edit2, "41.0");
        TFormDriver::OpenList(WeaponBox(*Form));
        QCOMPARE(TLineFields(Form->WeaponLines()->Get(2)).Field(2), newName.toStdString());
        QCOMPARE(TLineFields(Form->WeaponLines()->Get(2)).Field(4), std::string("41.0"));
    }

    // Renamed to a name of control characters only, the entry is listed as "", a name that
    // reaches no line: the list keeps its place, and the pages show the nothing it reaches
    // rather than values no commit could write back.
    void aRenameToANameNoLookupReaches() {
        TFormDriver::Pick(WeaponBox(*Form), kSlinger);
        // Pasted: no key types it.
        Form->General()->Edit1->selectAll();
        Form->General()->Edit1->insert(QString(QChar(0x01)));
        TFormDriver::OpenList(WeaponBox(*Form));
        QVERIFY(Driver->Errors.empty());
        // The control character is kept in the line even though the list shows an empty name for
        // it.
        QCOMPARE(TLineFields(Form->WeaponLines()->Get(2)).Field(2), std::string("\x01"));
        QCOMPARE(TFormDriver::Items(WeaponBox(*Form)),
                 QStringList({"CUDGEL", "", "BOLTER", "BOLTER[1]"}));
        QCOMPARE(WeaponBox(*Form)->currentIndex(), kSlinger);
        QCOMPARE(Form->General()->Edit1->text(), QString());
    }

    void fireTypeChangeWritesTheNewLayoutButKeepsCaptions() {
        TFormDriver::Pick(WeaponBox(*Form), kSlinger);
        Form->General()->ComboBox1->setCurrentText("MELEE");
        TFormDriver::OpenList(WeaponBox(*Form));
        // The new layout changes more than the type word: "$" becomes byte A3, the five flag
        // digits A1F0C are cut to the three of a melee line, A1F, and the 25 from Edit8 moves
        // behind them. The fields that melee has no place for are gone.
        QCOMPARE(Line(*Form, 2), QByteArray("\xA3 SLINGER MELEE 40.0 45.0 302 -1 5 12 1 A1F 25"));
        QCOMPARE(Form->General()->Label9->text(), QString("Animation Group:"));
        // Captions follow the showing of an entry, not its commit. Picking the same entry again is
        // enough to bring them up to date.
        TFormDriver::Pick(WeaponBox(*Form), kSlinger);
        QCOMPARE(Form->General()->Label9->text(), QString("Base Combo:"));
    }

    void untouchedBytesSurviveAnEdit() {
        // Single bytes such as 80 or FF are not valid UTF-8, so a name that passed through that
        // encoding would come back altered. Only field 4, now 5, may differ from the file.
        Driver->Load(Driver->CopyFixture("high-bytes.dat"));
        SetEdit(Form->General()->Edit2, "5");
        TFormDriver::OpenList(WeaponBox(*Form));
        QCOMPARE(Line(*Form, 0),
                 QByteArray("$ N\x80\x81\x8D\x8F\x90\x9D\xA3\xFF\x01 INSTANT_HIT 5 2 "
                            "3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 "
                            "22 0"));
    }

    void noSelectionWritesNothing() {
        Driver->Load(Driver->CopyFixture("no-end-marker.dat"));
        // The file's lines are held but none is listed, so there is no entry for the typed values
        // to belong to. Opening either list must then commit nothing and raise no error.
        QCOMPARE(WeaponBox(*Form)->count(), 0);
        const std::string before = Form->WeaponLines()->Text();
        SetEdit(Form->General()->Edit1, "LONELY");
        SetEdit(Form->General()->Edit2, "7");
        TFormDriver::OpenList(WeaponBox(*Form));
        TFormDriver::OpenList(Form->GunAiming()->GunAimBox);
        QCOMPARE(Form->WeaponLines()->Text(), before);
        QVERIFY(Driver->Errors.empty());
    }
};

QTEST_MAIN(WeaponPagesTest)
#include "WeaponPagesTest.moc"
