/*
 * Gives screen readers a view of tab bars in which each tab is a child with its own name, state
 * and press action. Qt asks TabBarFactory for a bar's interface; the bar's interface then creates
 * one for a tab when it is first asked for and keeps its id. Tabs are known by index and read the
 * live bar at each call, so nothing about them has to be updated when captions or the current tab
 * change.
 */
#include "AccessibleTabs.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QTabBar>

namespace {
// A caption as read aloud: without the mnemonic's ampersand.
QString WithoutMnemonic(const QString& Caption) {
    QString read;
    for (qsizetype i = 0; i < Caption.size(); ++i) {
        // "&About" is read as "About" and "A && B" as "A & B". An ampersand at the very end has
        // nothing to mark and is kept.
        if (Caption[i] == QLatin1Char('&') && i + 1 < Caption.size())
            ++i;
        read += Caption[i];
    }
    return read;
}

// One tab of a tab bar.
class TAccessibleTab final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TAccessibleTab(QTabBar* Bar, int Index) : FBar(Bar), FIndex(Index) {}

    void* interface_cast(QAccessible::InterfaceType Type) override {
        // Qt finds the press action through this cast; other interfaces are not offered.
        return Type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    // A client may hold this interface after the bar is gone, which empties the QPointer, or after
    // tabs were removed, which leaves the index past the end.
    bool isValid() const override { return FBar && FIndex < FBar->count(); }
    // A tab is no QObject of its own, so the bar registers this interface explicitly and finds it
    // by id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return FBar ? FBar->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return FBar ? QAccessible::queryAccessibleInterface(FBar) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text Text) const override {
        if (!isValid())
            return {};
        switch (Text) {
        case QAccessible::Name:
            return WithoutMnemonic(FBar->tabText(FIndex));
        case QAccessible::Description:
            return FBar->tabToolTip(FIndex);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!Showing())
            return {};
        const QRect tab = FBar->tabRect(FIndex);
        // Accessibility works in screen coordinates, while tabRect is relative to the bar.
        return {FBar->mapToGlobal(tab.topLeft()), tab.size()};
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        if (QAccessibleInterface* bar = parent())
            state = bar->state();
        state.focused = FIndex == FBar->currentIndex();
        state.selectable = Showing();
        state.selected = FIndex == FBar->currentIndex();
        state.disabled = state.disabled || !FBar->isTabEnabled(FIndex);
        state.invisible = state.invisible || !FBar->isTabVisible(FIndex);
        return state;
    }

    QStringList actionNames() const override {
        return Showing() && FBar->isTabEnabled(FIndex) ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& Action) override {
        // Goes by the same list as actionNames, so a request for a tab that is hidden or disabled
        // by now does nothing.
        if (actionNames().contains(Action))
            FBar->setCurrentIndex(FIndex);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    bool Showing() const { return isValid() && FBar->isTabVisible(FIndex); }

    // Empties itself when the bar is destroyed.
    QPointer<QTabBar> FBar;
    int FIndex;
};

// A tab bar whose children are its tabs.
class TAccessibleTabBar final : public QAccessibleWidget {
public:
    explicit TAccessibleTabBar(QTabBar* Bar) : QAccessibleWidget(Bar, QAccessible::PageTabList) {}
    ~TAccessibleTabBar() override {
        // The interfaces registered in child() are deleted together with the bar's own.
        for (const QAccessible::Id id : std::as_const(FTabs))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return Bar()->count(); }
    QAccessibleInterface* child(int Index) const override {
        if (Index < 0 || Index >= Bar()->count())
            return nullptr;
        // The same index gives the same interface each time, so clients can recognise a tab they
        // already know.
        if (const auto known = FTabs.constFind(Index); known != FTabs.constEnd())
            return QAccessible::accessibleInterface(*known);
        auto* tab = new TAccessibleTab(Bar(), Index);
        // Registering gives Qt ownership under an id, which the destructor uses to delete it.
        FTabs.insert(Index, QAccessible::registerAccessibleInterface(tab));
        return tab;
    }
    int indexOfChild(const QAccessibleInterface* Child) const override {
        // Only tabs already handed out by child() can be found. An entry left from a tab since
        // removed gives -1.
        for (auto it = FTabs.constBegin(); it != FTabs.constEnd(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == Child)
                return it.key() < Bar()->count() ? it.key() : -1;
        return -1;
    }
    QAccessibleInterface* childAt(int X, int Y) const override {
        // tabAt gives -1 for a point outside the tabs.
        const int index = Bar()->tabAt(Bar()->mapFromGlobal(QPoint(X, Y)));
        return index >= 0 && Bar()->isTabVisible(index) ? child(index) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        // The bar holds the keyboard focus, so the current tab stands for it; without a current
        // tab child() gets -1 and returns null.
        return Bar()->hasFocus() ? child(Bar()->currentIndex()) : nullptr;
    }
    QString text(QAccessible::Text Text) const override {
        // The bar takes the current tab's caption as its name, so a reader that stops at the bar
        // still says which page is open.
        if (Text == QAccessible::Name && Bar()->currentIndex() >= 0)
            return WithoutMnemonic(Bar()->tabText(Bar()->currentIndex()));
        return QAccessibleWidget::text(Text);
    }

private:
    QTabBar* Bar() const { return static_cast<QTabBar*>(widget()); }

    // Mutable because child() is const but fills it on demand. Entries stay when tabs are removed
    // and serve again if the bar grows back to that index.
    mutable QHash<int, QAccessible::Id> FTabs;
};

QAccessibleInterface* TabBarFactory(const QString& ClassName, QObject* Object) {
    // Qt tries an object's class and then its base classes, so bars of derived classes arrive here
    // under this name too. Null leaves other objects to other factories.
    if (ClassName == QLatin1String("QTabBar"))
        if (auto* bar = qobject_cast<QTabBar*>(Object))
            return new TAccessibleTabBar(bar);
    return nullptr;
}
} // namespace

// Call this before accessibility first asks about a tab bar, because Qt keeps the interface it has
// once created for an object.
void InstallAccessibleTabs() {
    QAccessible::installFactory(TabBarFactory);
}
