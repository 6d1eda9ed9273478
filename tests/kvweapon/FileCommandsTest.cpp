/*
 * Drives the editor window through load, save, save as and exit as a user would, and compares the
 * files on disk byte for byte with expected ones. A test usually copies a fixture into the scratch
 * folder, loads it, picks an entry and types into a page; the edit then reaches the lines in
 * memory when a list is opened, the page is changed or the file is saved. Answers to the file
 * dialogs and to the unsaved-changes question are queued on the driver, so they must be pushed
 * before the action that asks. Results are read back from the lines in memory, the status text,
 * the collected errors and the scratch folder.
 */
#include "FormDriver.h"
#include "SystemTexts.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>

#include <string>
#include <vector>

namespace {
// Positions in the weapon list, not in the file: the second BOLTER is entry 3 of the list but
// index 5 of the lines. Entry 2, the first BOLTER, has no constant.
constexpr int kCudgel = 0, kSlinger = 1, kSecondBolter = 3;

// Lines of weapons.dat, counted from 0.
constexpr int kCudgelLine = 1, kSlingerLine = 2, kSecondBolterLine = 5, kSlingerAimLine = 6,
              kBolterAimLine = 7;

// Title each reported error must carry; ExpectOneError compares it exactly.
const QString kTitle = QStringLiteral("Kv Weapon Editor");

// The macro is a string literal, so it joins the rest of the path at compile time. cleanPath then
// folds the dots as text, without looking at the disk: a data folder of /src/tests/data gives
// /src/examples/weapon.dat.
QString SamplePath() {
    return QDir::cleanPath(QStringLiteral(KV_TEST_DATA_DIR "/../../examples/weapon.dat"));
}

// weapons.dat as an untouched save writes it, with one line in place of line Line.
QByteArray UntouchedWith(int Line, const QByteArray& Text) {
    // Splitting at the line feed alone leaves the carriage return at the end of each piece, which
    // is why the replacement needs one of its own.
    QList<QByteArray> lines =
        TFormDriver::Bytes(DataPath("weapons-untouched.expected")).split('\n');
    // Line must be a valid index into the expected file, and Text must come without a line break.
    // Without the added carriage return this one line would end in a bare line feed and the
    // comparison would fail.
    lines[Line] = Text + '\r';
    // Joining puts back exactly the line feeds that split removed, the one at the end of the file
    // too, since split keeps the empty last piece.
    return lines.join('\n');
}

// The system's reason as the message ends with it: one full stop, whether or not its own
// wording (Windows') has one.
QString System(const std::string& Reason) {
    // "No such file" becomes "No such file." while a reason that already ends in a full stop
    // passes unchanged, so one expected message fits both wordings.
    const QString reason = QString::fromStdString(Reason);
    return reason.endsWith('.') ? reason : reason + '.';
}

// Brings the tab that holds Control to the front, as the user must before touching it.
void ShowPageOf(TVoVodariZoForm& Form, QWidget* Control) {
    // Climbs from the control through its parents until one of them is a page of the tab widget;
    // indexOf gives -1 for the widgets in between. The climb starts at the control itself, so a
    // page can be passed too. If no parent is a page, the front tab stays as it is.
    for (QWidget* widget = Control; widget; widget = widget->parentWidget())
        if (const int index = WeaponPage(Form)->indexOf(widget); index >= 0) {
            WeaponPage(Form)->setCurrentIndex(index);
            return;
        }
}

// Everything a file command might disturb, to compare before and after.
struct TFormState {
    // StateOf fills these by position. Four neighbouring members are QStrings, so swapping two of
    // them there would still compile and only make a failure harder to read.
    std::vector<std::string> Lines;
    QString FileName, Status, Name, AimName;
    QStringList Weapons, Aims;
    int Weapon, Aim;
    // The defaulted comparison covers each member, so one added here is compared without further
    // work, provided StateOf fills it.
    bool operator==(const TFormState&) const = default;
};

// Takes a snapshot by value, so later changes in the window do not alter it. It dereferences
// WeaponLines(), which is null once the document is dropped, so call it only while a file is
// loaded.
TFormState StateOf(const TFormDriver& Driver) {
    const TVoVodariZoForm& form = *Driver.Form;
    return {form.WeaponLines()->Lines(),
            form.CurrentFileName(),
            Driver.Status(),
            form.General()->Edit1->text(),
            form.GunAiming()->Edit34->text(),
            TFormDriver::Items(WeaponBox(form)),
            TFormDriver::Items(form.GunAiming()->GunAimBox),
            WeaponBox(form)->currentIndex(),
            form.GunAiming()->GunAimBox->currentIndex()};
}
} // namespace

