#include "EntryComboBox.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QProxyStyle>

namespace {
// Rows of a fixed height, drawn as the style's own delegate draws them.
class TFixedHeightDelegate final : public QAbstractItemDelegate {
public:
    TFixedHeightDelegate(QAbstractItemDelegate* Look, int Height, QObject* Parent)
        : QAbstractItemDelegate(Parent), FLook(Look), FHeight(Height) {}

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option,
               const QModelIndex& Index) const override {
        FLook->paint(Painter, Option, Index);
    }
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
        return {FLook->sizeHint(Option, Index).width(), FHeight};
    }

private:
    QAbstractItemDelegate* FLook;
    int FHeight;
};

// The application's style, but the list drops down below the box as a plain list, the way
// the window's own platform drops it: a style that lays the list over the box as a menu
// measures every entry's text first, which on a long file takes seconds.
class TDropDownList final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint Hint, const QStyleOption* Option, const QWidget* Widget,
                  QStyleHintReturn* Returned) const override {
        if (Hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(Hint, Option, Widget, Returned);
    }
};

// The wait cursor, for as long as it lives.
class TWaitCursor {
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};
} // namespace

TEntryComboBox::TEntryComboBox(QWidget* Parent) : QComboBox(Parent) {
    auto* look = new TDropDownList;
    look->setParent(this);
    setStyle(look);
}

void TEntryComboBox::showPopup() {
    // The commit and the list's refill may take a while on a long file.
    const TWaitCursor wait;
    emit dropDown();
    if (FRowHeight > 0 && !FRowHeightSet) {
        // On the view, not the box: the box would drop the style's own delegate.
        QAbstractItemView* list = view();
        list->setItemDelegate(new TFixedHeightDelegate(list->itemDelegate(), FRowHeight, list));
        FRowHeightSet = true;
    }
    QComboBox::showPopup();
}
