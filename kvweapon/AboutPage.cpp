/*
 * Builds a page whose group box is filled by one picture that follows the page's size. The
 * constructor hands the label only a resource path; the label loads the picture when it is shown
 * and scales it anew at each paint.
 */
#include "AboutPage.h"

#include "KvVersion.h"
#include "PageControls.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <utility>

namespace {
// The picture as large as the label allows, centred, in its own proportions. It is read
// when first shown: most starts never open its page.
class TFittedPicture final : public QLabel {
public:
    TFittedPicture(QString Source, QWidget* Parent) : QLabel(Parent), FSource(std::move(Source)) {}

protected:
    void showEvent(QShowEvent* Event) override {
        // A picture already loaded is kept for later shows. One that could not be loaded stays
        // null: nothing is painted, and the next show tries again.
        if (pixmap().isNull())
            setPixmap(QPixmap(FSource));
        QLabel::showEvent(Event);
    }
    void paintEvent(QPaintEvent*) override {
        const QPixmap picture = pixmap();
        if (picture.isNull())
            return;
        // A 400 x 200 picture in a 300 x 300 label becomes 300 x 150, then is centred with 75 left
        // above and below.
        QRect target(QPoint(), picture.size().scaled(contentsRect().size(), Qt::KeepAspectRatio));
        target.moveCenter(contentsRect().center());
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(target, picture);
    }

private:
    QString FSource;
};

} // namespace

TAboutPage::TAboutPage(QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("TabSheet5"));
    GroupBox5 = CreatePageGroup(this, "GroupBox5", "&About", 393, 193);
    auto* picture = new TFittedPicture(QStringLiteral(":/images/about.png"), GroupBox5);
    picture->setObjectName(QStringLiteral("AboutImage"));
    // What the picture shows, for a screen reader.
    picture->setAccessibleName(
        QStringLiteral("Kv Weapon Editor %1").arg(QLatin1String(kKvVersion)));
    picture->setAccessibleDescription(
        QStringLiteral("An editor for a game's weapon file, weapon.dat. Free software under the "
                       "GNU General Public License, version 3 or later."));
    // Without this the label would ask for the pixmap's full size once it is loaded, and the page
    // could not shrink below it.
    picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto* layout = new QVBoxLayout(GroupBox5);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture);
    AboutImage = picture;
}