// Qt Test runs the private slots as tests, and a slot named like a test with _data appended
// supplies its rows. The helpers stay outside that section so that they are not run as tests
// themselves.
class FileCommandsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TFormDriver> Driver;
    // Borrowed from Driver, which owns the window; valid from init to cleanup.
    TVoVodariZoForm* Form{};

    // Only builds the path and creates nothing, so it also serves for files that must be missing.
    QString Scratch(const QString& Name) const { return Driver->Scratch.filePath(Name); }
    // Hidden files are listed so that a leftover temporary file with a dotted name would show.
    // Folders are left out, so a test may create one without changing the list. Sorting by name
    // gives the comparisons a fixed order.
    QStringList ScratchFiles() const {
        return Driver->Scratch.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // The size is checked first because Errors[0] needs an entry. A failing QCOMPARE returns from
    // this helper only: the test is marked as failed, but the lines after the call still run.
    void ExpectOneError(const QString& Message) const {
        QCOMPARE(Driver->Errors.size(), std::size_t{1});
        QCOMPARE(Driver->Errors[0].Title, kTitle);
        QCOMPARE(Driver->Errors[0].Message, Message);
    }

private slots:
    // Runs before each test and before each row of a data-driven one, so no row sees the document,
    // the queued answers or the scratch files of another.
    void init() {
        Driver = std::make_unique<TFormDriver>();
        Form = Driver->Form.get();
    }
    // Runs after a failed test as well. Form dangles from here until the next init sets it again.
    void cleanup() { Driver.reset(); }

    // Starts with the state before a load, where both lists are disabled and the Gun Aiming tab is
    // hidden, so that the later checks prove the load changed them.
    void loadShowsTheFirstWeaponAndOpensTheLists() {
        QVERIFY(!WeaponBox(*Form)->isEnabled());
        QVERIFY(!Form->GunAiming()->GunAimBox->isEnabled());
        QVERIFY(!WeaponPage(*Form)->isTabVisible(WeaponPage(*Form)->indexOf(Form->GunAiming())));

        const QString path = Driver->CopyFixture("weapons.dat");
        Driver->Load(path);

        QVERIFY(Driver->Errors.empty());
        QCOMPARE(Driver->Dialogs->OpenAsked, 1);
        QCOMPARE(Form->CurrentFileName(), path);
        QCOMPARE(Driver->Status(), "Loading " + path + " .. done");
        QCOMPARE(Form->WeaponLines()->Count(), 11);
        // The double blank and the tab are still there: loading keeps a line as it was stored.
        // Compared as bytes, because 0xA3 on its own is not valid UTF-8 and would not survive
        // decoding as such.
        QCOMPARE(QByteArray::fromStdString(Form->WeaponLines()->Get(kCudgelLine)),
                 QByteArray("\xA3 CUDGEL  MELEE\t1.5 2.0 301 -1 1 4 3 1A2 7"));
        // A weapon name that comes again gets a number in brackets in this list, which keeps the
        // two BOLTER entries apart. The gun aiming list below shows repeated names bare.
        QCOMPARE(TFormDriver::Items(WeaponBox(*Form)),
                 QStringList({"CUDGEL", "SLINGER", "BOLTER", "BOLTER[1]"}));
        QCOMPARE(WeaponBox(*Form)->currentIndex(), kCudgel);
        QCOMPARE(Form->General()->Edit1->text(), "CUDGEL");
        QCOMPARE(Form->General()->Edit2->text(), "1.5");
        QVERIFY(WeaponBox(*Form)->isEnabled());
        QVERIFY(Form->GunAiming()->GunAimBox->isEnabled());
        QVERIFY(WeaponPage(*Form)->isTabVisible(WeaponPage(*Form)->indexOf(Form->GunAiming())));

        WeaponPage(*Form)->setCurrentWidget(Form->GunAiming());
        QCOMPARE(TFormDriver::Items(Form->GunAiming()->GunAimBox),
                 QStringList({"SLINGER", "BOLTER", "BOLTER"}));
        QCOMPARE(Form->GunAiming()->GunAimBox->currentIndex(), 0);
        QCOMPARE(Form->GunAiming()->Edit34->text(), "SLINGER");
        QCOMPARE(Form->GunAiming()->Edit26->text(), "0.1");
        QCOMPARE(Form->GunAiming()->Edit33->text(), "0.8");

        // With the Gun Aiming page already in front, the next load must fill it itself.
        QFile::copy(SamplePath(), Scratch("weapon.dat"));
        // Nothing was edited since the first load, so no answer to the unsaved-changes question is
        // queued.
        Driver->Load(Scratch("weapon.dat"));
        QVERIFY(Driver->Errors.empty());
        QCOMPARE(Form->General()->Edit1->text(), "KNUCKLES");
        QCOMPARE(Form->GunAiming()->GunAimBox->currentIndex(), 0);
        QCOMPARE(Form->GunAiming()->Edit34->text(), "NAILGUN");
        // The fixture's value showed as 0.1 and this one shows as 0.10, so the box holds the text
        // of the field and not a number formatted again.
        QCOMPARE(Form->GunAiming()->Edit26->text(), "0.10");
    }

    // An empty optional stands for a dialog closed without a choice. The button is clicked
    // directly here, with the answer queued by hand. The first half checks a window without a
    // document, where StateOf cannot be used.
    void cancelledLoadChangesNothing() {
        Driver->Dialogs->OpenAnswers.push_back(std::nullopt);
        QTest::mouseClick(LoadButton(*Form), Qt::LeftButton);
        QCOMPARE(Driver->Dialogs->OpenAsked, 1);
        QVERIFY(Form->CurrentFileName().isEmpty());
        QVERIFY(!WeaponBox(*Form)->isEnabled());
        QVERIFY(Driver->Status().isEmpty());

        Driver->Load(Driver->CopyFixture("weapons.dat"));
        // A selection other than the first entry, so that a cancelled load which reset the list
        // would be noticed.
        TFormDriver::Pick(WeaponBox(*Form), kSlinger);
        const TFormState before = StateOf(*Driver);
        Driver->Dialogs->OpenAnswers.push_back(std::nullopt);
        QTest::mouseClick(LoadButton(*Form), Qt::LeftButton);
        // Three in all: the cancelled one at the start, the real load, which goes through the
        // dialog as well, and the cancelled one just now.
        QCOMPARE(Driver->Dialogs->OpenAsked, 3);
        QVERIFY(StateOf(*Driver) == before);
        QVERIFY(Driver->Errors.empty());
    }

    // The first two rows name paths that are not created; the last names a folder that the test
    // makes. The wording of each reason comes from SystemTexts.h, as it differs between systems.
    void failedLoadChangesNothing_data() {
        QTest::addColumn<QString>("target"); // below the scratch folder
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing file") << "missing.dat" << System(kvtest::NoSuchFileText());
        QTest::newRow("missing folder")
            << "nowhere/weapon.dat" << System(kvtest::NoSuchFolderText());
        QTest::newRow("folder") << "folder" << System(kvtest::ReadFolderText());
    }
    void failedLoadChangesNothing() {
        QFETCH(QString, target);
        QFETCH(QString, reason);
        Driver->Scratch.mkdir("folder");
        const QString good = Driver->CopyFixture("weapons.dat");
        Driver->Load(good);
        // Both lists are moved off their first entry, so a failed load that filled the pages again
        // would change the snapshot.
        TFormDriver::Pick(WeaponBox(*Form), kSlinger);
        WeaponPage(*Form)->setCurrentWidget(Form->GunAiming());
        TFormDriver::Pick(Form->GunAiming()->GunAimBox, 1);
        const TFormState before = StateOf(*Driver);

        const QString bad = Scratch(target);
        Driver->Load(bad);

        ExpectOneError("Cannot open file \"" + QDir::toNativeSeparators(bad) + "\". " + reason);
        QVERIFY(StateOf(*Driver) == before);

        // Saving after the failure shows that the window still belongs to the good file: the save
        // goes there, not to the path that failed. The error count stays at the one already
        // reported.
        Driver->Save();
        QCOMPARE(Driver->Errors.size(), std::size_t{1});
        QCOMPARE(Driver->Status(), "Saved .. " + good);
        QCOMPARE(TFormDriver::Bytes(good),
                 TFormDriver::Bytes(DataPath("weapons-untouched.expected")));
        QCOMPARE(ScratchFiles(), QStringList({"weapons.dat"}));
    }

    // Covers both commands with and without a failed load first, since a load that failed must not
    // leave behind a document that could be saved.
    void nothingToSaveBeforeALoad_data() {
        QTest::addColumn<bool>("saveAs");
        QTest::addColumn<bool>("failedLoadFirst");
        QTest::newRow("save") << false << false;
        QTest::newRow("save as") << true << false;
        QTest::newRow("save after a failed load") << false << true;
        QTest::newRow("save as after a failed load") << true << true;
    }
    void nothingToSaveBeforeALoad() {
        QFETCH(bool, saveAs);
        QFETCH(bool, failedLoadFirst);
        if (failedLoadFirst) {
            Driver->Load(Scratch("missing.dat"));
            QCOMPARE(Driver->Errors.size(), std::size_t{1});
        }
        // Counted after the optional failed load, so it is 0 or 1, and the check below asks only
        // that the save adds none.
        const std::size_t errors = Driver->Errors.size();

        if (saveAs)
            Driver->SaveAs(Scratch("out.dat"));
        else
            Driver->Save();

        QCOMPARE(Driver->Status(), "Nothing to save");
        // Save As gives up before it opens its dialog, so the user is not asked for a name in
        // vain.
        QCOMPARE(Driver->Dialogs->SaveAsked, 0);
        QCOMPARE(Driver->Errors.size(), errors);
        QVERIFY(ScratchFiles().isEmpty());
    }

    // Load then save with nothing changed: only the line breaks may differ.
    void untouchedSaveChangesOnlyLineBreaks_data() {
        // In the sample row, source and expected are the same file: its line breaks are already
        // CRLF, so a save must give back every byte. sampleLoadsWithEveryWeaponListed checks that
        // condition.
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("saveAs");
        QTest::addColumn<bool>("browse"); // look at every entry and page first
        const QString fixture = DataPath("weapons.dat");
        const QString untouched = DataPath("weapons-untouched.expected");
        QTest::newRow("save") << fixture << untouched << false << false;
        QTest::newRow("save as") << fixture << untouched << true << false;
        QTest::newRow("save after browsing") << fixture << untouched << false << true;
        QTest::newRow("sample after browsing") << SamplePath() << SamplePath() << false << true;
    }
    void untouchedSaveChangesOnlyLineBreaks() {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        QFETCH(bool, saveAs);
        QFETCH(bool, browse);
        const QString loaded = Scratch("weapon.dat");
        QVERIFY(QFile::copy(source, loaded));
        // QFile::copy carries the permissions over, so a source that is read-only would give a
        // copy that the editor refuses to save over.
        QFile::setPermissions(loaded, QFile::ReadOwner | QFile::WriteOwner);
        Driver->Load(loaded);

        if (browse) {
            // Opening the list is what commits the pages, so each entry gets a commit with nothing
            // edited. Such a commit must leave the line alone, odd spacing included.
            for (int i = 0; i < WeaponBox(*Form)->count(); ++i) {
                TFormDriver::Pick(WeaponBox(*Form), i);
                for (QWidget* page : std::initializer_list<QWidget*>{
                         Form->General(), Form->Animation(), Form->Flags()})
                    WeaponPage(*Form)->setCurrentWidget(page);
                TFormDriver::OpenList(WeaponBox(*Form));
            }
            WeaponPage(*Form)->setCurrentWidget(Form->GunAiming());
            for (int i = 0; i < Form->GunAiming()->GunAimBox->count(); ++i) {
                TFormDriver::Pick(Form->GunAiming()->GunAimBox, i);
                TFormDriver::OpenList(Form->GunAiming()->GunAimBox);
            }
        }
        const QString written = saveAs ? Scratch("copy.dat") : loaded;
        if (saveAs)
            Driver->SaveAs(written);
        else
            Driver->Save();

        QVERIFY(Driver->Errors.empty());
        QCOMPARE(Driver->Status(), "Saved .. " + written);
        QCOMPARE(TFormDriver::Bytes(written), TFormDriver::Bytes(expected));
        // A save under another name must not touch the loaded file, which therefore still has its
        // old line breaks.
        if (saveAs)
            QCOMPARE(TFormDriver::Bytes(loaded), TFormDriver::Bytes(source));
    }

    void editedWeaponIsWrittenInItsLayout_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("flagBox");
        // The complete file after the save, not just the edited line, so a stray change to another
        // line fails too.
        QTest::addColumn<QByteArray>("expected");
        // Only the changed group's digit is written: group 5 keeps its C, which its three boxes
        // could not hold.
        QTest::newRow("projectile")
            << kSlinger << "Edit13"
            << "1.75"
            << "CheckBox11" << TFormDriver::Bytes(DataPath("weapons-edited.expected"));
        // The second of a run: the first BOLTER keeps its own spacing.
        QTest::newRow("general, second of a run")
            << kSecondBolter << "Edit8"
            << "21"
            << "CheckBox6"
            << UntouchedWith(kSecondBolterLine, "$ BOLTER INSTANT_HIT 31.0 36.0 304 -1 4 8 30 21 "
                                                "0.4 0.5 0.6 7 50 1.0 1.0 11 21 16 31 41 36 500 "
                                                "3200");
    }
    void editedWeaponIsWrittenInItsLayout() {
        QFETCH(int, entry);
        QFETCH(QString, edit);
        QFETCH(QString, text);
        QFETCH(QString, flagBox);
        QFETCH(QByteArray, expected);
        const QString path = Driver->CopyFixture("weapons.dat");
        Driver->Load(path);

        TFormDriver::Pick(WeaponBox(*Form), entry);
        // findChild gives null when no line edit has this name, and the check below then stops the
        // test before the pointer is used.
        auto* lineEdit = Form->findChild<QLineEdit*>(edit);
        QVERIFY(lineEdit);
        ShowPageOf(*Form, lineEdit);
        SetEdit(lineEdit, text);
        auto* box = Form->findChild<QCheckBox*>(flagBox);
        QVERIFY(box);
        ShowPageOf(*Form, box);
        // The click is checked against the earlier state because the rows do not say whether the
        // box starts ticked.
        const bool wasChecked = box->isChecked();
        box->click();
        QCOMPARE(box->isChecked(), !wasChecked);
        // Opening the list commits the edit. The entry and the typed text must still be shown
        // afterwards, which the next two checks confirm.
        TFormDriver::OpenList(WeaponBox(*Form));
        QCOMPARE(WeaponBox(*Form)->currentIndex(), entry);
        QCOMPARE(lineEdit->text(), text);

        Driver->Save();
        QVERIFY(Driver->Errors.empty());
        QCOMPARE(TFormDriver::Bytes(path), expected);
    }

    // Gun aiming names repeat and match weapon names; an edit lands on the first % line only.
    void gunAimEditChangesOnlyItsLine_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shownAimX");
        QTest::addColumn<int>("line");
        QTest::addColumn<QByteArray>("expected");
        // Shared by the last two rows. Entries 1 and 2 both show 1.1 and both write to the line at
        // index 7, because the name leads to its first % line whichever of the two was picked.
        const QByteArray bolter = "% BOLTER 1.1 7.5 1.3 1.4 1.5 1.6 1.7 1.8";
        QTest::newRow("named like a weapon")
            << 0 << "SLINGER"
            << "0.1" << kSlingerAimLine << QByteArray("% SLINGER 0.1 7.5 0.3 0.4 0.5 0.6 0.7 0.8");
        QTest::newRow("first of a repeated name") << 1 << "BOLTER"
                                                  << "1.1" << kBolterAimLine << bolter;
        QTest::newRow("second of a repeated name") << 2 << "BOLTER"
                                                   << "1.1" << kBolterAimLine << bolter;
    }
    void gunAimEditChangesOnlyItsLine() {
        QFETCH(int, entry);
        QFETCH(QString, name);
        QFETCH(QString, shownAimX);
        QFETCH(int, line);
        QFETCH(QByteArray, expected);
        const QString path = Driver->CopyFixture("weapons.dat");
        Driver->Load(path);
        WeaponPage(*Form)->setCurrentWidget(Form->GunAiming());

        TFormDriver::Pick(Form->GunAiming()->GunAimBox, entry);
        QCOMPARE(Form->GunAiming()->Edit34->text(), name);
        QCOMPARE(Form->GunAiming()->Edit26->text(), shownAimX);
        // Edit27 is the second number after the name, so for SLINGER 0.2 becomes 7.5 and the other
        // seven values stay.
        SetEdit(Form->GunAiming()->Edit27, "7.5");
        TFormDriver::OpenList(Form->GunAiming()->GunAimBox);

        QCOMPARE(QByteArray::fromStdString(Form->WeaponLines()->Get(line)), expected);
        // The commit must leave the names and their order as they were, with the repeated BOLTER
        // still listed twice.
        QCOMPARE(TFormDriver::Items(Form->GunAiming()->GunAimBox),
                 QStringList({"SLINGER", "BOLTER", "BOLTER"}));
        Driver->Save();
        QVERIFY(Driver->Errors.empty());
        QCOMPARE(TFormDriver::Bytes(path), UntouchedWith(line, expected));
    }

    // Edits on the shown page, with no list opened, are part of what a save writes.
    void saveKeepsPendingEdits_data() {
        QTest::addColumn<bool>("saveAs");
        QTest::addColumn<bool>("gunAiming");
        // Used by the gun aiming rows only; the weapon rows edit the first weapon, which the load
        // already shows.
        QTest::addColumn<int>("entry"); // on the Gun Aiming page
        QTest::addColumn<int>("line");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QString>("shownAfter"); // the save shows the first gun aiming entry
        const QByteArray slinger = "% SLINGER 4.5 0.2 0.3 0.4 0.5 0.6 0.7 0.8";
        // Untouched flags keep their stored digits, though group 2 holds only 1 and 2.
        const QByteArray cudgel = "\xA3 CUDGEL MELEE 1.5 2.25 301 -1 1 4 3 1A2 7";
        QTest::newRow("gun aiming, save")
            << false << true << 0 << kSlingerAimLine << slinger << "4.5";
        QTest::newRow("gun aiming, save as")
            << true << true << 0 << kSlingerAimLine << slinger << "4.5";
        // The typed 4.5 goes to the BOLTER line, yet the box reads 0.1 afterwards, because the
        // save brings back the first entry, SLINGER.
        QTest::newRow("gun aiming, another entry, save")
            << false << true << 2 << kBolterAimLine
            << QByteArray("% BOLTER 4.5 1.2 1.3 1.4 1.5 1.6 1.7 1.8") << "0.1";
        QTest::newRow("weapon, save") << false << false << 0 << kCudgelLine << cudgel << "2.25";
        QTest::newRow("weapon, save as") << true << false << 0 << kCudgelLine << cudgel << "2.25";
    }
    void saveKeepsPendingEdits() {
        QFETCH(bool, saveAs);
        QFETCH(bool, gunAiming);
        QFETCH(int, entry);
        QFETCH(int, line);
        QFETCH(QByteArray, expected);
        QFETCH(QString, shownAfter);
        const QString loaded = Driver->CopyFixture("weapons.dat");
        Driver->Load(loaded);
        // Chosen once and read again after the save: the first gun aiming number, or the second
        // number of the weapon.
        QLineEdit* edit = gunAiming ? Form->GunAiming()->Edit26 : Form->General()->Edit3;
        if (gunAiming) {
            WeaponPage(*Form)->setCurrentWidget(Form->GunAiming());
            TFormDriver::Pick(Form->GunAiming()->GunAimBox, entry);
        }
        SetEdit(edit, gunAiming ? "4.5" : "2.25");

        const QString written = saveAs ? Scratch("copy.dat") : loaded;
        if (saveAs)
            Driver->SaveAs(written);
        else
            Driver->Save();

        QVERIFY(Driver->Errors.empty());
        QCOMPARE(TFormDriver::Bytes(written), UntouchedWith(line, expected));
        QCOMPARE(edit->text(), shownAfter);
        // Holds for the weapon rows too, where the gun aiming list was not touched.
        QCOMPARE(Form->GunAiming()->GunAimBox->currentIndex(), 0);
        QCOMPARE(Form->GunAiming()->Edit34->text(), "SLINGER");
        if (saveAs)
            QCOMPARE(TFormDriver::Bytes(loaded), TFormDriver::Bytes(DataPath("weapons.dat")));
    }

    // Changing the page is the only trigger here; no list is opened and nothing is saved. In the
    // second row 5.5 goes to the BOLTER line, while the page comes back with SLINGER and its own
    // 0.3.
    void returningToGunAimingPageKeepsEdits_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("line");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QString>("shownDuckX"); // the first entry shows again on return
        QTest::newRow("first entry")
            << 0 << kSlingerAimLine << QByteArray("% SLINGER 0.1 0.2 5.5 0.4 0.5 0.6 0.7 0.8")
            << "5.5";
        QTest::newRow("another entry")
            << 2 << kBolterAimLine << QByteArray("% BOLTER 1.1 1.2 5.5 1.4 1.5 1.6 1.7 1.8")
            << "0.3";
    }
    void returningToGunAimingPageKeepsEdits() {
        QFETCH(int, entry);
        QFETCH(int, line);
        QFETCH(QByteArray, expected);
        QFETCH(QString, shownDuckX);
        Driver->Load(Driver->CopyFixture("weapons.dat"));
        WeaponPage(*Form)->setCurrentWidget(Form->GunAiming());
        TFormDriver::Pick(Form->GunAiming()->GunAimBox, entry);
        SetEdit(Form->GunAiming()->Edit28, "5.5");

        // Leaves the page and returns at once. The checks look at the state after both steps, so
        // they do not tell which of the two commits the edit.
        WeaponPage(*Form)->setCurrentWidget(Form->General());
        WeaponPage(*Form)->setCurrentWidget(Form->GunAiming());

        QVERIFY(Driver->Errors.empty());
        QCOMPARE(QByteArray::fromStdString(Form->WeaponLines()->Get(line)), expected);
        QCOMPARE(Form->GunAiming()->Edit34->text(), "SLINGER");
        QCOMPARE(Form->GunAiming()->Edit28->text(), shownDuckX);
    }

    // Edits left on the pages of one file must not reach the next one.
    void loadStartsClean_data() {
        // Object names of the pages, looked up with findChild. The page in front matters because
        // changing pages can itself commit edits or fill a page again.
        QTest::addColumn<QString>("frontPage");
        QTest::newRow("gun aiming page in front") << "TabSheet4";
        QTest::newRow("animation page in front") << "TabSheet2";
    }
    void loadStartsClean() {
        QFETCH(QString, frontPage);
        // Two copies of one fixture, so any difference in b.dat after the save must come from
        // edits made while a.dat was open.
        const QString first = Driver->CopyFixture("weapons.dat", "a.dat");
        const QString second = Driver->CopyFixture("weapons.dat", "b.dat");
        Driver->Load(first);
        // Leaves changes on three pages, a number, a flag and a gun aiming value, so that a page
        // which the load failed to refill would give itself away.
        TFormDriver::Pick(WeaponBox(*Form), kSlinger);
        ShowPageOf(*Form, Form->Animation()->Edit13);
        SetEdit(Form->Animation()->Edit13, "1.75");
        ShowPageOf(*Form, Form->Flags()->CheckBox11);
        Form->Flags()->CheckBox11->click();
        WeaponPage(*Form)->setCurrentWidget(Form->GunAiming());
        SetEdit(Form->GunAiming()->Edit26, "4.5");
        WeaponPage(*Form)->setCurrentWidget(Form->findChild<QWidget*>(frontPage));

        // Queued before the load, which asks about the unsaved edits. Discard lets it go on
        // without writing them.
        Driver->Questions->Answers.push_back(TUnsavedAnswer::Discard);
        Driver->Load(second);
        QCOMPARE(Driver->Questions->Asked, 1);
        QCOMPARE(Form->CurrentFileName(), second);
        // Saving would write out any edit still waiting on a page, which makes a leak visible in
        // the file.
        Driver->Save();

        QVERIFY(Driver->Errors.empty());
        const QByteArray untouched = TFormDriver::Bytes(DataPath("weapons-untouched.expected"));
        QCOMPARE(TFormDriver::Bytes(second), untouched);
        QCOMPARE(TFormDriver::Bytes(first), TFormDriver::Bytes(DataPath("weapons.dat")));
        // The lines in memory must match as well, so a leaked edit is caught there and not only on
        // disk.
        QCOMPARE(Form->WeaponLines()->Text(), untouched.toStdString());
    }

    void saveAsLeavesTheLoadedFileCurrent() {
        const QString loaded = Driver->CopyFixture("weapons.dat");
        const QString copy = Scratch("copy.dat");
        Driver->Load(loaded);

        // A cancelled Save As: asked once, nothing written, and the status still shows the text of
        // the load.
        Driver->SaveAs(std::nullopt);
        QCOMPARE(Driver->Dialogs->SaveAsked, 1);
        QCOMPARE(Driver->Status(), "Loading " + loaded + " .. done");
        QCOMPARE(ScratchFiles(), QStringList({"weapons.dat"}));

        Driver->SaveAs(copy);
        QCOMPARE(Driver->Status(), "Saved .. " + copy);
        QCOMPARE(Form->CurrentFileName(), loaded);
        const QByteArray untouched = TFormDriver::Bytes(DataPath("weapons-untouched.expected"));
        QCOMPARE(TFormDriver::Bytes(copy), untouched);
        QCOMPARE(TFormDriver::Bytes(loaded), TFormDriver::Bytes(DataPath("weapons.dat")));

        // An edit after the copy was made tells the two files apart: the next plain save must
        // change the loaded file and leave the copy alone.
        SetEdit(Form->General()->Edit3, "2.25");
        Driver->Save();
        QVERIFY(Driver->Errors.empty());
        QCOMPARE(Driver->Status(), "Saved .. " + loaded);
        QCOMPARE(TFormDriver::Bytes(loaded),
                 UntouchedWith(kCudgelLine, "\xA3 CUDGEL MELEE 1.5 2.25 301 -1 1 4 3 1A2 7"));
        QCOMPARE(TFormDriver::Bytes(copy), untouched);
    }

    void failedSaveKeepsFileAndStatus_data() {
        QTest::addColumn<QString>("target"); // below the scratch folder
        QTest::addColumn<QString>("reason");
        // Written out rather than taken from the system texts, so this wording is expected on
        // every platform.
        QTest::newRow("folder") << "folder"
                                << "Is a directory.";
        QTest::newRow("below a regular file")
            << "plain.txt/x.dat" << System(kvtest::NotAFolderText());
    }
    void failedSaveKeepsFileAndStatus() {
        QFETCH(QString, target);
        QFETCH(QString, reason);
        Driver->Scratch.mkdir("folder");
        // Opening for writing and closing again creates an empty file. Used as a folder in
        // plain.txt/x.dat, it makes a path that cannot be created.
        QFile plain(Scratch("plain.txt"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        const QString loaded = Driver->CopyFixture("weapons.dat");
        Driver->Load(loaded);

        const QString bad = Scratch(target);
        Driver->SaveAs(bad);

        ExpectOneError("Cannot create file \"" + QDir::toNativeSeparators(bad) + "\". " + reason);
        // The status bar says so too, rather than what it said before.
        QCOMPARE(Driver->Status(), "Not saved .. " + bad);
        QCOMPARE(TFormDriver::Bytes(loaded), TFormDriver::Bytes(DataPath("weapons.dat")));
        // No half-written file is left behind.
        QCOMPARE(ScratchFiles(), QStringList({"plain.txt", "weapons.dat"}));
        // ScratchFiles does not look inside folders, so a temporary file left in the target folder
        // has to be looked for here.
        QVERIFY(QDir(Scratch("folder"))
                    .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

        // The failed Save As must not have changed where a plain save goes. The error count is
        // still 1, so this save reported nothing.
        Driver->Save();
        QCOMPARE(Driver->Errors.size(), std::size_t{1});
        QCOMPARE(Driver->Status(), "Saved .. " + loaded);
        QCOMPARE(TFormDriver::Bytes(loaded),
                 TFormDriver::Bytes(DataPath("weapons-untouched.expected")));
    }

    // A save over a read-only file says so, and keeps the file and the edits.
    void savingOverAReadOnlyFileSaysSo() {
        const QString loaded = Driver->CopyFixture("weapons.dat");
        Driver->Load(loaded);
        SetEdit(Form->General()->Edit3, "2.25");
        // Made read-only after the load and the edit, so the save is the first step to meet it.
        QVERIFY(
            QFile::setPermissions(loaded, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        // The window must be active for the shortcut to reach it; if it cannot be, the test stops
        // here instead of failing later for an unclear reason.
        QVERIFY(Driver->Activate());
        Driver->Press(Qt::Key_S, Qt::ControlModifier);
        // Made writable again before the checks, since a failing one would end the test and leave
        // the file read-only in the scratch folder.
        QFile::setPermissions(loaded, QFile::ReadOwner | QFile::WriteOwner);
        ExpectOneError("Cannot create file \"" + QDir::toNativeSeparators(loaded) +
                       "\". The file is read-only; nothing was written.");
        QCOMPARE(Driver->Status(), "Not saved .. " + loaded);
        QCOMPARE(TFormDriver::Bytes(loaded), TFormDriver::Bytes(DataPath("weapons.dat")));
        // The edit must still count as unsaved, so that the user can try again or save elsewhere.
        QVERIFY(Form->isWindowModified());
        QCOMPARE(Form->General()->Edit3->text(), QString("2.25"));
    }

    void exitClosesTheWindowAndDropsTheDocument() {
        const QString loaded = Driver->CopyFixture("weapons.dat");
        Driver->Load(loaded);
        SetEdit(Form->General()->Edit3, "2.25");

        // The edit above makes exit ask, so the answer has to be waiting before the click.
        Driver->Questions->Answers.push_back(TUnsavedAnswer::Discard);
        QTest::mouseClick(ExitButton(*Form), Qt::LeftButton);

        QCOMPARE(Driver->Questions->Asked, 1);
        QVERIFY(Driver->Errors.empty());
        // The window is closed but not destroyed: the driver still owns it, which is why Form can
        // be read here and on the next line.
        QVERIFY(!Form->isVisible());
        QVERIFY(Form->WeaponLines() == nullptr);
        // Leaving is not saving.
        QCOMPARE(TFormDriver::Bytes(loaded), TFormDriver::Bytes(DataPath("weapons.dat")));
    }

    // Guards examples/weapon.dat: it must stay a file the editor reads as intended.
    void sampleLoadsWithEveryWeaponListed() {
        const QString path = Scratch("weapon.dat");
        QVERIFY(QFile::copy(SamplePath(), path));
        Driver->Load(path);

        QVERIFY(Driver->Errors.empty());
        // Numbering goes on past the second weapon of a name: three RIVETGUN lines give the bare
        // name, [1] and [2].
        QCOMPARE(TFormDriver::Items(WeaponBox(*Form)),
                 QStringList({"KNUCKLES", "PIPEWRENCH", "MACHETE", "HATCHET", "NAILGUN", "RIVETGUN",
                              "RIVETGUN[1]", "RIVETGUN[2]", "FOAMSPRAYER", "DETONATOR", "PHOTOCAM",
                              "FLAREGUN", "NETLAUNCHER", "SPUDGUN"}));
        WeaponPage(*Form)->setCurrentWidget(Form->GunAiming());
        // The gun aiming list has an order of its own: PHOTOCAM stands last here but before
        // FLAREGUN among the weapons.
        QCOMPARE(TFormDriver::Items(Form->GunAiming()->GunAimBox),
                 QStringList({"NAILGUN", "RIVETGUN", "FLAREGUN", "SPUDGUN", "PHOTOCAM"}));
        QVERIFY(TFormDriver::Bytes(path).endsWith("\r\n"));
        // With every CRLF removed, a line feed that remains must have stood alone: "a\r\nb\n"
        // becomes "ab\n" and fails. The sample row of untouchedSaveChangesOnlyLineBreaks depends
        // on this.
        QVERIFY(!TFormDriver::Bytes(path).replace("\r\n", "").contains('\n'));
    }
};

// Supplies main, with the application object that widgets need before they can be created. The moc
// file is included after it because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(FileCommandsTest)
#include "FileCommandsTest.moc"
