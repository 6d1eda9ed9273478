/*
 * Checks ParseTableArguments and TableUsage without opening a window or a file. Rows of arguments
 * are turned into the std::string vector the parser takes, and the returned request is compared
 * field by field with what the row expects. Rows that expect Wrong also pin the fields read before
 * the problem was found, so a change to the parsing order can show up here.
 */
#include "TableCommandLine.h"

#include <QtTest>

// Lets QVariant hold the enum, which addColumn, newRow and QFETCH need. It has to stand at global
// scope, before the first use of the type.
Q_DECLARE_METATYPE(TTableRequest::TKind)

class TTableCommandLineTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this with arguments() by the _data suffix. Each row must stream its values in
    // the order of the columns and in their types; a string literal is stored as a QString.
    void arguments_data() {
        using K = TTableRequest::TKind;
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<K>("kind");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("compare");
        QTest::addColumn<QString>("problem");
        // No arguments at all is a valid start with no file, not a problem.
        QTest::newRow("nothing") << QStringList{} << K::Start << ""
                                 << ""
                                 << "";
        QTest::newRow("a file") << QStringList{"a.dat"} << K::Start << "a.dat"
                                << ""
                                << "";
        QTest::newRow("compare after")
            << QStringList{"a.dat", "--compare", "b.dat"} << K::Start << "a.dat"
            << "b.dat"
            << "";
        // The option takes the argument right after it, so b.dat is the comparison and a.dat,
        // though last, is still the file.
        QTest::newRow("compare before")
            << QStringList{"--compare", "b.dat", "a.dat"} << K::Start << "a.dat"
            << "b.dat"
            << "";
        QTest::newRow("a dash file") << QStringList{"--", "-a.dat"} << K::Start << "-a.dat"
                                     << ""
                                     << "";
        // After -- even a known option is a file name, so the kind stays Start rather than Help.
        QTest::newRow("--help after --") << QStringList{"--", "--help"} << K::Start << "--help"
                                         << ""
                                         << "";
        // Help wins over starting, yet the file read before it stays in the request.
        QTest::newRow("help") << QStringList{"a.dat", "--help"} << K::Help << "a.dat"
                              << ""
                              << "";
        QTest::newRow("version") << QStringList{"--version"} << K::Version << ""
                                 << ""
                                 << "";
        QTest::newRow("compare without other")
            << QStringList{"a.dat", "--compare"} << K::Wrong << "a.dat"
            << ""
            << "--compare needs the file";
        QTest::newRow("compare without file") << QStringList{"--compare", "b.dat"} << K::Wrong << ""
                                              << "b.dat"
                                              << "--compare needs a file";
        QTest::newRow("unknown option") << QStringList{"-x"} << K::Wrong << ""
                                        << ""
                                        << "unknown option -x";
        // The first file is kept; the second makes the request Wrong without replacing it.
        QTest::newRow("two files") << QStringList{"a.dat", "b.dat"} << K::Wrong << "a.dat"
                                   << ""
                                   << "only one file";
    }
    void arguments() {
        QFETCH(QStringList, arguments);
        QFETCH(TTableRequest::TKind, kind);
        QFETCH(QString, file);
        QFETCH(QString, compare);
        QFETCH(QString, problem);
        std::vector<std::string> given;
        for (const QString& argument : arguments)
            given.push_back(argument.toStdString());
        const TTableRequest request = ParseTableArguments(given);
        QCOMPARE(request.Kind, kind);
        QCOMPARE(QString::fromStdString(request.File), file);
        QCOMPARE(QString::fromStdString(request.Compare), compare);
        // Only the start of the message is pinned, so its later wording may change. Every text
        // starts with an empty string, so rows without a problem rely on the emptiness comparison
        // below.
        QVERIFY2(QString::fromStdString(request.Problem).startsWith(problem),
                 request.Problem.c_str());
        QCOMPARE(request.Problem.empty(), problem.isEmpty());
    }

    // --merge BASE MOD...: BASE opened, the mods merged onto it in the order given.
    void mergeArguments_data() {
        using K = TTableRequest::TKind;
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<K>("kind");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("mods");
        QTest::addColumn<QString>("problem");
        // The mods are out of alphabetical order on purpose of the check: a parser that sorted
        // them would give a.dat, b.dat and fail.
        QTest::newRow("two mods") << QStringList{"--merge", "base.dat", "b.dat", "a.dat"}
                                  << K::Start << "base.dat" << QStringList{"b.dat", "a.dat"} << "";
        // Here -- comes after BASE, and -m.dat still counts as a mod.
        QTest::newRow("a dash mod") << QStringList{"--merge", "base.dat", "--", "-m.dat"}
                                    << K::Start << "base.dat" << QStringList{"-m.dat"} << "";
        QTest::newRow("no mod") << QStringList{"--merge", "base.dat"} << K::Wrong << "base.dat"
                                << QStringList{} << "--merge needs BASE and at least one MOD";
        QTest::newRow("with compare")
            << QStringList{"--merge", "base.dat", "m.dat", "--compare", "o.dat"} << K::Wrong
            << "base.dat" << QStringList{"m.dat"} << "--merge and --compare";
    }
    void mergeArguments() {
        QFETCH(QStringList, arguments);
        QFETCH(TTableRequest::TKind, kind);
        QFETCH(QString, file);
        QFETCH(QStringList, mods);
        QFETCH(QString, problem);
        std::vector<std::string> given;
        for (const QString& argument : arguments)
            given.push_back(argument.toStdString());
        const TTableRequest request = ParseTableArguments(given);
        QCOMPARE(request.Kind, kind);
        QCOMPARE(QString::fromStdString(request.File), file);
        QStringList got;
        for (const std::string& mod : request.Mods)
            got << QString::fromStdString(mod);
        QCOMPARE(got, mods);
        QVERIFY2(QString::fromStdString(request.Problem).startsWith(problem),
                 request.Problem.c_str());
    }

    void usageNamesTheOptions() {
        const QString usage = QString::fromStdString(TableUsage("KvWeaponTable"));
        // The space after the name makes sure the given program name is followed by its arguments,
        // not by more letters.
        QVERIFY(usage.startsWith(QStringLiteral("Usage: KvWeaponTable ")));
        // The option is passed as the failure message, so a failing run names the one the usage
        // text lacks.
        for (const char* option : {"--compare OTHER", "--merge BASE MOD...", "--help", "--version"})
            QVERIFY2(usage.contains(QLatin1String(option)), option);
    }
};

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TTableCommandLineTest)
#include "TableCommandLineTest.moc"
