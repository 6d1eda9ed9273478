/*
 * Drives the editor window over a copy of bindings.dat and checks, box by box, which field each
 * one shows and which it writes. Two tables hold the expected bindings, and the data functions
 * turn them into test rows. A reading test picks an entry and compares the boxes with the words of
 * the fixture line. A writing test changes one box, opens a list to commit the change, then
 * compares whole lines in memory with the fixture line in which one field is replaced, so a write
 * to a wrong field or line shows too. Each row gets a new window and a fresh load.
 */
#include "FormDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

namespace {
// bindings.dat: one line per layout, every field holding a value of its own.
constexpr int kProjectileLine = 1, kMeleeLine = 2, kGeneralLine = 3, kGunAimLine = 4;
constexpr int kProjectile = 0, kMelee = 1, kGeneral = 2; // places in the weapon list

// Which field each box of the weapon pages shows, and which field it writes in each
// layout (0: not written). Written down from the field layouts and the pages' binding
// table, not taken from the program.
struct TWeaponBinding {
    // Fields are counted from 1. Edit8 shows why the layouts need columns of their own: it is
    // field 12 on a melee line and field 11 on the others.
    const char* Control;
    int ShownMelee, ShownOther;
    // A 0 also means that the box is expected to be empty and disabled, whatever the Shown column
    // says.
    int WrittenMelee, WrittenProjectile, WrittenGeneral;
};
// Field 26, and field 11 on a melee line, are missing because they hold the flags, which the check
// boxes write. Edit22 to Edit25 are written in the projectile layout only.
const TWeaponBinding kWeaponBindings[] = {
    {"Edit1", 2, 2, 2, 2, 2},      {"ComboBox1", 3, 3, 3, 3, 3},     {"Edit2", 4, 4, 4, 4, 4},
    {"Edit3", 5, 5, 5, 5, 5},      {"Edit4", 6, 6, 6, 6, 6},         {"Edit5", 7, 7, 7, 7, 7},
    {"ComboBox2", 8, 8, 8, 8, 8},  {"Edit6", 9, 9, 9, 9, 9},         {"Edit7", 10, 10, 10, 10, 10},
    {"Edit8", 12, 11, 12, 11, 11}, {"Edit9", 12, 12, 0, 12, 12},     {"Edit10", 13, 13, 0, 13, 13},
    {"Edit11", 14, 14, 0, 14, 14}, {"ComboBox3", 15, 15, 0, 15, 15}, {"Edit12", 16, 16, 0, 16, 16},
    {"Edit13", 17, 17, 0, 17, 17}, {"Edit14", 18, 18, 0, 18, 18},    {"Edit15", 19, 19, 0, 19, 19},
    {"Edit16", 20, 20, 0, 20, 20}, {"Edit17", 21, 21, 0, 21, 21},    {"Edit18", 22, 22, 0, 22, 22},
    {"Edit19", 23, 23, 0, 23, 23}, {"Edit20", 24, 24, 0, 24, 24},    {"Edit21", 25, 25, 0, 25, 25},
    {"Edit22", 27, 27, 0, 27, 0},  {"Edit23", 28, 28, 0, 28, 0},     {"Edit24", 29, 29, 0, 29, 0},
    {"Edit25", 30, 30, 0, 30, 0},
};

// The gun-aiming edits and their fields.
const struct {
    const char* Control;
    // Counted from 1, like the weapon fields.
    int Field;
} kGunAimBindings[] = {
    {"Edit34", 2}, {"Edit26", 3}, {"Edit27", 4}, {"Edit28", 5},  {"Edit29", 6},
    {"Edit30", 7}, {"Edit31", 8}, {"Edit32", 9}, {"Edit33", 10},
};

// The fixture's lines are single-spaced, so its fields are its words.
QByteArray FixtureLine(int Line) {
    // Line counts from 0. Splitting at the newline leaves one more byte of the line end, which
    // chopped(1) drops. The original fixture is read, not the copy loaded in the window, so edits
    // never reach the expected values.
    return TFormDriver::Bytes(DataPath("bindings.dat")).split('\n')[Line].chopped(1);
}
// A field past the end of the line gives an empty value instead of failing.
QByteArray FixtureField(int Line, int Field) {
    return FixtureLine(Line).split(' ').value(Field - 1);
}
// The field must exist: Field 0 would index -1, so callers with an unwritten box compare with
// FixtureLine instead.
QByteArray WithField(int Line, int Field, const QByteArray& Value) {
    QList<QByteArray> fields = FixtureLine(Line).split(' ');
    fields[Field - 1] = Value;
    return fields.join(' ');
}

// Control must be a line edit or a combo box; anything else would make the last cast null.
QString TextOf(const QWidget* Control) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(Control))
        return edit->text();
    return qobject_cast<const QComboBox*>(Control)->currentText();
}

