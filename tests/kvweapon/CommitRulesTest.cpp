// What a commit of the pages may write: boxes for fields the layout lacks take nothing,
// values that could not be read back as typed are refused with the user's work kept, and
// a commit that changes no byte makes no step back.
#include "FormDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QUndoStack>

namespace {
// weapons.dat
constexpr int kCudgel = 0, kSlinger = 1, kBolter = 2; // places in the weapon list
constexpr int kSlingerLine = 2, kBolterLine = 3;
const QByteArray kBolterText = "$   BOLTER INSTANT_HIT 30.0 35.0 303 -1 4 8 30 18 0.4 0.5 0.6 1 50 "
                               "1.0 1.0 11 21 16 31 41 36 500 3E21";
} // namespace

class CommitRulesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TFormDriver> Driver;
    TVoVodariZoForm* Form{};
    QString Path;
    QByteArray Original;

    QByteArray Line(int Index) const {
        return QByteArray::fromStdString(Form->WeaponLines()->Get(Index));
    }
    // The fixture as a save writes it back unchanged: with CR LF line breaks, the last
    // line given one too.
    QByteArray Saved() const { return QByteArray(Original).replace("\n", "\r\n") + "\r\n"; }
    // The user's work is kept: the file and the line as they were, the page and the
    // caption's mark as the user left them, the error told.
    void VerifyRefused(const QString& Field) {
        QCOMPARE(Driver->Errors.size(), std::size_t{1});
        QVERIFY2(Driver->Errors.front().Message.contains(Field),
                 qPrintable(Driver->Errors.front().Message));
        QCOMPARE(TFormDriver::Bytes(Path), Original);
        QVERIFY(Form->isWindowModified());
        QCOMPARE(Form->UndoStack()->count(), 0);
    }

