/*
 * Checks how the window reports an exception thrown inside a handler: one error with the editor's
 * title and a message that may gain a full stop, after which the window stays usable. The driver
 * collects the reports in Errors, which the tests read.
 */
#include "FormDriver.h"

#include <stdexcept>

class ErrorReportTest : public QObject {
    Q_OBJECT

private slots:
    void reportsWithTitleAndFullStop_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Cannot open file \"/x/a.dat\". No such file or directory"
                                << "Cannot open file \"/x/a.dat\". No such file or directory.";
        QTest::newRow("closing parenthesis") << "List index out of bounds (9)"
                                             << "List index out of bounds (9)";
        QTest::newRow("full stop") << "Done."
                                   << "Done.";
        QTest::newRow("quote sorts before") << "name \"x\""
                                            << "name \"x\"";
        // An accented letter gains a full stop as a plain one does, while a quote, a closing
        // parenthesis or an existing full stop gains none.
        QTest::newRow("accent sorts after") << "caf\u00e9"
                                            << "caf\u00e9.";
        QTest::newRow("empty") << ""
                               << "";
    }
    void reportsWithTitleAndFullStop() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        TFormDriver driver;
        // The message leaves here as UTF-8, so the accented row also checks that it is decoded as
        // UTF-8 again.
        driver.Form->RunHandler([&] { throw std::runtime_error(message.toStdString()); });
        QCOMPARE(driver.Errors.size(), std::size_t(1));
        QCOMPARE(driver.Errors[0].Title, QString("Kv Weapon Editor"));
        QCOMPARE(driver.Errors[0].Message, shown);
    }

    void anErrorEndsOnlyItsHandler() {
        TFormDriver driver;
        driver.Load(driver.Scratch.filePath("missing.dat"));
        QCOMPARE(driver.Errors.size(), std::size_t(1));
        QVERIFY(driver.Form->isVisible());
        // The window goes on working.
        driver.Load(driver.CopyFixture("weapons.dat"));
        // Still the one error from the missing file: the second load added none.
        QCOMPARE(driver.Errors.size(), std::size_t(1));
        QCOMPARE(WeaponBox(*driver.Form)->count(), 4);
    }
};

QTEST_MAIN(ErrorReportTest)
#include "ErrorReportTest.moc"
