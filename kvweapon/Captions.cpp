#include "Captions.h"

#include <QCheckBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace {
// Space kept between a caption and whatever stands to its right.
constexpr int kCaptionGap = 4;

int LabelRoom(const QLabel* Label) {
    const QWidget* parent = Label->parentWidget();
    const QRect own = Label->geometry();
    int right = parent ? parent->width() - kCaptionGap : own.right() + 1;
    if (parent)
        for (const QObject* child : parent->children()) {
            const auto* other = qobject_cast<const QWidget*>(child);
            if (!other || other == Label || other->isWindow())
                continue;
            const QRect place = other->geometry();
            if (place.left() > own.left() && place.top() <= own.bottom() &&
                place.bottom() >= own.top())
                right = std::min(right, place.left() - kCaptionGap);
        }
    return right - own.left();
}

// What fits in Room: the caption itself or its beginning and an ellipsis.
QString Fitted(const QFontMetrics& Metrics, const QString& Caption, int Room) {
    return Metrics.horizontalAdvance(Caption) <= Room
               ? Caption
               : Metrics.elidedText(Caption, Qt::ElideRight, Room);
}

} // namespace

void SetCaption(QLabel* Label, const QString& Caption) {
    const int room = LabelRoom(Label);
    const QFontMetrics metrics = Label->fontMetrics();
    const QString shown = Fitted(metrics, Caption, room);
    const bool whole = shown == Caption;
    Label->setText(shown);
    Label->setToolTip(whole ? QString() : Caption);
    // Assistive technology reads the field by its label's text: give it the whole caption.
    Label->setAccessibleName(whole ? QString() : Caption);
    if (QWidget* field = Label->buddy())
        field->setAccessibleName(whole ? QString() : Caption);
    // As wide as the text it shows (measured here rather than by a size hint: cheaper).
    const int margins =
        Label->contentsMargins().left() + Label->contentsMargins().right() + 2 * Label->margin();
    Label->resize(std::min(metrics.horizontalAdvance(shown) + margins, room), Label->height());
}

void SetCaption(QCheckBox* Box, const QString& Caption) {
    QStyleOptionButton option;
    option.initFrom(Box);
    const int room =
        Box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, Box).width();
    const QString shown = Fitted(Box->fontMetrics(), Caption, room);
    const bool whole = shown == Caption;
    Box->setText(shown);
    Box->setToolTip(whole ? QString() : Caption);
    Box->setAccessibleName(whole ? QString() : Caption);
}