private slots:
    void init() {
        Driver = std::make_unique<TFormDriver>();
        Form = Driver->Form.get();
        Path = Driver->CopyFixture("weapons.dat");
        Original = TFormDriver::Bytes(Path);
        Driver->Load(Path);
        QVERIFY(Driver->Errors.empty());
    }
    void cleanup() { Driver.reset(); }

    void boxesTheLayoutLacksTakeNothing() {
        TFormDriver::Pick(WeaponBox(*Form), kBolter);
        // INSTANT_HIT: the general layout has no speed and no fifth flag group.
        QVERIFY(!Form->Animation()->Edit22->isEnabled());
        QCOMPARE(Form->Animation()->Edit22->text(), QString());
        QVERIFY(!Form->Flags()->CheckBox15->isEnabled());
        QVERIFY(!Form->Flags()->CheckBox15->isChecked());
        SetEdit(Form->Animation()->Edit22, "9.9");
        QTest::mouseClick(Form->Flags()->CheckBox15, Qt::LeftButton);
        Driver->Save();
        QVERIFY(Driver->Errors.empty());
        QCOMPARE(TFormDriver::Bytes(Path), Saved());
        QCOMPARE(Form->UndoStack()->count(), 0);
        QVERIFY(!Form->isWindowModified());
    }
    void aMeleeFourthGroupTakesNothing() {
        TFormDriver::Pick(WeaponBox(*Form), kCudgel);
        for (QCheckBox* box :
             {Form->Flags()->CheckBox11, Form->Flags()->CheckBox14, Form->Flags()->CheckBox15})
            QVERIFY(!box->isEnabled());
        QVERIFY(Form->Flags()->CheckBox7->isEnabled());
    }
    void aFireTypeThatCarriesTheFieldEnablesIt() {
        TFormDriver::Pick(WeaponBox(*Form), kBolter);
        SetEdit(Form->General()->ComboBox1->lineEdit(), "PROJECTILE");
        QVERIFY(Form->Animation()->Edit22->isEnabled());
        QVERIFY(Form->Flags()->CheckBox15->isEnabled());
        SetEdit(Form->Animation()->Edit22, "9.9");
        SetEdit(Form->Animation()->Edit23, "1");
        SetEdit(Form->Animation()->Edit24, "2");
        SetEdit(Form->Animation()->Edit25, "3");
        QTest::mouseClick(Form->Flags()->CheckBox15, Qt::LeftButton);
        // Back and forth: what was typed comes back with the box.
        SetEdit(Form->General()->ComboBox1->lineEdit(), "USE");
        QVERIFY(!Form->Animation()->Edit22->isEnabled());
        QCOMPARE(Form->Animation()->Edit22->text(), QString());
        SetEdit(Form->General()->ComboBox1->lineEdit(), "PROJECTILE");
        QCOMPARE(Form->Animation()->Edit22->text(), QString("9.9"));
        QVERIFY(Form->Flags()->CheckBox15->isChecked());
        Driver->Save();
        QVERIFY(Driver->Errors.empty());
        // Composed in the projectile layout from the boxes: group 2's E keeps the one box
        // it can, group 5 holds Slows Down.
        QCOMPARE(Line(kBolterLine), QByteArray("$ BOLTER PROJECTILE 30.0 35.0 303 -1 4 8 30 18 0.4 "
                                               "0.5 0.6 1 50 1.0 1.0 11 21 16 31 41 36 500 32211 "
                                               "9.9 1 2 3"));
        QVERIFY(!Form->isWindowModified());
    }
    void aNewLayoutNeedsItsValues() {
        TFormDriver::Pick(WeaponBox(*Form), kBolter);
        SetEdit(Form->General()->ComboBox1->lineEdit(), "PROJECTILE");
        SetEdit(Form->Animation()->Edit22, "9.9");
        Driver->Save();
        VerifyRefused("radius");
        QCOMPARE(Line(kBolterLine), kBolterText);
        QCOMPARE(Form->Animation()->Edit22->text(), QString("9.9"));
    }

    void refusesWhatCannotBeWrittenAsTyped_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("a blank") << "Edit1"
                                 << "SLING ER"
                                 << "name";
        QTest::newRow("a hash") << "Edit1"
                                << "SLING#ER"
                                << "name";
        QTest::newRow("a percent sign") << "Edit6"
                                        << "12%"
                                        << "animation_group";
        QTest::newRow("a letter outside Windows-1252") << "Edit1" << u8"SLING\u0150ER" << "name";
        QTest::newRow("an empty value with fields after it") << "Edit2"
                                                             << ""
                                                             << "target_range";
    }
    void refusesWhatCannotBeWrittenAsTyped() {
        QFETCH(QString, control);
        QFETCH(QString, text);
        QFETCH(QString, field);
        TFormDriver::Pick(WeaponBox(*Form), kSlinger);
        const QByteArray before = Line(kSlingerLine);
        auto* edit = Form->findChild<QLineEdit*>(control);
        if (text.isEmpty())
            edit->clear();
        else
            edit->setText(text);
        Driver->Save();
        VerifyRefused(field);
        QCOMPARE(Line(kSlingerLine), before);
        QCOMPARE(edit->text(), text);

        // Picking another entry is refused the same way; the page stays with its entry.
        Driver->Errors.clear();
        TFormDriver::Pick(WeaponBox(*Form), kCudgel);
        VerifyRefused(field);
        QCOMPARE(WeaponBox(*Form)->currentIndex(), kSlinger);
        QCOMPARE(edit->text(), text);
    }

    // A box whose field holds numbers takes only a number, refused in kvw set's words when
    // the page is committed; the free-text boxes take any text the line can hold.
    void numberBoxesRefuseTextThatIsNoNumber_data() {
        QTest::addColumn<bool>("gunAiming");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal"); // "" when saved
        QTest::newRow("letters in Target Range") << false << "Edit2"
                                                 << "abc"
                                                 << "target_range=abc: target_range is a number";
        QTest::newRow("a letter after Model ID") << false << "Edit4"
                                                 << "12x"
                                                 << "model_id=12x: model_id is a number";
        QTest::newRow("Accuracy with two points") << false << "Edit13"
                                                  << "1.2.3"
                                                  << "accuracy=1.2.3: accuracy is a number";
        QTest::newRow("a word in Aim X") << true << "Edit26"
                                         << "left"
                                         << "aim_x=left: aim_x is a number";
        QTest::newRow("a signed decimal") << false << "Edit2"
                                          << "-12.5"
                                          << "";
        QTest::newRow("a name with a digit") << false << "Edit1"
                                             << "SLING3R"
                                             << "";
        QTest::newRow("an animation group") << false << "Edit6"
                                            << "G2"
                                            << "";
        QTest::newRow("a gun-aiming name") << true << "Edit34"
                                           << "AIM2"
                                           << "";
    }
    void numberBoxesRefuseTextThatIsNoNumber() {
        QFETCH(bool, gunAiming);
        QFETCH(QString, control);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QVERIFY(Driver->Activate());
        if (gunAiming)
            WeaponPage(*Form)->setCurrentWidget(Form->GunAiming());
        else
            TFormDriver::Pick(WeaponBox(*Form), kSlinger);
        if (control == "Edit13")
            WeaponPage(*Form)->setCurrentWidget(Form->Animation());
        auto* edit = Form->findChild<QLineEdit*>(control);
        QVERIFY(edit);
        edit->setFocus();
        SetEdit(edit, typed);
        Driver->Press(Qt::Key_S, Qt::ControlModifier);
        if (refusal.isEmpty()) {
            QVERIFY(Driver->Errors.empty());
            QVERIFY(TFormDriver::Bytes(Path).contains(" " + typed.toLatin1() + " "));
            return;
        }
        VerifyRefused(refusal);
        QCOMPARE(edit->text(), typed);
        // The page's own commit, opening the list, refuses it the same way.
        Driver->Errors.clear();
        TFormDriver::OpenList(gunAiming ? Form->GunAiming()->GunAimBox : WeaponBox(*Form));
        VerifyRefused(refusal);
        QCOMPARE(edit->text(), typed);
        // Corrected, it is saved.
        SetEdit(edit, "7");
        Driver->Errors.clear();
        Driver->Press(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(Driver->Errors.empty());
        QVERIFY(!Form->isWindowModified());
    }

    void aCommitThatChangesNothingMakesNoStep() {
        TFormDriver::Pick(WeaponBox(*Form), kSlinger);
        // The skill shows as its name; its code typed instead writes the same bytes.
        QCOMPARE(Form->General()->ComboBox3->currentText(), QString("PRO"));
        SetEdit(Form->General()->ComboBox3->lineEdit(), "2");
        QVERIFY(Form->isWindowModified());
        TFormDriver::OpenList(WeaponBox(*Form));
        QVERIFY(Driver->Errors.empty());
        QCOMPARE(Form->UndoStack()->count(), 0);
        QVERIFY(!Form->isWindowModified());
        Driver->Save();
        QCOMPARE(TFormDriver::Bytes(Path), Saved());
    }
};

QTEST_MAIN(CommitRulesTest)
#include "CommitRulesTest.moc"
