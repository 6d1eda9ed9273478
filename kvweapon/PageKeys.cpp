#include "PageKeys.h"

#include "AccessibleTabs.h"

#include <QKeyEvent>
#include <QShortcut>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QWheelEvent>

namespace {
bool CanShow(const QTabWidget* Pages, int Index) {
    return Pages->isTabVisible(Index) && Pages->isTabEnabled(Index);
}

// Watches one tab widget: the keys that would open a hidden page, and the page in front.
class TPageKeys final : public QObject {
public:
    explicit TPageKeys(QTabWidget* Pages) : QObject(Pages), FPages(Pages) {
        FPages->tabBar()->installEventFilter(this);
        FShown = FPages->currentIndex();
        connect(FPages, &QTabWidget::currentChanged, this, &TPageKeys::KeepShownInFront);

        QWidget* window = FPages->window();
        const auto add = [this, window](QKeyCombination Key, int Step) {
            auto* shortcut = new QShortcut(QKeySequence(Key), window);
            shortcut->setContext(Qt::WindowShortcut);
            connect(shortcut, &QShortcut::activated, this, [this, Step] { Go(Step, true); });
            // Where the keyboard reads Ctrl+Shift+Tab as both Tab and Backtab, two of these
            // match at once; they mean the same.
            connect(shortcut, &QShortcut::activatedAmbiguously, this,
                    [this, Step] { Go(Step, true); });
        };
        const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
        const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
        add(QKeyCombination(ctrl, Qt::Key_Tab), +1);
        add(QKeyCombination(ctrl, Qt::Key_PageDown), +1);
        add(QKeyCombination(ctrl, Qt::Key_PageUp), -1);
        // Shift+Tab arrives as Backtab, with or without Shift among the modifiers.
        add(QKeyCombination(ctrlShift, Qt::Key_Tab), -1);
        add(QKeyCombination(ctrlShift, Qt::Key_Backtab), -1);
        add(QKeyCombination(ctrl, Qt::Key_Backtab), -1);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::KeyPress) {
            // The tab bar's own steps would land on hidden tabs too.
            const int key = static_cast<QKeyEvent*>(Event)->key();
            if (key == Qt::Key_Left || key == Qt::Key_Right) {
                const bool forward = (key == Qt::Key_Right) != FPages->isRightToLeft();
                Go(forward ? +1 : -1, false);
                return true;
            }
        }
        if (Event->type() == QEvent::Wheel &&
            FPages->style()->styleHint(QStyle::SH_TabBar_AllowWheelScrolling, nullptr,
                                       FPages->tabBar())) {
            const QPoint turn = static_cast<QWheelEvent*>(Event)->angleDelta();
            const int delta = qAbs(turn.y()) >= qAbs(turn.x()) ? turn.y() : turn.x();
            if (delta != 0)
                Go(delta > 0 ? -1 : +1, false);
            return true;
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    void Go(int Step, bool Wrap) {
        const int target = ShownPageAfter(FPages, Step, Wrap);
        if (target >= 0)
            FPages->setCurrentIndex(target);
    }

    void KeepShownInFront(int Index) {
        if (Index < 0 || CanShow(FPages, Index)) {
            FShown = Index;
            return;
        }
        // A page whose tab is hidden cannot be seen to be in front: what is typed
        // there would go where the user does not look.
        int back = FShown;
        if (back < 0 || back >= FPages->count() || !CanShow(FPages, back))
            back = ShownPageAfter(FPages, +1, true);
        if (back >= 0)
            FPages->setCurrentIndex(back);
    }

    QTabWidget* FPages;
    int FShown = -1;
};
} // namespace

int ShownPageAfter(const QTabWidget* Pages, int Step, bool Wrap) {
    const int count = Pages->count();
    int index = Pages->currentIndex();
    for (int tried = 0; tried < count; ++tried) {
        index += Step;
        if (index < 0 || index >= count) {
            if (!Wrap)
                return -1;
            index = (index + count) % count;
        }
        if (index != Pages->currentIndex() && CanShow(Pages, index))
            return index;
    }
    return -1;
}

void KeepHiddenPagesOutOfReach(QTabWidget* Pages) {
    InstallAccessibleTabs();
    new TPageKeys(Pages);
}
