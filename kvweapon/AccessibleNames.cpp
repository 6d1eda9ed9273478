#include "AccessibleNames.h"

#include "AboutPage.h"
#include "AnimationPage.h"
#include "EntryComboBox.h"
#include "GeneralPage.h"
#include "GunAimingPage.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>

#include <initializer_list>

namespace {
// A label's whole caption, also where the label shows only its beginning.
QString CaptionOf(const QLabel* Label) {
    return Label->accessibleName().isEmpty() ? Label->text() : Label->accessibleName();
}

// Hands the focus a page takes on to the tabs.
class TFocusToTabs final : public QObject {
public:
    TFocusToTabs(QWidget* Page, QWidget* Tabs) : QObject(Page), FPage(Page), FTabs(Tabs) {
        Page->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Watched == FPage && Event->type() == QEvent::FocusIn)
            FTabs->setFocus(static_cast<QFocusEvent*>(Event)->reason());
        return QObject::eventFilter(Watched, Event);
    }

private:
    QWidget* FPage;
    QWidget* FTabs;
};

void NameShared(QLabel* Label, std::initializer_list<QWidget*> Boxes) {
    const QStringList names = SharedCaptionNames(CaptionOf(Label), static_cast<int>(Boxes.size()));
    int place = 0;
    for (QWidget* box : Boxes)
        box->setAccessibleName(names[place++]);
}
} // namespace

QStringList SharedCaptionNames(const QString& Caption, int Count) {
    QString listed = Caption.trimmed();
    if (listed.endsWith(QLatin1Char(':')))
        listed.chop(1);
    QStringList places = listed.split(QLatin1Char(','));
    for (QString& place : places)
        place = place.trimmed();
    // The first place is the last word before the first comma; what precedes it is the stem.
    const qsizetype stemEnd = places.front().lastIndexOf(QLatin1Char(' '));
    const bool listsPlaces = places.size() == Count && stemEnd > 0 && !places.contains(QString());
    QString stem = listsPlaces ? places.front().left(stemEnd) : listed;
    if (listsPlaces)
        places.front() = places.front().mid(stemEnd + 1);

    QStringList names;
    for (int i = 0; i < Count; ++i)
        names << stem + QLatin1Char(' ') + (listsPlaces ? places[i] : QString::number(i + 1));
    return names;
}

void NameFieldsForAssistiveTechnology(const TGeneralPage& General, const TAnimationPage& Animation,
                                      TGunAimingPage& GunAiming, TAboutPage& About, QTabBar* Tabs) {
    // Without a name of its own a box is read by its group's caption ("General").
    NameShared(General.Label12, {General.Edit9, General.Edit10, General.Edit11});
    NameShared(Animation.Label17, {Animation.Edit15, Animation.Edit16, Animation.Edit17});
    NameShared(Animation.Label18, {Animation.Edit18, Animation.Edit19, Animation.Edit20});

    // A list is named by its own name where the platform reads names of lists; on Linux it
    // is read by its value and named by the labels that point at it, so one points at it
    // here, unseen: the page shows no caption for it.
    const QString entry = QStringLiteral("Gun Aiming entry");
    GunAiming.GunAimBox->setAccessibleName(entry);
    auto* label = new QLabel(entry, GunAiming.GroupBox4);
    label->setObjectName(QStringLiteral("GunAimBoxName"));
    label->setBuddy(GunAiming.GunAimBox);
    label->hide();

    // The About page has nothing to type into: the focus the page itself would take goes
    // to its tab, which reads the page's name.
    new TFocusToTabs(&About, Tabs);
}
