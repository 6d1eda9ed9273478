// The window on a screen of 1280 by 900 pixels, at the scale the test runs at: wholly on the
// screen, at its own place where the screen has room for it there.
#include "FormDriver.h"

#include <QScreen>

class ScreenFitTest : public QObject {
    Q_OBJECT

private slots:
    void theWindowIsWhollyOnTheScreen() {
        TFormDriver driver;
        QVERIFY(QTest::qWaitForWindowExposed(driver.Form.get()));
        const QScreen* screen = driver.Form->screen();
        QCOMPARE(screen->geometry().size() * screen->devicePixelRatio(), QSize(1280, 900));
        const QRect room = screen->availableGeometry();
        const QRect frame = driver.Form->frameGeometry();
        QVERIFY2(room.contains(frame),
                 qPrintable(QStringLiteral("frame %1,%2 %3x%4 on a screen of %5x%6")
                                .arg(frame.x())
                                .arg(frame.y())
                                .arg(frame.width())
                                .arg(frame.height())
                                .arg(room.width())
                                .arg(room.height())));
        const QRect own(QPoint(206, 153), frame.size());
        if (room.contains(own))
            QCOMPARE(frame.topLeft(), own.topLeft());
        // The window is the same size wherever it stands.
        QCOMPARE(driver.Form->size(), QSize(415, 301));
    }
};

// The screen is the one the test is about, whatever the machine's.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen:configfile=" KV_TEST_DATA_DIR
                                                 "/kvweapon/screen-1280x900.json"));
    QApplication application(argc, argv);
    ScreenFitTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ScreenFitTest.moc"
