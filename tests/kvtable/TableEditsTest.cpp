/*
 * Drives a TWeaponDocument through loading, editing, undo, redo and saving, and checks the lines,
 * the clean state and the signals after each step. TTableFile wraps the document: it records what
 * the signals say during one operation and returns that record to the test. Most tests start from
 * table.dat and change the pistol and RIFLE lines; the others write or copy a file of their own.
 * No test shares a document with another.
 */
#include "TableDocument.h"
#include "TableTestSupport.h"

#include <QtTest>

#include <memory>

namespace {
// Lines of table.dat, by hand.
const std::string kPistol = "$ pistol INSTANT_HIT 30.0 35.0 303 -1 4 8 30 9 0.4 0.5 0.6 1 50 1.0 "
                            "1.0 11 21 16 31 41 36 500 3E21";
const std::string kRifle = "$ RIFLE INSTANT_HIT 31.0 36.0 304 -1 4 8 30 10 0.4 0.5 0.6 3 50 1.0 "
                           "1.0 11 21 16 31 41 36 500 3E21";
// These are positions as LineList::Get takes them, and they must move along with any line added to
// or taken from the top of table.dat.
constexpr int kPistolLine = 3;
constexpr int kRifleLine = 5;

// An edit can carry several field and value pairs for its line; this makes one with a single pair.
TEntryEdit Set(int Line, TRecordField Field, std::string Value) {
    return {Line, TEntryList::Weapon, {{TFieldRef{Field, 0}, std::move(Value)}}};
}

// The table's edits made on the document, each telling what its step changed as the
// document told the views.
class TTableFile {
public:
    // Lines stays empty and Restructured false when the document sends no signal, which is how a
    // test sees that nothing happened.
    struct TChange {
        std::vector<int> Lines;
        bool Restructured = false;
    };

    // The handlers hold this, so the object has to stay where it was built. Lines is overwritten
    // by each signal, not added to.
    TTableFile() {
        QObject::connect(&FDocument, &TWeaponDocument::LinesChanged,
                         [this](const std::vector<int>& Lines) { FLast.Lines = Lines; });
        QObject::connect(&FDocument, &TWeaponDocument::Restructured,
                         [this] { FLast.Restructured = true; });
    }
    void Load(const std::string& Path) { FDocument.Load(QString::fromStdString(Path)); }
    const LineList& Lines() const { return FDocument.Lines(); }
    std::string Path() const { return FDocument.Path().toStdString(); }
    bool CanUndo() const { return FDocument.CanUndo(); }
    bool IsClean() const { return FDocument.IsClean(); }
    void Save() { QVERIFY(FDocument.Save()); }
    void SaveAs(const std::string& Path) {
        QVERIFY(FDocument.SaveAs(QString::fromStdString(Path)));
    }
    // The step is worked out from the lines as they stand now, before it is committed. An ERefused
    // thrown on the way passes through to the test.
    TChange Edit(const std::vector<TEntryEdit>& Edits) {
        return Told([&] { FDocument.Commit(EntryEditsStep(FDocument.Lines(), Edits)); });
    }
    TChange ReplaceAll(const LineList& Lines) {
        return Told([&] { FDocument.ReplaceAll(Lines.Lines()); });
    }
    TChange Undo() {
        return Told([&] { FDocument.Undo(); });
    }
    TChange Redo() {
        return Told([&] { FDocument.Redo(); });
    }

private:
    // Clearing the record first keeps signals from a load or an earlier step out of the answer.
    // The signals arrive while Do runs, since the connections are direct, so the record is
    // complete when it returns.
    template <class TDo> TChange Told(TDo Do) {
        FLast = {};
        Do();
        return FLast;
    }

    TWeaponDocument FDocument;
    TChange FLast;
};
} // namespace

class TTableEditsTest : public QObject {
    Q_OBJECT

private:
    // Returned by pointer because the signal handlers are tied to the object's address.
    std::unique_ptr<TTableFile> Loaded() {
        auto session = std::make_unique<TTableFile>();
        session->Load(TestFile(QStringLiteral("table.dat")).toStdString());
        return session;
    }

private slots:
    void loadsEveryLine() {
        const auto loaded = Loaded();
        const TTableFile& session = *loaded;
        QCOMPARE(session.Lines().Count(), 11);
        QCOMPARE(session.Lines().Get(kPistolLine), kPistol);
        QVERIFY(session.IsClean());
        QVERIFY(!session.CanUndo());
    }

