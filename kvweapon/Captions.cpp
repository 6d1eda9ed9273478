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

// What fits in Room: the caption itself or its beginning and an ellipsis, and its width.
struct TFitted {
    QString Text;
    int Width;
};
TFitted Fitted(const QFontMetrics& Metrics, const QString& Caption, int Room) {
    // Measured once: laying a caption out is the dear part.
    const int width = Metrics.horizontalAdvance(Caption);
    if (width <= Room)
        return {Caption, width};
    QString elided = Metrics.elidedText(Caption, Qt::ElideRight, Room);
    return {elided, Metrics.horizontalAdvance(elided)};
}

// Assistive technology reads a control by its caption; where the caption is cut, it is given
// the whole one. Left alone where it has none to give and none given.
void NameWhole(QWidget* Control, const QString& Name) {
    if (Name.isEmpty() && Control->accessibleName().isEmpty())
        return;
    Control->setAccessibleName(Name);
}

} // namespace

void SetCaption(QLabel* Label, const QString& Caption) {
    const int room = LabelRoom(Label);
    const TFitted shown = Fitted(Label->fontMetrics(), Caption, room);
    const bool whole = shown.Text == Caption;
    Label->setText(shown.Text);
    Label->setToolTip(whole ? QString() : Caption);
    // Assistive technology reads the field by its label's text: give it the whole caption.
    // The field shows it as its tooltip too, where the eye is when typing there.
    NameWhole(Label, whole ? QString() : Caption);
    if (QWidget* field = Label->buddy()) {
        NameWhole(field, whole ? QString() : Caption);
        field->setToolTip(Label->toolTip());
    }
    // As wide as the text it shows (measured here rather than by a size hint: cheaper).
    const int margins =
        Label->contentsMargins().left() + Label->contentsMargins().right() + 2 * Label->margin();
    Label->resize(std::min(shown.Width + margins, room), Label->height());
}

void SetCaption(QCheckBox* Box, const QString& Caption) {
    QStyleOptionButton option;
    option.initFrom(Box);
    const int room =
        Box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, Box).width();
    const TFitted shown = Fitted(Box->fontMetrics(), Caption, room);
    const bool whole = shown.Text == Caption;
    Box->setText(shown.Text);
    Box->setToolTip(whole ? QString() : Caption);
    NameWhole(Box, whole ? QString() : Caption);
}