// Types Text over what the box holds.
void TypeInto(QWidget* Control, const QString& Text) {
    // The text goes in through the combo box's own edit, which exists only if the box is editable.
    if (auto* combo = qobject_cast<QComboBox*>(Control))
        SetEdit(combo->lineEdit(), Text);
    else
        SetEdit(qobject_cast<QLineEdit*>(Control), Text);
}
} // namespace

class BindingsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TFormDriver> Driver;
    // Owned by Driver, so it is valid only between init and cleanup.
    TVoVodariZoForm* Form{};

    // Finds a control by its object name, so the names in the tables must match those exactly. An
    // unknown name gives null.
    QWidget* Control(const QString& Name) const { return Form->findChild<QWidget*>(Name); }
    // Reads the line the window holds in memory; no test here saves the file.
    QByteArray Line(int Index) const {
        return QByteArray::fromStdString(Form->WeaponLines()->Get(Index));
    }
    // The page comes to the front first, because that is when its list is filled; before that
    // there may be no entry 0 to pick.
    void ShowGunAimEntry() {
        WeaponPage(*Form)->setCurrentWidget(Form->GunAiming());
        TFormDriver::Pick(Form->GunAiming()->GunAimBox, 0);
    }

private slots:
    // Qt Test runs this before every data row, so no edit carries over to the next one.
    void init() {
        Driver = std::make_unique<TFormDriver>();
        Form = Driver->Form.get();
        Driver->Load(Driver->CopyFixture("bindings.dat"));
        QVERIFY(Driver->Errors.empty());
        // The place constants rely on this order of the list.
        QCOMPARE(TFormDriver::Items(WeaponBox(*Form)), QStringList({"PROJ", "MEL", "GEN"}));
    }
    void cleanup() { Driver.reset(); }

    void weaponBoxesShowTheirFields_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("line");
        QTest::addColumn<bool>("melee");
        // ComboBox3 shows a name where the line holds a code, so the expected text cannot be taken
        // from the fixture.
        QTest::addColumn<QString>("skillName"); // the name of the line's skill code
        QTest::addColumn<QList<int>>("flags");  // checked boxes
        // Flags 12345: 1 -> box 1; 2 -> box 6; 3 -> boxes 7, 8; 4 -> box 13; 5 -> 15, 17.
        QTest::newRow("projectile") << kProjectile << kProjectileLine << false << "STD"
                                    << QList<int>{1, 6, 7, 8, 13, 15, 17};
        // The melee line has only three flag digits, 123, so no box from 13 on is checked. A digit
        // is a sum of bits: the 5 on the projectile line is 1 + 4, the first and third box of its
        // group.
        QTest::newRow("melee") << kMelee << kMeleeLine << true << "PRO" << QList<int>{1, 6, 7, 8};
        QTest::newRow("general") << kGeneral << kGeneralLine << false << "PRO2"
                                 << QList<int>{1, 6, 7, 8, 13};
    }
    void weaponBoxesShowTheirFields() {
        QFETCH(int, entry);
        QFETCH(int, line);
        QFETCH(bool, melee);
        QFETCH(QString, skillName);
        QFETCH(QList<int>, flags);
        // Picks an entry of another layout first, so that the boxes must really be refilled and
        // their enabled state switched by the second pick.
        TFormDriver::Pick(WeaponBox(*Form), entry == kMelee ? kGeneral : kMelee);
        TFormDriver::Pick(WeaponBox(*Form), entry);

        for (const TWeaponBinding& binding : kWeaponBindings) {
            // A box for a field the layout lacks shows nothing and takes nothing.
            const int written = melee               ? binding.WrittenMelee
                                : entry == kGeneral ? binding.WrittenGeneral
                                                    : binding.WrittenProjectile;
            const int field = melee ? binding.ShownMelee : binding.ShownOther;
            // The order matters: an unwritten box is expected empty even if its Shown column names
            // a field. On the melee line Edit9 shows nothing, although the column says 12.
            const QString expected = written == 0  ? QString()
                                     : field == 15 ? skillName
                                                   : QString(FixtureField(line, field));
            QCOMPARE(TextOf(Control(binding.Control)), expected);
            QCOMPARE(Control(binding.Control)->isEnabled(), written != 0);
        }
        QList<int> checked;
        const auto boxes = Form->Flags()->FlagBoxes();
        // The index counts from 0 and the check boxes from 1, hence the + 1.
        for (std::size_t i = 0; i < boxes.size(); ++i)
            if (boxes[i]->isChecked())
                checked << static_cast<int>(i) + 1;
        QCOMPARE(checked, flags);
    }

    void weaponBoxWritesItsField_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("field");
        QTest::addColumn<QByteArray>("value");
        const struct {
            const char* Name;
            int Entry, Line;
            // A pointer to member, so that one loop can read a different Written column for each
            // layout.
            int TWeaponBinding::*Written;
        } layouts[] = {
            {"projectile", kProjectile, kProjectileLine, &TWeaponBinding::WrittenProjectile},
            {"melee", kMelee, kMeleeLine, &TWeaponBinding::WrittenMelee},
            {"general", kGeneral, kGeneralLine, &TWeaponBinding::WrittenGeneral},
        };
        // Boxes with a 0 in the layout's column get a row too: typing into them must leave the
        // line unchanged.
        for (const auto& layout : layouts)
            for (const TWeaponBinding& binding : kWeaponBindings) {
                const QString control = binding.Control;
                // Another fire type of the same layout; only the general layout has one.
                if (control == "ComboBox1" && layout.Entry != kGeneral)
                    continue;
                // The name takes any text; the other boxes here hold numbers.
                QString text = control == "Edit1" ? "new" : "42";
                QByteArray value = text.toLatin1();
                if (control == "ComboBox1")
                    text = value = "AREA_EFFECT";
                // The box takes the name and the line gets its code, so text and value differ
                // here.
                if (control == "ComboBox3") {
                    text = "POOR";
                    value = "0";
                }
                QTest::addRow("%s, %s", layout.Name, binding.Control)
                    << layout.Entry << layout.Line << control << text << binding.*layout.Written
                    << value;
            }
        // The flags field: the first box of group 1 is checked on every line.
        QTest::newRow("projectile, CheckBox1") << kProjectile << kProjectileLine << "CheckBox1"
                                               << "" << 26 << QByteArray("02345");
        // The flags are field 11 in the melee layout. Unchecking the first box takes 1 from the
        // first digit, so 123 becomes 023.
        QTest::newRow("melee, CheckBox1") << kMelee << kMeleeLine << "CheckBox1"
                                          << "" << 11 << QByteArray("023");
        QTest::newRow("general, CheckBox1") << kGeneral << kGeneralLine << "CheckBox1"
                                            << "" << 26 << QByteArray("0234");
    }
    void weaponBoxWritesItsField() {
        QFETCH(int, entry);
        QFETCH(int, line);
        QFETCH(QString, control);
        QFETCH(QString, text);
        QFETCH(int, field);
        QFETCH(QByteArray, value);
        TFormDriver::Pick(WeaponBox(*Form), entry);

        // A check box is clicked, which unchecks it, and its text column stays unused.
        if (auto* box = qobject_cast<QCheckBox*>(Control(control)))
            box->click();
        else
            TypeInto(Control(control), text);
        // Opening the list commits what was typed, so the lines are compared only after it.
        TFormDriver::OpenList(WeaponBox(*Form));

        QVERIFY(Driver->Errors.empty());
        // Comparing the whole line also catches a change to a neighbouring field or to the
        // spacing.
        QCOMPARE(Line(line), field ? WithField(line, field, value) : FixtureLine(line));
        for (const int other : {kProjectileLine, kMeleeLine, kGeneralLine, kGunAimLine})
            if (other != line)
                QCOMPARE(Line(other), FixtureLine(other));
    }

    void gunAimEditsShowTheirFields() {
        ShowGunAimEntry();
        for (const auto& binding : kGunAimBindings)
            QCOMPARE(TextOf(Control(binding.Control)),
                     QString(FixtureField(kGunAimLine, binding.Field)));
    }

    void gunAimEditWritesItsField_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("field");
        for (const auto& binding : kGunAimBindings)
            QTest::newRow(binding.Control) << binding.Control << binding.Field;
    }
    void gunAimEditWritesItsField() {
        QFETCH(QString, control);
        QFETCH(int, field);
        // The page must be shown and its entry picked before typing, or the edit would have no
        // line to write to.
        ShowGunAimEntry();
        // The name takes any text; the other edits hold numbers.
        const QByteArray value = control == "Edit34" ? "new" : "42";
        TypeInto(Control(control), value);
        // This page has its own list, and opening that one commits the edit.
        TFormDriver::OpenList(Form->GunAiming()->GunAimBox);

        QVERIFY(Driver->Errors.empty());
        QCOMPARE(Line(kGunAimLine), WithField(kGunAimLine, field, value));
        // The three weapon lines must not change when a gun-aiming edit is written.
        for (const int other : {kProjectileLine, kMeleeLine, kGeneralLine})
            QCOMPARE(Line(other), FixtureLine(other));
    }
};

// The test class is defined in a .cpp, so the moc output for its Q_OBJECT has to be included
// below.
QTEST_MAIN(BindingsTest)
#include "BindingsTest.moc"
