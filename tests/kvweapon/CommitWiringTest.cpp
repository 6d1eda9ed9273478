#include "FormDriver.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QWheelEvent>

#include "LineFields.h"

namespace {
// weapons.dat: the weapon list CUDGEL, SLINGER, BOLTER, BOLTER[1]; the gun-aiming list
// SLINGER, BOLTER, BOLTER. The lines the edits below land on.
constexpr int kSlingerLine = 2, kSlingerAimLine = 6, kBolterAimLine = 7;

enum class TGesture { Popup, KeyDown, KeyUp, WheelDown, WheelUp };

void Wheel(QComboBox* Box, int Delta) {
    const QPointF at(Box->width() / 2.0, Box->height() / 2.0);
    QWheelEvent event(at, Box->mapToGlobal(at), QPoint(), QPoint(0, Delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Box, &event);
}

// The user works the entry list with the mouse or the keyboard.
void Perform(TGesture Gesture, TEntryComboBox* Box) {
    switch (Gesture) {
    case TGesture::Popup:
        QTest::mouseClick(Box, Qt::LeftButton);
        QVERIFY(Box->view()->isVisible());
        QTest::keyClick(Box->view(), Qt::Key_Escape);
        QVERIFY(!Box->view()->isVisible());
        break;
    case TGesture::KeyDown:
        QTest::keyClick(Box, Qt::Key_Down);
        break;
    case TGesture::KeyUp:
        QTest::keyClick(Box, Qt::Key_Up);
        break;
    case TGesture::WheelDown:
        Wheel(Box, -120);
        break;
    case TGesture::WheelUp:
        Wheel(Box, 120);
        break;
    }
}
} // namespace

Q_DECLARE_METATYPE(TGesture)

// Whatever opens or moves an entry list first puts the shown entry's edits into the
// document.
class CommitWiringTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TFormDriver> Driver;
    TVoVodariZoForm* Form{};

    std::string Field(int Line, int Number) const {
        return TLineFields(Form->WeaponLines()->Get(Line)).Field(Number);
    }

    // Each gesture, the entry selected after it, and what the edit shows then.
    static void AddGestureRows(int Edited, const QString& EditedText, const QString& AboveText,
                               const QString& BelowText) {
        QTest::addColumn<TGesture>("gesture");
        QTest::addColumn<int>("after");
        QTest::addColumn<QString>("shown");
        QTest::newRow("popup") << TGesture::Popup << Edited << EditedText;
        QTest::newRow("down key") << TGesture::KeyDown << Edited + 1 << BelowText;
        QTest::newRow("up key") << TGesture::KeyUp << Edited - 1 << AboveText;
        QTest::newRow("wheel down") << TGesture::WheelDown << Edited + 1 << BelowText;
        QTest::newRow("wheel up") << TGesture::WheelUp << Edited - 1 << AboveText;
    }

private slots:
    void init() {
        Driver = std::make_unique<TFormDriver>();
        Form = Driver->Form.get();
        Driver->Load(Driver->CopyFixture("weapons.dat"));
        QVERIFY(Driver->Errors.empty());
    }
    void cleanup() { Driver.reset(); }

    void weaponListCommitsFirst_data() {
        // SLINGER is edited; CUDGEL is above it, BOLTER below.
        AddGestureRows(1, "77", "1.5", "30.0");
    }
    void weaponListCommitsFirst() {
        QFETCH(TGesture, gesture);
        QFETCH(int, after);
        QFETCH(QString, shown);
        TFormDriver::Pick(WeaponBox(*Form), 1);
        SetEdit(Form->General()->Edit2, "77");

        Perform(gesture, WeaponBox(*Form));
        if (QTest::currentTestFailed())
            return;

        QVERIFY(Driver->Errors.empty());
        QCOMPARE(Field(kSlingerLine, 4), std::string("77"));
        QCOMPARE(WeaponBox(*Form)->currentIndex(), after);
        QCOMPARE(Form->General()->Edit2->text(), shown);
        TFormDriver::Pick(WeaponBox(*Form), 1);
        QCOMPARE(Form->General()->Edit2->text(), QString("77"));
    }

    void gunAimListCommitsFirst_data() {
        // The first BOLTER is edited; SLINGER is above it, and the second BOLTER below it
        // shows the first BOLTER's line.
        AddGestureRows(1, "7.5", "0.1", "7.5");
    }
    void gunAimListCommitsFirst() {
        QFETCH(TGesture, gesture);
        QFETCH(int, after);
        QFETCH(QString, shown);
        WeaponPage(*Form)->setCurrentWidget(Form->GunAiming());
        TFormDriver::Pick(Form->GunAiming()->GunAimBox, 1);
        SetEdit(Form->GunAiming()->Edit26, "7.5");

        Perform(gesture, Form->GunAiming()->GunAimBox);
        if (QTest::currentTestFailed())
            return;

        QVERIFY(Driver->Errors.empty());
        QCOMPARE(Field(kBolterAimLine, 3), std::string("7.5"));
        QCOMPARE(Field(kSlingerAimLine, 3), std::string("0.1"));
        QCOMPARE(Form->GunAiming()->GunAimBox->currentIndex(), after);
        QCOMPARE(Form->GunAiming()->Edit26->text(), shown);
        TFormDriver::Pick(Form->GunAiming()->GunAimBox, 1);
        QCOMPARE(Form->GunAiming()->Edit26->text(), QString("7.5"));
    }
};

QTEST_MAIN(CommitWiringTest)
#include "CommitWiringTest.moc"
