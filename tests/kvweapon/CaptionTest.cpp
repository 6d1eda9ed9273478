#include "FormDriver.h"

#include "Captions.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QStyleOptionButton>
#include <QTabWidget>

namespace {
constexpr int kNoEntry = -1, kCudgel = 0, kSlinger = 1;

// Where a caption's text is drawn, in its parent's coordinates, and the room its control
// gives it, both measured with the font the control actually uses.
struct TCaption {
    QWidget* Control;
    QString Text;
    QRect Drawn;
    int Room;
};

std::optional<TCaption> CaptionOf(QWidget* Widget) {
    const QFontMetrics metrics = Widget->fontMetrics();
    if (auto* label = qobject_cast<QLabel*>(Widget)) {
        if (label->text().isEmpty())
            return std::nullopt; // the About picture
        const QRect contents = label->contentsRect().translated(label->pos());
        const QSize text(metrics.horizontalAdvance(label->text()), metrics.height());
        return TCaption{
            label, label->text(),
            QStyle::alignedRect(label->layoutDirection(), label->alignment(), text, contents),
            contents.width()};
    }
    if (auto* box = qobject_cast<QCheckBox*>(Widget)) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        const QRect contents =
            box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        const QSize text(metrics.horizontalAdvance(box->text()), metrics.height());
        return TCaption{box, box->text(),
                        QStyle::alignedRect(box->layoutDirection(),
                                            Qt::AlignLeft | Qt::AlignVCenter, text,
                                            contents.translated(box->pos())),
                        contents.width()};
    }
    return std::nullopt;
}

QString Describe(const TCaption& Caption) {
    const QRect r = Caption.Drawn;
    return QStringLiteral("%1 \"%2\" at %3,%4 %5 wide (room %6)")
        .arg(Caption.Control->objectName(), Caption.Text)
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(Caption.Room);
}
// A control of any page by its name, as the pages hand it out: each makes its controls
// when first asked for.
template <class TControl> TControl* Named(TVoVodariZoForm& Form, const QString& Name) {
    for (QWidget* page :
         {static_cast<QWidget*>(Form.Animation()), static_cast<QWidget*>(Form.Flags()),
          static_cast<QWidget*>(Form.GunAiming())})
        if (auto* control = page->findChild<TControl*>(Name))
            return control;
    return Form.findChild<TControl*>(Name);
}
} // namespace

// Every caption on every page is readable in the window's fixed geometry with the font it
// gets on this machine: whole within its control, over no other caption, and where it has
// to be shortened, shortened visibly and shown whole as its tooltip.
class CaptionTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TFormDriver> Driver;

private slots:
    void init() { Driver = std::make_unique<TFormDriver>(); }
    void cleanup() { Driver.reset(); }

    void captionsFitAndKeepApart_data() {
        QTest::addColumn<int>("entry");
        QTest::newRow("before a load") << kNoEntry;
        QTest::newRow("melee weapon") << kCudgel;
        QTest::newRow("projectile weapon") << kSlinger;
    }
    void captionsFitAndKeepApart() {
        QFETCH(int, entry);
        TVoVodariZoForm& form = *Driver->Form;
        if (entry != kNoEntry) {
            Driver->Load(Driver->CopyFixture("weapons.dat"));
            QVERIFY(Driver->Errors.empty());
            // Come from the other kind so that the captions that follow the fire type change.
            TFormDriver::Pick(WeaponBox(form), entry == kCudgel ? kSlinger : kCudgel);
            TFormDriver::Pick(WeaponBox(form), entry);
        }

        CheckEveryPage(form);
    }

    // Whatever the font makes of them: a caption too long for any room shortens in place.
    void longCaptionsShortenInTheirRoom_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("label") << "Label9";
        QTest::newRow("check box") << "CheckBox9";
    }
    void longCaptionsShortenInTheirRoom() {
        QFETCH(QString, name);
        const QString caption =
            QStringLiteral("A caption far too long for any control of this window");
        QWidget* control = Named<QWidget>(*Driver->Form, name);
        if (auto* label = qobject_cast<QLabel*>(control))
            SetCaption(label, caption);
        else if (auto* box = qobject_cast<QCheckBox*>(control))
            SetCaption(box, caption);
        else
            QFAIL("no such control");
        QCOMPARE(control->toolTip(), caption);
        CheckEveryPage(*Driver->Form);
    }

    // The longest captions have less room than text on most fonts, in the window's fixed
    // layout: whole where they fit, otherwise a visible beginning of exactly their text, and
    // the text itself as the tooltip of the caption and of each box it names, where the eye
    // is when typing there.
    void shortenedCaptionsKeepTheirText_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("Label14") << "Label14"
                                 << "Level to get weapon skill level:" << QStringList{"Edit12"};
        QTest::newRow("Label18") << "Label18"
                                 << "Anim 2 Loop start, end, fire:"
                                 << QStringList{"Edit18", "Edit19", "Edit20"};
    }
    void shortenedCaptionsKeepTheirText() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QStringList, boxes);
        auto* label = Named<QLabel>(*Driver->Form, name);
        QVERIFY(label);
        const QString shown = label->text();
        const bool whole = shown == caption;
        if (whole) {
            QVERIFY(label->fontMetrics().horizontalAdvance(caption) <= label->width());
        } else {
            QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
            QVERIFY(caption.startsWith(shown.chopped(1)));
            QCOMPARE(label->toolTip(), caption);
        }
        for (const QString& box : boxes)
            QCOMPARE(Named<QWidget>(*Driver->Form, box)->toolTip(), whole ? QString() : caption);
    }

private:
    static void CheckEveryPage(TVoVodariZoForm& form) {
        int checked = 0;
        for (QWidget* page :
             {static_cast<QWidget*>(&form), static_cast<QWidget*>(form.General()->GroupBox1),
              static_cast<QWidget*>(form.Animation()->GroupBox2),
              static_cast<QWidget*>(form.Flags()->GroupBox3),
              static_cast<QWidget*>(form.GunAiming()->GroupBox4)}) {
            std::vector<TCaption> captions;
            for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (child->isVisibleTo(page))
                    if (auto caption = CaptionOf(child))
                        captions.push_back(*caption);
            QVERIFY2(!captions.empty(), qPrintable(page->objectName()));

            for (const TCaption& caption : captions) {
                ++checked;
                QVERIFY2(caption.Drawn.width() <= caption.Room, qPrintable(Describe(caption)));
                QVERIFY2(page->rect().contains(caption.Drawn), qPrintable(Describe(caption)));
                // A shortened caption ends in an ellipsis and keeps its whole text at hand.
                const QString tip = caption.Control->toolTip();
                if (caption.Text.endsWith(QChar(0x2026))) {
                    QVERIFY2(tip.startsWith(caption.Text.chopped(1)),
                             qPrintable(Describe(caption)));
                    QVERIFY2(tip.size() >= caption.Text.size(), qPrintable(Describe(caption)));
                } else {
                    QVERIFY2(tip.isEmpty(), qPrintable(Describe(caption) + " tip " + tip));
                }
            }
            for (std::size_t i = 0; i < captions.size(); ++i)
                for (std::size_t j = i + 1; j < captions.size(); ++j)
                    QVERIFY2(
                        !captions[i].Drawn.intersects(captions[j].Drawn),
                        qPrintable(Describe(captions[i]) + " overlaps " + Describe(captions[j])));
        }
        QVERIFY(checked > 40);
    }
};

QTEST_MAIN(CaptionTest)
#include "CaptionTest.moc"