    void failedLoadKeepsTheDocument() {
        const auto loaded = Loaded();
        TTableFile& session = *loaded;
        QVERIFY_THROWS_EXCEPTION(std::exception, session.Load("/nonexistent/weapon.dat"));
        QCOMPARE(session.Lines().Get(kPistolLine), kPistol);
        QVERIFY(session.Path().ends_with("table.dat"));
    }

    // One undo has to bring back both lines and leave nothing more to undo, which proves the two
    // edits went into the history as a single step.
    void editsOfTwoLinesAreOneStep() {
        const auto loaded = Loaded();
        TTableFile& session = *loaded;
        const auto changed = session.Edit({Set(kPistolLine, TRecordField::Damage, "12"),
                                           Set(kRifleLine, TRecordField::Damage, "13")});
        QCOMPARE(changed.Lines, (std::vector<int>{kPistolLine, kRifleLine}));
        QVERIFY(!changed.Restructured);
        QCOMPARE(session.Lines().Get(kPistolLine),
                 std::string("$ pistol INSTANT_HIT 30.0 35.0 303 -1 4 8 30 12 0.4 0.5 0.6 1 50 "
                             "1.0 1.0 11 21 16 31 41 36 500 3E21"));
        QVERIFY(!session.IsClean());
        session.Undo();
        QCOMPARE(session.Lines().Get(kPistolLine), kPistol);
        QCOMPARE(session.Lines().Get(kRifleLine), kRifle);
        QVERIFY(session.IsClean());
        QVERIFY(!session.CanUndo());
        session.Redo();
        // The damage follows the clip's 30 and precedes 0.4, so the neighbours in the searched
        // text make sure that 13 landed in the right field.
        QVERIFY(session.Lines().Get(kRifleLine).find(" 30 13 0.4") != std::string::npos);
        QVERIFY(!session.IsClean());
    }

    // Both fields are on the same line, where "30 9" must become "31 12". Were each edit applied
    // to the original line, the second would wipe out the first.
    void editsOfOneLineBuildOnEachOther() {
        const auto loaded = Loaded();
        TTableFile& session = *loaded;
        session.Edit({Set(kPistolLine, TRecordField::Damage, "12"),
                      Set(kPistolLine, TRecordField::AmmoClip, "31")});
        QCOMPARE(session.Lines().Get(kPistolLine),
                 std::string("$ pistol INSTANT_HIT 30.0 35.0 303 -1 4 8 31 12 0.4 0.5 0.6 1 50 "
                             "1.0 1.0 11 21 16 31 41 36 500 3E21"));
        session.Undo();
        QCOMPARE(session.Lines().Get(kPistolLine), kPistol);
    }

    // Each value is given to the second edit of a pair whose first edit is good, so a refusal must
    // also hold back the good one.
    void oneRefusedEditRefusesAll_data() {
        QTest::addColumn<QString>("value");
        QTest::newRow("blank") << "1 2";
        QTest::newRow("hash") << "#1";
        QTest::newRow("percent") << "1%";
        QTest::newRow("letters for a number") << "ten";
        QTest::newRow("empty") << "";
    }
    void oneRefusedEditRefusesAll() {
        QFETCH(QString, value);
        const auto loaded = Loaded();
        TTableFile& session = *loaded;
        try {
            session.Edit({Set(kPistolLine, TRecordField::Damage, "12"),
                          Set(kRifleLine, TRecordField::Damage, value.toStdString())});
            QFAIL("the edit was taken");
        } catch (const ERefused& refused) {
            // The index is the edit's place in the list given, counted from zero, and not its
            // line: the RIFLE edit is 1 though its line is 5.
            QCOMPARE(refused.Index(), std::size_t{1});
            QVERIFY2(std::string(refused.what()).find("damage") != std::string::npos,
                     refused.what());
        }
        QCOMPARE(session.Lines().Get(kPistolLine), kPistol);
        QCOMPARE(session.Lines().Get(kRifleLine), kRifle);
        QVERIFY(!session.CanUndo());
        QVERIFY(session.IsClean());
    }

    void anEditThatChangesNothingMakesNoStep() {
        const auto loaded = Loaded();
        TTableFile& session = *loaded;
        // The pistol's damage is 9 already, so the line would come out the same.
        QVERIFY(session.Edit({Set(kPistolLine, TRecordField::Damage, "9")}).Lines.empty());
        QVERIFY(!session.CanUndo());
        QVERIFY(session.IsClean());
    }

