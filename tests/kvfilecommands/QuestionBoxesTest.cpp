// The two message boxes both windows ask with, driven as a user would: the box is found
// once it is up, looked at, and answered by a key or a click.
#include "QuestionBoxes.h"
#include "ConflictDialog.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {
// Runs Answer on the message box Ask brings up, once it is up.
template <typename TAsk> auto AnswerBox(TAsk Ask, const std::function<void(QMessageBox*)>& Answer) {
    bool answered = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        Answer(box);
        answered = true;
    });
    const auto result = Ask();
    if (!answered)
        qFatal("the box was never up");
    return result;
}

QPushButton* ButtonWithText(QMessageBox* Box, const QString& Text) {
    for (QAbstractButton* button : Box->buttons())
        if (button->text().remove(QLatin1Char('&')) == Text)
            return qobject_cast<QPushButton*>(button);
    return nullptr;
}

const QString kTitle = QStringLiteral("Kv Weapon Editor");

// Asks with Ask, checks the box's title and text, and answers with Button: "" for Escape,
// "Return" for the default button, else the caption of the button to click. With Details,
// the box's informative text is checked too.
template <typename TAsk>
auto Answered(TAsk Ask, const QString& Text, const QString& Button, const QString& Details = {}) {
    return AnswerBox(Ask, [&](QMessageBox* Box) {
        QCOMPARE(Box->windowTitle(), kTitle);
        QCOMPARE(Box->text(), Text);
        const QString details = Box->informativeText();
        if (Button.isEmpty())
            QTest::keyClick(Box, Qt::Key_Escape);
        else if (Button == QLatin1String("Return"))
            QTest::keyClick(Box, Qt::Key_Return);
        else
            ButtonWithText(Box, Button)->click();
        // Checked once answered, so that a wrong text fails rather than waits.
        if (!Details.isEmpty())
            QCOMPARE(details, Details);
    });
}
} // namespace

class QuestionBoxesTest : public QObject {
    Q_OBJECT
private slots:
    void unsavedChangesBox_data();
    void unsavedChangesBox();
    void diskChangedBox_data();
    void diskChangedBox();
    void reloadConflictsDialog();
};

void QuestionBoxesTest::unsavedChangesBox_data() {
    QTest::addColumn<QString>("button"); // "" for Escape, "Return" for the default
    QTest::addColumn<int>("answer");
    QTest::newRow("Save") << "Save" << int(TUnsavedAnswer::Save);
    QTest::newRow("Discard") << "Discard" << int(TUnsavedAnswer::Discard);
    QTest::newRow("Cancel") << "Cancel" << int(TUnsavedAnswer::Cancel);
    QTest::newRow("Return saves") << "Return" << int(TUnsavedAnswer::Save);
    QTest::newRow("Escape cancels") << "" << int(TUnsavedAnswer::Cancel);
}

void QuestionBoxesTest::unsavedChangesBox() {
    QFETCH(QString, button);
    QFETCH(int, answer);
    QWidget parent;
    parent.show();
    const TUnsavedAnswer got =
        Answered([&] { return AskSaveChangesBox(&parent, kTitle); },
                 QStringLiteral("The weapon file has unsaved changes."), button);
    QCOMPARE(int(got), answer);
}

void QuestionBoxesTest::diskChangedBox_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("answer");
    QTest::newRow("Overwrite") << "Overwrite" << int(TDiskChangeAnswer::Overwrite);
    QTest::newRow("Reload") << "Reload" << int(TDiskChangeAnswer::Reload);
    QTest::newRow("Cancel") << "Cancel" << int(TDiskChangeAnswer::Cancel);
    // The safe answer is the default: nothing written, nothing dropped.
    QTest::newRow("Return cancels") << "Return" << int(TDiskChangeAnswer::Cancel);
    QTest::newRow("Escape cancels") << "" << int(TDiskChangeAnswer::Cancel);
}

void QuestionBoxesTest::diskChangedBox() {
    QFETCH(QString, button);
    QFETCH(int, answer);
    QWidget parent;
    parent.show();
    // Both windows ask in these words; the box says what each answer does, Reload with
    // the edits not yet saved.
    const QString text = QStringLiteral("The file has changed on disk since it was loaded.");
    const QString reload = QStringLiteral(
        "Overwrite writes your version over it. Reload merges the file on disk with your unsaved "
        "changes, keeping both (a field changed in both is yours to choose); Undo takes the "
        "reload back. Cancel writes nothing.");
    const TDiskChangeAnswer got =
        Answered([&] { return AskDiskChangedBox(&parent, kTitle); }, text, button, reload);
    QCOMPARE(int(got), answer);
}

// A reload's conflicts come up in the three-value dialog under the reload's own words: the
// disk's value taken and applied gives it; Escape cancels the reload.
void QuestionBoxesTest::reloadConflictsDialog() {
    QWidget parent;
    parent.show();
    const std::vector<TPatchConflict> conflicts{
        {"KNUCKLES", TFieldConflict{0, 0, TEntryKey{TEntryList::Weapon, "KNUCKLES", 1},
                                    TFieldRef{TRecordField::TargetRange, 0}, "2.5", "1.0", "4.0"}},
        {"Lines from line 1: changed differently in both versions; your version's lines are "
         "kept",
         std::nullopt}};
    for (const bool cancel : {false, true}) {
        QString title;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TConflictDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            title = dialog->windowTitle();
            if (cancel) {
                QTest::keyClick(dialog, Qt::Key_Escape);
                return;
            }
            QTest::mouseClick(dialog->TakeTheirsButton(), Qt::LeftButton);
            QTest::mouseClick(dialog->ApplyButton(), Qt::LeftButton);
        });
        const auto values = SettleReloadConflictsBox(&parent, conflicts);
        QCOMPARE(title, QStringLiteral("Reload Conflicts"));
        if (cancel)
            QVERIFY(!values);
        else
            QCOMPARE(values, (std::optional<std::vector<std::string>>{{"4.0"}}));
    }
}

QTEST_MAIN(QuestionBoxesTest)
#include "QuestionBoxesTest.moc"
