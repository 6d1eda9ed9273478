#include "FormDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

#include <utility>

namespace {
// kept-bytes.dat: lines the editor did not write, each with something its own composing
// would change (blank runs aside): a skill stored as a name, flags in lower case or with
// more digits than the layout's groups, a fire type in mixed case, fields past the layout.
constexpr int kRifle = 0, kClub = 1, kTorch = 2; // weapon list
constexpr int kRifleLine = 1, kClubLine = 2, kTorchLine = 3, kSightLine = 4;

// Control name -> typed text; a check box is clicked instead.
using TEdits = QList<std::pair<QString, QString>>;

QByteArray FixtureWith(int Line, const QByteArray& Text) {
    QList<QByteArray> lines = TFormDriver::Bytes(DataPath("kept-bytes.dat")).split('\n');
    lines[Line] = Text + '\r';
    return lines.join('\n');
}
} // namespace

// A commit writes what the user changed and keeps every other byte of the line.
class EditKeepsBytesTest : public QObject {
    Q_OBJECT

private slots:
    void commitKeepsWhatWasNotEdited_data() {
        QTest::addColumn<int>("weapon"); // -1: the gun-aiming entry
        QTest::addColumn<TEdits>("edits");
        QTest::addColumn<int>("line");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("skill name and lower-case flags kept")
            << kRifle << TEdits{{"Edit2", "44"}} << kRifleLine
            << QByteArray("$ RIFLE PROJECTILE 44 5 6 7 8 9 10 11 12 13 14 PRO 16 17 18 19 20 21 "
                          "22 23 24 25 1a0f3 27 28 29 30 x31 x32");
        QTest::newRow("skill retyped as shown")
            << kRifle << TEdits{{"ComboBox3", "PRO"}, {"Edit3", "55"}} << kRifleLine
            << QByteArray("$ RIFLE PROJECTILE 4 55 6 7 8 9 10 11 12 13 14 PRO 16 17 18 19 20 21 "
                          "22 23 24 25 1a0f3 27 28 29 30 x31 x32");
        QTest::newRow("skill changed")
            << kRifle << TEdits{{"ComboBox3", "STD"}} << kRifleLine
            << QByteArray("$ RIFLE PROJECTILE 4 5 6 7 8 9 10 11 12 13 14 1 16 17 18 19 20 21 "
                          "22 23 24 25 1a0f3 27 28 29 30 x31 x32");
        QTest::newRow("one flag: only its digit")
            << kRifle << TEdits{{"CheckBox1", {}}} << kRifleLine
            << QByteArray("$ RIFLE PROJECTILE 4 5 6 7 8 9 10 11 12 13 14 PRO 16 17 18 19 20 21 "
                          "22 23 24 25 0a0f3 27 28 29 30 x31 x32");
        QTest::newRow("melee: extra flag digit and field kept")
            << kClub << TEdits{{"Edit2", "44"}} << kClubLine
            << QByteArray("\xA3 CLUB MELEE 44 5 6 7 8 9 10 3c1f 12 x13");
        QTest::newRow("melee: one flag")
            << kClub << TEdits{{"CheckBox7", {}}} << kClubLine
            << QByteArray("\xA3 CLUB MELEE 4 5 6 7 8 9 10 3c0f 12 x13");
        QTest::newRow("mixed-case fire type and short flags kept")
            << kTorch << TEdits{{"Edit2", "44"}} << kTorchLine
            << QByteArray("$ TORCH Melee 44 5 6 7 8 9 10 11 12 13 14 pro 16 17 18 19 20 21 22 "
                          "23 24 25 1 x27");
        // Another layout: the line is composed anew, Edit8 (field 11 here) as the stealth
        // animation, the flags in three digits.
        QTest::newRow("fire type to another layout")
            << kTorch << TEdits{{"ComboBox1", "MELEE"}} << kTorchLine
            << QByteArray("\xA3 TORCH MELEE 4 5 6 7 8 9 10 100 11");
        QTest::newRow("gun aiming: extra field kept")
            << -1 << TEdits{{"Edit26", "0.5"}} << kSightLine
            << QByteArray("% SIGHT 0.5 a4 a5 a6 a7 a8 a9 a10 x11");
    }
    void commitKeepsWhatWasNotEdited() {
        QFETCH(int, weapon);
        QFETCH(TEdits, edits);
        QFETCH(int, line);
        QFETCH(QByteArray, expected);
        TFormDriver driver;
        TVoVodariZoForm& form = *driver.Form;
        const QString path = driver.CopyFixture("kept-bytes.dat");
        driver.Load(path);
        QVERIFY(driver.Errors.empty());

        if (weapon >= 0) {
            TFormDriver::Pick(WeaponBox(form), weapon);
        } else {
            WeaponPage(form)->setCurrentWidget(form.GunAiming());
            TFormDriver::Pick(form.GunAiming()->GunAimBox, 0);
        }
        for (const auto& [name, text] : edits) {
            QWidget* control = form.findChild<QWidget*>(name);
            QVERIFY(control);
            if (auto* box = qobject_cast<QCheckBox*>(control))
                box->click();
            else if (auto* combo = qobject_cast<QComboBox*>(control))
                SetEdit(combo->lineEdit(), text);
            else
                SetEdit(qobject_cast<QLineEdit*>(control), text);
        }
        TFormDriver::OpenList(weapon >= 0 ? WeaponBox(form) : form.GunAiming()->GunAimBox);
        QCOMPARE(QByteArray::fromStdString(form.WeaponLines()->Get(line)), expected);

        driver.Save();
        QVERIFY(driver.Errors.empty());
        QCOMPARE(TFormDriver::Bytes(path), FixtureWith(line, expected));
    }

    // After a commit the pages show what the line holds: a second edit keeps the first.
    void secondCommitBuildsOnTheFirst() {
        TFormDriver driver;
        TVoVodariZoForm& form = *driver.Form;
        driver.Load(driver.CopyFixture("kept-bytes.dat"));
        TFormDriver::Pick(WeaponBox(form), kRifle);
        SetEdit(form.General()->ComboBox3->lineEdit(), "STD");
        TFormDriver::OpenList(WeaponBox(form));
        SetEdit(form.General()->Edit2, "44");
        form.Flags()->CheckBox1->click();
        TFormDriver::OpenList(WeaponBox(form));
        // The pages show the committed line now: typing the name the line first held is an
        // edit, written as its code.
        SetEdit(form.General()->ComboBox3->lineEdit(), "PRO");
        TFormDriver::OpenList(WeaponBox(form));
        QCOMPARE(QByteArray::fromStdString(form.WeaponLines()->Get(kRifleLine)),
                 QByteArray("$ RIFLE PROJECTILE 44 5 6 7 8 9 10 11 12 13 14 2 16 17 18 19 20 21 "
                            "22 23 24 25 0a0f3 27 28 29 30 x31 x32"));
    }
};

QTEST_MAIN(EditKeepsBytesTest)
#include "EditKeepsBytesTest.moc"
