#include "AccessibleNames.h"

#include <QFocusEvent>
#include <QLabel>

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

void NameShared(const QLabel* Label, std::initializer_list<QWidget*> Boxes) {
    const QStringList names = SharedCaptionNames(CaptionOf(Label), static_cast<int>(Boxes.size()));
    int place = 0;
    for (QWidget* box : Boxes) {
        box->setAccessibleName(names[place++]);
        // A shortened caption is shown whole over each of its boxes.
        box->setToolTip(Label->toolTip());
    }
}

void PassFocusToTabs(QWidget& Page, QWidget* Tabs) {
    new TFocusToTabs(&Page, Tabs);
}
