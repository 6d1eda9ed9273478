/*
 * Runs StartEditor on a fresh form for each row of command-line words and checks what the user
 * would see. A path that names a file is loaded as if opened by hand, and a path that cannot be
 * opened leaves one error and an empty editor. In either case the window is shown and no open
 * dialog comes up. The words reach the form through a scratch folder that holds a copy of
 * weapons.dat.
 */
#include "StartUp.h"
#include "FormDriver.h"
#include "SystemTexts.h"

class StartUpTest : public QObject {
    Q_OBJECT

private slots:
    void pathOnTheCommandLineIsLoaded_data() {
        QTest::addColumn<QStringList>("arguments"); // after the program's name
        QTest::addColumn<QString>("loaded");        // below the scratch folder, "" for none
        QTest::addColumn<QString>("error");
        QTest::newRow("no path") << QStringList() << ""
                                 << "";
        QTest::newRow("full path") << QStringList{"<scratch>/weapons.dat"} << "weapons.dat"
                                   << "";
        QTest::newRow("relative path") << QStringList{"weapons.dat"} << "weapons.dat"
                                       << "";
        QTest::newRow("after --") << QStringList{"--", "weapons.dat"} << "weapons.dat"
                                  << "";
        // The error shows that a word after "--" is taken as a path even when it begins with a
        // dash.
        QTest::newRow("dash name after --") << QStringList{"--", "-v"} << ""
                                            << "Cannot open file \"<scratch>/-v\". <no such file>";
        QTest::newRow("missing file")
            << QStringList{"<scratch>/missing.dat"} << ""
            << "Cannot open file \"<scratch>/missing.dat\". <no such file>";
    }
    void pathOnTheCommandLineIsLoaded() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, loaded);
        QFETCH(QString, error);
        TFormDriver driver(false);
        driver.CopyFixture("weapons.dat");
        const QString scratch = driver.Scratch.absolutePath();
        const QString previous = QDir::currentPath();
        // The relative row resolves against the working directory, which belongs to the whole
        // process. It is put back before the first check, since a failing check returns at once
        // and would leave it changed for later rows.
        QDir::setCurrent(scratch);
        for (QString& argument : arguments)
            argument.replace("<scratch>", scratch);

        StartEditor(*driver.Form, QStringList{"VoVodariZo"} + arguments);
        QDir::setCurrent(previous);

        QVERIFY(driver.Form->isVisible());
        if (error.isEmpty()) {
            QVERIFY(driver.Errors.empty());
        } else {
            QCOMPARE(driver.Errors.size(), std::size_t{1});
            // The message names the path as the system writes it.
            // The system's reason, ended with one full stop whether or not its wording has one.
            QString reason = QString::fromStdString(kvtest::NoSuchFileText());
            error.replace("<no such file>", reason.endsWith('.') ? reason : reason + '.');
            QCOMPARE(driver.Errors[0].Message,
                     QDir::toNativeSeparators(error.replace("<scratch>", scratch)));
        }
        // filePath("") would give the folder itself, so a row that loads nothing needs its own
        // empty path.
        const QString path = loaded.isEmpty() ? QString() : driver.Scratch.filePath(loaded);
        QCOMPARE(driver.Form->CurrentFileName(), path);
        QCOMPARE(driver.Status(), path.isEmpty() ? QString() : "Loading " + path + " .. done");
        QCOMPARE(WeaponBox(*driver.Form)->isEnabled(), !path.isEmpty());
        QCOMPARE(driver.Form->General()->Edit1->text(), path.isEmpty() ? "" : "CUDGEL");
        QCOMPARE(driver.Dialogs->OpenAsked, 0);
    }
};

QTEST_MAIN(StartUpTest)
#include "StartUpTest.moc"
