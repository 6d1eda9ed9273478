#include "FormDriver.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

namespace {
// Bytes First..Last, leaving out the line breaks, the blanks that separate fields and the
// characters that keep a line from being a weapon entry.
QByteArray Bytes(int First, int Last, const QByteArray& Except = "\r\n \t#%") {
    QByteArray bytes;
    for (int value = First; value <= Last; ++value)
        if (!Except.contains(static_cast<char>(value)))
            bytes += static_cast<char>(value);
    return bytes;
}

// The lines of a file whose names and values hold every byte a field can hold: NUL, the
// control characters, the bytes Windows-1252 leaves undefined, and the rest.
struct TFixture {
    QList<QList<QByteArray>> Fields; // of the weapon line (0) and the gun-aiming line (1)
    QByteArray Comment;

    TFixture() {
        // The name (2), the animation group (9) and the skill level (15) take any text; the
        // other fields hold numbers, which the window shows and writes back as they are.
        QList<QByteArray> weapon = {"$", "N" + Bytes(0, 0x1F) + "N", "INSTANT_HIT", "4"};
        weapon << Bytes(0x21, 0x7F) << Bytes(0x80, 0xBF) << Bytes(0xC0, 0xFF)
               << Bytes(0, 0x1F) + Bytes(0x7F, 0x9F) << Bytes(0x21, 0x7F);
        for (int field = 10; field <= 14; ++field)
            weapon << QByteArray::number(field);
        weapon << Bytes(0x80, 0xFF) << QByteArray(1, '\0');
        for (int field = 17; field <= 25; ++field)
            weapon << QByteArray::number(field);
        weapon << "0000";
        // Gun-aiming lines may hold "#" and "%" too.
        QList<QByteArray> gunAim = {"%",
                                    "G" + Bytes(1, 0x2F, "\r\n \t") + Bytes(0x80, 0xFF, "") + "G",
                                    Bytes(0x80, 0xFF, "")};
        for (int field = 4; field <= 10; ++field)
            gunAim << QByteArray::number(field);
        Fields = {weapon, gunAim};
        Comment = "#" + Bytes(0, 0xFF, "\r\n");
    }

    QByteArray File() const {
        return Comment + "\r\n" + Fields[0].join(' ') + "\r\n" + Fields[1].join(' ') +
               "\r\nENDWEAPONDATA\r\n";
    }
};

void AppendX(QWidget* Control) {
    auto* edit = qobject_cast<QLineEdit*>(Control);
    if (!edit)
        edit = qobject_cast<QComboBox*>(Control)->lineEdit();
    edit->end(false);
    QTest::keyClicks(edit, "x");
}
} // namespace

// Every byte a field can hold reaches the window and comes back from it unchanged.
class ByteValuesTest : public QObject {
    Q_OBJECT

private slots:
    void everyByteSurvives_data() {
        QTest::addColumn<bool>("gunAiming");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("field");
        QTest::addColumn<bool>("append"); // else the field's text is replaced by "7"
        QTest::newRow("weapon, another field edited") << false << "Edit2" << 4 << false;
        QTest::newRow("weapon, name with control bytes") << false << "Edit1" << 2 << true;
        QTest::newRow("weapon, printable bytes") << false << "Edit6" << 9 << true;
        QTest::newRow("weapon, typed list, bytes 80 to FF") << false << "ComboBox3" << 15 << true;
        QTest::newRow("gun aiming, another field edited") << true << "Edit27" << 4 << false;
        QTest::newRow("gun aiming, name with #, % and bytes 80 to FF")
            << true << "Edit34" << 2 << true;
    }
    void everyByteSurvives() {
        QFETCH(bool, gunAiming);
        QFETCH(QString, control);
        QFETCH(int, field);
        QFETCH(bool, append);
        TFixture fixture;
        TFormDriver driver;
        TVoVodariZoForm& form = *driver.Form;
        const QString path = driver.Scratch.filePath("bytes.dat");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(fixture.File());
        }
        driver.Load(path);
        QVERIFY(driver.Errors.empty());
        QCOMPARE(WeaponBox(form)->count(), 1);
        QCOMPARE(form.Animation()->Edit12->text(), QString(QChar(u'\0')));
        if (gunAiming) {
            WeaponPage(form)->setCurrentWidget(form.GunAiming());
            QCOMPARE(form.GunAiming()->GunAimBox->count(), 1);
            QCOMPARE(form.GunAiming()->Edit28->text(), QString("5"));
        }

        QWidget* edited = form.findChild<QWidget*>(control);
        QVERIFY(edited);
        QByteArray& value = fixture.Fields[gunAiming ? 1 : 0][field - 1];
        if (append) {
            AppendX(edited);
            value += 'x';
        } else {
            SetEdit(qobject_cast<QLineEdit*>(edited), "7");
            value = "7";
        }
        TFormDriver::OpenList(gunAiming ? form.GunAiming()->GunAimBox : WeaponBox(form));
        driver.Save();

        QVERIFY(driver.Errors.empty());
        QCOMPARE(TFormDriver::Bytes(path), fixture.File());
    }
};

QTEST_MAIN(ByteValuesTest)
#include "ByteValuesTest.moc"