    void cleanStateFollowsSaves() {
        // Save writes over the loaded file, so the test works on a copy and leaves the shared
        // table.dat alone.
        QTemporaryDir dir;
        const QString path = CopyOf(dir, QStringLiteral("table.dat"));
        TTableFile session;
        session.Load(path.toStdString());
        session.Edit({Set(kPistolLine, TRecordField::Damage, "12")});
        session.Save();
        QVERIFY(session.IsClean());
        session.Undo();
        QVERIFY(!session.IsClean());
        session.Redo();
        QVERIFY(session.IsClean());
        // A new step after an undo drops the saved state from the history for good.
        session.Undo();
        session.Edit({Set(kPistolLine, TRecordField::Damage, "14")});
        QVERIFY(!session.IsClean());
        // This undo returns to the text as first loaded, with damage 9, while the file on disk
        // holds the saved 12, so the document must not count as clean.
        session.Undo();
        QVERIFY(!session.IsClean());
        QCOMPARE(session.Lines().Get(kPistolLine), kPistol);
    }

    // Lines as a patch leaves them: some gone, some new, some changed.
    void replacingAllLinesIsOneStep_data() {
        // The rows start from four lines. Those that end with two, five or no lines expect a
        // restructure; the one that keeps four and changes two in place does not.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("restructured");
        QTest::newRow("the first line gone") << QStringList{"$ A MELEE 1", "$ B MELEE 2"} << true;
        QTest::newRow("a line between")
            << QStringList{"# top", "$ A MELEE 1", "# new", "$ B MELEE 2", "ENDWEAPONDATA"} << true;
        QTest::newRow("one changed, one added at the end")
            << QStringList{"# top", "$ A MELEE 7", "$ B MELEE 2", "ENDWEAPONDATA", "# after"}
            << true;
        QTest::newRow("two changed")
            << QStringList{"# TOP", "$ A MELEE 1", "$ B MELEE 3", "ENDWEAPONDATA"} << false;
        QTest::newRow("all gone") << QStringList{} << true;
    }
    void replacingAllLinesIsOneStep() {
        QFETCH(QStringList, lines);
        QFETCH(bool, restructured);
        const std::vector<std::string> before{"# top", "$ A MELEE 1", "$ B MELEE 2",
                                              "ENDWEAPONDATA"};
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("w.dat"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("# top\n$ A MELEE 1\n$ B MELEE 2\nENDWEAPONDATA\n");
        // Closing flushes the buffered bytes, without which Load could read a short file.
        file.close();
        TTableFile session;
        session.Load(path.toStdString());

        LineList wanted;
        // Inserting at Count() appends, so the order of the row is kept.
        for (const QString& line : lines)
            wanted.Insert(wanted.Count(), line.toStdString());
        QCOMPARE(session.ReplaceAll(wanted).Restructured, restructured);
        QCOMPARE(session.Lines().Lines(), wanted.Lines());
        // Undo has to report the same kind of change as the step it takes back: going from five
        // lines to four restructures as much as going from four to five.
        QCOMPARE(session.Undo().Restructured, restructured);
        QCOMPARE(session.Lines().Lines(), before);
        QVERIFY(!session.CanUndo());
        QVERIFY(session.IsClean());
        session.Redo();
        QCOMPARE(session.Lines().Lines(), wanted.Lines());
        QVERIFY(session.ReplaceAll(wanted).Lines.empty()); // the same lines make no step
        // The repeated replacement added nothing to the history, so this single undo must empty
        // it.
        session.Undo();
        QVERIFY(!session.CanUndo());
    }

    void saveAsMovesThePath() {
        QTemporaryDir dir;
        const auto loaded = Loaded();
        TTableFile& session = *loaded;
        session.Edit({Set(kPistolLine, TRecordField::Damage, "12")});
        const QString path = dir.filePath(QStringLiteral("out.dat"));
        session.SaveAs(path.toStdString());
        QCOMPARE(session.Path(), path.toStdString());
        QVERIFY(session.IsClean());
        // The bytes are compared as a whole, so a change to any line other than the pistol's, or
        // to a line ending, would fail here as well.
        QCOMPARE(FileBytes(path), FileBytes(TestFile(QStringLiteral("table-damage.expected"))));
    }
};

QTEST_GUILESS_MAIN(TTableEditsTest)
#include "TableEditsTest.moc"
