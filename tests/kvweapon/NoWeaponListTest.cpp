// A file that holds no weapon list (no end marker: a program, an empty file) opens with a
// warning, and the window goes on working.
#include "FormChild.h"
#include "FormDriver.h"

#include <QTabWidget>

class TNoWeaponListTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TFormDriver> Driver;

private slots:
    void init() { Driver = std::make_unique<TFormDriver>(); }
    void cleanup() { Driver.reset(); }

    void aFileWithoutAListIsWarnedAbout_data() {
        QTest::addColumn<QString>("fixture"); // "" for an empty file
        QTest::addColumn<bool>("warned");
        QTest::newRow("a program") << "no-list.bin" << true;
        QTest::newRow("an empty file") << "" << true;
        QTest::newRow("entries without the end marker") << "no-end-marker.dat" << true;
        QTest::newRow("a weapon file") << "weapons.dat" << false;
    }
    void aFileWithoutAListIsWarnedAbout() {
        QFETCH(QString, fixture);
        QFETCH(bool, warned);
        QString path = Driver->Scratch.filePath(QStringLiteral("empty.dat"));
        if (fixture.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else {
            path = Driver->CopyFixture(fixture);
        }
        Driver->Load(path);
        QVERIFY(Driver->Errors.empty());
        QCOMPARE(Driver->Questions->Warnings.size(), warned ? 1 : 0);
        if (warned)
            QVERIFY2(Driver->Questions->Warnings.front().contains(QStringLiteral("no weapon list")),
                     qPrintable(Driver->Questions->Warnings.front()));
        // Loaded all the same: the status says so, the lists are open.
        QCOMPARE(Driver->Status(), QStringLiteral("Loading ") + path + " .. done");
        QVERIFY(WeaponBox(*Driver->Form)->isEnabled());
        QCOMPARE(WeaponBox(*Driver->Form)->count() > 0, !warned);

        // The window goes on: a weapon file loads after it, with no warning of its own.
        Driver->Load(Driver->CopyFixture(QStringLiteral("weapons.dat"), QStringLiteral("w.dat")));
        QCOMPARE(Driver->Questions->Warnings.size(), warned ? 1 : 0);
        QVERIFY(WeaponBox(*Driver->Form)->count() > 0);
    }
};

QTEST_MAIN(TNoWeaponListTest)
#include "NoWeaponListTest.moc"
