#include "ModifiedAnnouncer.h"

#include <QAccessible>
#include <QEvent>
#include <QWidget>

#include <utility>

namespace {
TAnnouncer& Announcer() {
    static TAnnouncer announcer = [](QAccessibleEvent& Event) {
        QAccessible::updateAccessibility(&Event);
    };
    return announcer;
}

class TModifiedAnnouncer final : public QObject {
public:
    // The window owns the watcher, so both are destroyed together. The starting state is recorded,
    // so a mark already set is not announced.
    explicit TModifiedAnnouncer(QWidget* Window)
        : QObject(Window), FWindow(Window), FModified(Window->isWindowModified()) {
        Window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        // The window reports every setting of the mark, changed or not.
        if (Watched == FWindow && Event->type() == QEvent::ModifiedChange &&
            FWindow->isWindowModified() != FModified) {
            // Stored before announcing, so a repeated event with the same state stays silent.
            FModified = FWindow->isWindowModified();
            QAccessibleEvent changed(FWindow, QAccessible::NameChanged);
            Announcer()(changed);
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    QWidget* FWindow;
    bool FModified;
};
} // namespace

void AnnounceModifiedMark(QWidget* Window) {
    new TModifiedAnnouncer(Window);
}

void AnnounceNameChange(QWidget* Window) {
    QAccessibleEvent changed(Window, QAccessible::NameChanged);
    Announcer()(changed);
}

TAnnouncer ReplaceAnnouncer(TAnnouncer Replacement) {
    return std::exchange(Announcer(), std::move(Replacement));
}
