// Whoever changes the document, the pages and lists follow it: here the changes come as
// another window's edits would (a paste, a patch), straight to the document, with no handler
// of the form running.
#include "FormDriver.h"

#include "EditSession.h"

#include <QTabWidget>

namespace {
// history.dat's lines.
constexpr int kPikeLine = 1;
constexpr int kDartLine = 2;
constexpr int kPikeAimLine = 5;
const std::string kPike = "$ PIKE PROJECTILE 10.0 12.0 401 -1 2 3 6 20 0.1 0.2 0.3 1 10 1.0 1.0 1 "
                          "2 3 4 5 6 7 11010 0.5 1.0 900 0.1";
const std::string kPikeAim = "% PIKE 0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8";
} // namespace

class FollowTheDocumentTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TFormDriver> Driver;
    TVoVodariZoForm* Form{};

    // history.dat loaded, with the Gun Aiming page looked at once, so both lists are filled,
    // and the General page in front again.
    void Load() {
        Driver->Load(Driver->CopyFixture("history.dat"));
        WeaponPage(*Form)->setCurrentWidget(Form->GunAiming());
        WeaponPage(*Form)->setCurrentWidget(Form->General());
        QCOMPARE(Form->General()->Edit1->text(), "PIKE");
        QCOMPARE(Form->GunAiming()->Edit34->text(), "PIKE");
    }
    // Spans as one step, as another window would make it.
    void Replace(std::vector<TLineSpan> Spans) {
        QVERIFY(Form->Document()->Commit({std::move(Spans)}));
    }

private slots:
    void init() {
        Driver = std::make_unique<TFormDriver>();
        Form = Driver->Form.get();
    }
    void cleanup() { Driver.reset(); }

    // One step of two lines, the shown weapon's and the shown gun-aiming entry's: both pages
    // show what the step wrote, and the caption says the file has unsaved changes.
    void bothPagesShowAStepOfTwoLines() {
        Load();
        std::string pike = kPike;
        pike.replace(pike.find(" 10.0 "), 6, " 33.5 ");
        Replace({{kPikeLine, {kPike}, {pike}},
                 {kPikeAimLine, {kPikeAim}, {"% PIKE 9 0.2 0.3 0.4 0.5 0.6 0.7 0.8"}}});
        QCOMPARE(Form->General()->Edit2->text(), "33.5");
        QCOMPARE(Form->GunAiming()->Edit26->text(), "9");
        QCOMPARE(WeaponBox(*Form)->currentText(), "PIKE");
        QCOMPARE(Driver->Caption(), "Korvane Weapon Editor*");
        // Nothing typed over it: a save writes the step as it is.
        QVERIFY(Form->HasUnsavedChanges());
        Driver->Save();
        QVERIFY(Driver->Errors.empty());
        QVERIFY(
            TFormDriver::Bytes(Form->CurrentFileName()).contains("$ PIKE PROJECTILE 33.5 12.0"));
    }

    // Lines inserted above: the lists name what the file lists now, and each keeps its entry.
    void insertedLinesAreListed() {
        Load();
        TFormDriver::Pick(WeaponBox(*Form), 1);
        QCOMPARE(Form->General()->Edit1->text(), "DART");
        Replace({{kPikeLine,
                  {},
                  {"$ AWL USE 1 2 3 4 5 6 7 8 9 10 11 1 13 14 15 16 17 18 19 20 21 22 1000",
                   "% AWL 1 2 3 4 5 6 7 8"}}});
        QCOMPARE(TFormDriver::Items(WeaponBox(*Form)),
                 QStringList({"AWL", "PIKE", "DART", "DART[1]", "DART[2]"}));
        QCOMPARE(WeaponBox(*Form)->currentText(), "DART");
        QCOMPARE(Form->General()->Edit1->text(), "DART");
        QCOMPARE(TFormDriver::Items(Form->GunAiming()->GunAimBox),
                 QStringList({"AWL", "PIKE", "DART"}));
        QCOMPARE(Form->GunAiming()->GunAimBox->currentText(), "PIKE");
    }

    // A change to another line leaves what the user typed on the page, still to be saved.
    void typedValuesStayWhenOtherLinesChange() {
        Load();
        SetEdit(Form->General()->Edit2, "11.5");
        const std::string dart = Form->WeaponLines()->Get(kDartLine);
        std::string renamed = dart;
        renamed.replace(renamed.find("DART"), 4, "JAVELIN");
        Replace({{kDartLine, {dart}, {renamed}}});
        QCOMPARE(Form->General()->Edit2->text(), "11.5");
        QCOMPARE(TFormDriver::Items(WeaponBox(*Form)),
                 QStringList({"PIKE", "JAVELIN", "DART", "DART[1]"}));
        QVERIFY(Form->HasUnsavedChanges());
        TFormDriver::OpenList(WeaponBox(*Form));
        QVERIFY(Driver->Errors.empty());
        QVERIFY(Form->WeaponLines()->Get(kPikeLine).starts_with("$ PIKE PROJECTILE 11.5 12.0"));
        QCOMPARE(Form->WeaponLines()->Get(kDartLine), renamed);
    }

    // The shown line changed while the page holds typed values: they stay on the page, and
    // a commit is refused rather than written over what the other change made.
    void typedValuesStayWhenTheirLineChanges() {
        Load();
        SetEdit(Form->General()->Edit2, "11.5");
        std::string pike = kPike;
        pike.replace(pike.find(" 12.0 "), 6, " 13.5 ");
        Replace({{kPikeLine, {kPike}, {pike}}});
        QCOMPARE(Form->General()->Edit2->text(), "11.5");
        QCOMPARE(Form->General()->Edit3->text(), "12.0");
        QVERIFY(Form->HasUnsavedChanges());
        TFormDriver::OpenList(WeaponBox(*Form));
        QCOMPARE(Driver->Errors.size(), std::size_t{1});
        QCOMPARE(Form->WeaponLines()->Get(kPikeLine), pike);
        QCOMPARE(Form->General()->Edit2->text(), "11.5");
    }
};

QTEST_MAIN(FollowTheDocumentTest)
#include "FollowTheDocumentTest.moc"
