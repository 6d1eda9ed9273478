/*
 * Checks the conversion between Windows-1252 bytes and QString text in both directions. One test
 * sends all 256 byte values through FromCp1252 and back through ToCp1252; two table-driven tests
 * then pin single code points and the replacement of text that has no byte. Each table comes from
 * the slot with the same name plus _data, and the tests share no state.
 */
#include "Cp1252.h"

#include <QSet>
#include <QTest>

#include <string>

class Cp1252Test : public QObject {
    Q_OBJECT
private slots:
    void everyByteSurvivesTheRoundTrip();
    void bytesMapToCodePoints_data();
    void bytesMapToCodePoints();
    void unrepresentableTextBecomesQuestionMarks_data();
    void unrepresentableTextBecomesQuestionMarks();
};

void Cp1252Test::everyByteSurvivesTheRoundTrip() {
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte)
        bytes.push_back(static_cast<char>(byte));

    const QString text = FromCp1252(bytes);
    QCOMPARE(text.size(), 256);
    // Counts different characters: if two bytes decoded to the same one, the set would be smaller
    // than 256 and the way back could not tell them apart.
    QSet<QChar> distinct(text.begin(), text.end());
    QCOMPARE(distinct.size(), 256);
    QCOMPARE(ToCp1252(text), bytes);
}

void Cp1252Test::bytesMapToCodePoints_data() {
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("codePoint");

    QTest::newRow("NUL") << 0x00 << 0x0000;
    QTest::newRow("letter") << 0x41 << 0x0041;
    QTest::newRow("DEL") << 0x7F << 0x007F;
    QTest::newRow("euro") << 0x80 << 0x20AC;
    // Windows-1252 assigns no character to 0x81, 0x8D, 0x8F, 0x90 and 0x9D. They are expected to
    // become the control character of the same number, so no byte is lost.
    QTest::newRow("undefined 0x81") << 0x81 << 0x0081;
    QTest::newRow("S caron") << 0x8A << 0x0160;
    QTest::newRow("undefined 0x8D") << 0x8D << 0x008D;
    QTest::newRow("undefined 0x8F") << 0x8F << 0x008F;
    QTest::newRow("undefined 0x90") << 0x90 << 0x0090;
    QTest::newRow("en dash") << 0x96 << 0x2013;
    QTest::newRow("trade mark") << 0x99 << 0x2122;
    QTest::newRow("undefined 0x9D") << 0x9D << 0x009D;
    QTest::newRow("Y diaeresis") << 0x9F << 0x0178;
    QTest::newRow("no-break space") << 0xA0 << 0x00A0;
    QTest::newRow("pound") << 0xA3 << 0x00A3;
    QTest::newRow("y diaeresis") << 0xFF << 0x00FF;
}

void Cp1252Test::bytesMapToCodePoints() {
    QFETCH(int, byte);
    QFETCH(int, codePoint);
    const std::string bytes(1, static_cast<char>(byte));
    const QString text(QChar(static_cast<char16_t>(codePoint)));

    QCOMPARE(FromCp1252(bytes), text);
    QCOMPARE(ToCp1252(text), bytes);
}

void Cp1252Test::unrepresentableTextBecomesQuestionMarks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("CJK") << QStringLiteral("a\u4E2Db") << QByteArray("a?b");
    QTest::newRow("emoji is one character") << QStringLiteral("\U0001F600") << QByteArray("?");
    // Byte 0x80 holds the euro sign, so U+0080 itself has no byte.
    QTest::newRow("C1 control taken by the euro") << QStringLiteral("\u0080") << QByteArray("?");
    QTest::newRow("just above Latin-1") << QStringLiteral("\u0100") << QByteArray("?");
    QTest::newRow("lone surrogate") << QString(QChar(0xD83D)) << QByteArray("?");
    // Five UTF-16 units give four bytes: A3, 80, one question mark for the emoji's surrogate pair,
    // and 9F.
    QTest::newRow("mixed") << QStringLiteral("\u00A3\u20AC\U0001F600\u0178")
                           << QByteArray("\xA3\x80?\x9F");
}

void Cp1252Test::unrepresentableTextBecomesQuestionMarks() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(ToCp1252(text), bytes.toStdString());
}

QTEST_APPLESS_MAIN(Cp1252Test)
#include "Cp1252Test.moc"
