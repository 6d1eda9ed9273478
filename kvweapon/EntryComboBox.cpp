#include "EntryComboBox.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>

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
} // namespace

void TEntryComboBox::showPopup() {
    emit dropDown();
    if (FRowHeight > 0 && !FRowHeightSet) {
        // On the view, not the box: the box would drop the style's own delegate.
        QAbstractItemView* list = view();
        list->setItemDelegate(new TFixedHeightDelegate(list->itemDelegate(), FRowHeight, list));
        FRowHeightSet = true;
    }
    QComboBox::showPopup();
}
