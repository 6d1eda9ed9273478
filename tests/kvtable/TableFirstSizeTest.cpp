// The table window's first size on the screen it opens on, whatever the screen's size and
// DPI: CTest runs this on several screens of Qt's offscreen platform (see CMakeLists.txt),
// tools/wine-window-test.sh on Windows' own at 144 DPI.
#include "TableTestSupport.h"
#include "TableWindow.h"

#include <QScreen>
#include <QtTest>

namespace {
// The size the window asks for where the screen has room for it.
constexpr QSize kWanted(900, 600);

QString Shown(const QRect& Rect) {
    return QStringLiteral("%1x%2 at %3,%4")
        .arg(Rect.width())
        .arg(Rect.height())
        .arg(Rect.x())
        .arg(Rect.y());
}
} // namespace

class TableFirstSizeTest : public QObject {
    Q_OBJECT

private slots:
    // The whole window, frame included, is on the screen's free area; where that has room,
    // the window has the size it asks for, and where it has not, the window uses all of it.
    // Wherever the system would place it, it is moved in where it would stick out.
    void theWindowFitsItsScreen_data() {
        QTest::addColumn<bool>("nearTheEdge");
        QTest::newRow("placed at the top left") << false;
        QTest::newRow("placed near the bottom right") << true;
    }
    void theWindowFitsItsScreen() {
        QFETCH(bool, nearTheEdge);
        TTableWindow window(std::make_unique<TFakeQuestions>());
        if (nearTheEdge)
            window.move(window.screen()->availableGeometry().bottomRight() - QPoint(100, 100));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.OpenFile(TestFile(QStringLiteral("table.dat"))));
        const QRect available = window.screen()->availableGeometry();
        const QRect frame = window.frameGeometry();
        const QString seen = "window " + Shown(frame) + ", screen's free area " + Shown(available) +
                             ", " + QString::number(window.devicePixelRatioF()) +
                             " device pixels a pixel";
        qInfo("%s", qPrintable(seen));
        QVERIFY2(available.contains(frame), qPrintable(seen));
        const QSize frameSize = frame.size() - window.size();
        if (available.width() >= kWanted.width() + frameSize.width())
            QVERIFY2(window.width() == kWanted.width(), qPrintable(seen));
        else
            QVERIFY2(frame.width() == available.width(), qPrintable(seen));
        if (available.height() >= kWanted.height() + frameSize.height())
            QVERIFY2(window.height() == kWanted.height(), qPrintable(seen));
        else
            QVERIFY2(frame.height() == available.height(), qPrintable(seen));
    }
};

QTEST_MAIN(TableFirstSizeTest)
#include "TableFirstSizeTest.moc"
