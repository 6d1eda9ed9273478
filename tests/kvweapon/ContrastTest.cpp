// The window's red text, which the window asks for, and the desktop's own colours in its
// place when the desktop asks for high contrast, so that text stands out at least 4.5 to 1.
#include "FormDriver.h"

#include "DesktopContrast.h"

#include <QCheckBox>

#include <cmath>

namespace {
// WCAG's relative luminance of an sRGB colour, and the contrast ratio of two.
double Luminance(const QColor& Colour) {
    const auto linear = [](double Channel) {
        return Channel <= 0.04045 ? Channel / 12.92 : std::pow((Channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(Colour.redF()) + 0.7152 * linear(Colour.greenF()) +
           0.0722 * linear(Colour.blueF());
}
double Contrast(const QColor& A, const QColor& B) {
    const double a = Luminance(A), b = Luminance(B);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// A desktop's high-contrast colours: white and yellow on black.
QPalette HighContrastPalette() {
    QPalette palette(Qt::white, Qt::black);
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, Qt::black);
        palette.setColor(group, QPalette::WindowText, Qt::white);
        palette.setColor(group, QPalette::Base, Qt::black);
        palette.setColor(group, QPalette::Text, Qt::yellow);
        palette.setColor(group, QPalette::Button, Qt::black);
        palette.setColor(group, QPalette::ButtonText, Qt::white);
    }
    return palette;
}

struct TPair {
    QPalette::ColorRole Text, Ground;
};
const TPair kPairs[] = {{QPalette::WindowText, QPalette::Window},
                        {QPalette::Text, QPalette::Base},
                        {QPalette::ButtonText, QPalette::Button}};
} // namespace

class ContrastTest : public QObject {
    Q_OBJECT

    TContrastProbe Previous;
    QPalette Desktop;
    bool HighContrast = false;

    // Every caption and value of the window, where the user reads it, against its ground.
    static void VerifyContrast(TVoVodariZoForm& Form, double Least) {
        QList<QWidget*> read{Form.General()->Edit2,     Form.General()->Label4,
                             Form.General()->ComboBox1, Form.Flags()->CheckBox1,
                             SaveButton(Form),          Label1(Form)};
        for (QWidget* widget : read)
            for (const TPair& pair : kPairs) {
                const QPalette shown = widget->palette();
                const double ratio = Contrast(shown.color(QPalette::Active, pair.Text),
                                              shown.color(QPalette::Active, pair.Ground));
                QVERIFY2(ratio >= Least, qPrintable(QStringLiteral("%1: %2 to 1")
                                                        .arg(widget->objectName())
                                                        .arg(ratio, 0, 'f', 2)));
            }
    }

private slots:
    void init() {
        Desktop = QApplication::palette();
        HighContrast = false;
        Previous = ReplaceContrastProbe([this] { return HighContrast; });
    }
    void cleanup() {
        ReplaceContrastProbe(std::move(Previous));
        QApplication::setPalette(Desktop);
    }

    // Without high contrast asked for, the window's own red, on the button face.
    void theWindowsRedByDefault() {
        TFormDriver driver;
        TVoVodariZoForm& form = *driver.Form;
        for (QWidget* widget :
             {static_cast<QWidget*>(form.General()->Edit2), static_cast<QWidget*>(Label1(form))})
            for (const TPair& pair : kPairs)
                QCOMPARE(widget->palette().color(QPalette::Active, pair.Text), QColor(Qt::red));
        QCOMPARE(form.palette().color(QPalette::Window), Desktop.color(QPalette::Button));
    }

    // With it, the desktop's colours, from the start or from the moment it is asked for.
    void highContrastFollowsTheDesktop_data() {
        QTest::addColumn<bool>("fromTheStart");
        QTest::newRow("from the start") << true;
        QTest::newRow("asked for while the window is open") << false;
    }
    void highContrastFollowsTheDesktop() {
        QFETCH(bool, fromTheStart);
        HighContrast = fromTheStart;
        if (fromTheStart)
            QApplication::setPalette(HighContrastPalette());
        TFormDriver driver;
        TVoVodariZoForm& form = *driver.Form;
        if (!fromTheStart) {
            // As the desktop tells a program: its colours change, its theme too.
            HighContrast = true;
            QApplication::setPalette(HighContrastPalette());
            QEvent changed(QEvent::ThemeChange);
            QApplication::sendEvent(&form, &changed);
        }
        for (const TPair& pair : kPairs)
            QCOMPARE(form.General()->Edit2->palette().color(QPalette::Active, pair.Text),
                     HighContrastPalette().color(QPalette::Active, pair.Text));
        VerifyContrast(form, 4.5);
        // Asked no more, the window's red is back.
        HighContrast = false;
        QApplication::setPalette(Desktop);
        QEvent changed(QEvent::ThemeChange);
        QApplication::sendEvent(&form, &changed);
        QCOMPARE(form.General()->Edit2->palette().color(QPalette::Active, QPalette::Text),
                 QColor(Qt::red));
    }

    // Where Qt 6.4 programs can read the desktop's wish on Linux: a high-contrast GTK theme.
    void aHighContrastThemeIsSeen_data() {
        QTest::addColumn<QByteArray>("theme");
        QTest::addColumn<bool>("seen");
        QTest::newRow("HighContrast") << QByteArray("HighContrast") << true;
        QTest::newRow("its inverse") << QByteArray("HighContrastInverse") << true;
        QTest::newRow("a variant") << QByteArray("HighContrast:dark") << true;
        QTest::newRow("another theme") << QByteArray("Adwaita") << false;
        QTest::newRow("none") << QByteArray() << false;
    }
    void aHighContrastThemeIsSeen() {
#ifdef Q_OS_WIN
        QSKIP("Windows has a setting of its own for high contrast");
#endif
        QFETCH(QByteArray, theme);
        QFETCH(bool, seen);
        const QByteArray before = qgetenv("GTK_THEME");
        if (theme.isEmpty())
            qunsetenv("GTK_THEME");
        else
            qputenv("GTK_THEME", theme);
        const bool chosen = HighContrastChosen();
        if (before.isEmpty())
            qunsetenv("GTK_THEME");
        else
            qputenv("GTK_THEME", before);
        QCOMPARE(chosen, seen);
    }
};

QTEST_MAIN(ContrastTest)
#include "ContrastTest.moc"
