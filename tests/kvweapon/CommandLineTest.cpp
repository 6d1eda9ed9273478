/*
 * Checks how a raw argument list becomes a help, version or start request, and what the usage text
 * says. Each table row gives the arguments and the expected request; the test puts a program name
 * in front and passes them on as a C-style argv.
 */
#include "CommandLine.h"

#include <QTest>

#include <vector>

// Lets the enum be stored in a QVariant, which the table column and QFETCH need.
Q_DECLARE_METATYPE(TEditorRequest)

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void requestIsReadFromTheArguments_data() {
        QTest::addColumn<QStringList>("arguments"); // after the program's name
        QTest::addColumn<TEditorRequest>("request");
        using R = TEditorRequest;
        QTest::newRow("nothing") << QStringList() << R::Start;
        QTest::newRow("a file") << QStringList{"weapon.dat"} << R::Start;
        QTest::newRow("--help") << QStringList{"--help"} << R::Help;
        QTest::newRow("-h") << QStringList{"-h"} << R::Help;
        QTest::newRow("-?") << QStringList{"-?"} << R::Help;
        QTest::newRow("--version") << QStringList{"--version"} << R::Version;
        QTest::newRow("-v") << QStringList{"-v"} << R::Version;
        QTest::newRow("after the file") << QStringList{"weapon.dat", "--version"} << R::Version;
        QTest::newRow("after Qt's option")
            << QStringList{"-platform", "offscreen", "-h"} << R::Help;
        // Order decides, not the kind of option: -v comes before --help, so the answer is Version.
        QTest::newRow("the first wins") << QStringList{"-v", "--help"} << R::Version;
        // A bare -- ends the options, so even --help after it counts as a file name.
        QTest::newRow("file names after --") << QStringList{"--", "--help", "-v"} << R::Start;
        QTest::newRow("before --") << QStringList{"--help", "--", "x"} << R::Help;
        QTest::newRow("a longer word") << QStringList{"--helpful"} << R::Start;
        QTest::newRow("a file ending in it") << QStringList{"my--version"} << R::Start;
        QTest::newRow("Qt's options alone") << QStringList{"-style", "fusion"} << R::Start;
    }
    void requestIsReadFromTheArguments() {
        QFETCH(QStringList, arguments);
        QFETCH(TEditorRequest, request);
        // Owns the text that argv only points into, so it must outlive the call.
        std::vector<QByteArray> bytes{"VoVodariZo"};
        for (const QString& argument : arguments)
            bytes.push_back(argument.toUtf8());
        std::vector<const char*> argv;
        for (const QByteArray& argument : bytes)
            argv.push_back(argument.constData());
        // The closing null is not counted: "-v --help" gives a count of 3 and 4 pointers.
        argv.push_back(nullptr);
        QCOMPARE(EditorRequest(static_cast<int>(bytes.size()), argv.data()), request);
    }

    void usageNamesTheProgramAndEveryOption() {
        const QString usage = QString::fromStdString(EditorUsage("/opt/kv/VoVodariZo"));
        QVERIFY2(usage.startsWith("Usage: /opt/kv/VoVodariZo [OPTIONS] [FILE]\n"),
                 qPrintable(usage));
        // The blank after FILE keeps the "[FILE]" of the first line from matching.
        for (const char* option : {"-h, --help", "-v, --version", "FILE "})
            QVERIFY2(usage.contains(option), option);
    }
};

QTEST_APPLESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
