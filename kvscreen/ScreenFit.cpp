#include "ScreenFit.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

void FitOnScreen(QWidget& Window) {
    const QScreen* screen = Window.screen();
    if (!screen || Window.isMaximized() || Window.isFullScreen())
        return;
    const QRect available = screen->availableGeometry();
    // The frame is known once the system's window exists, which it does when it is shown.
    const QMargins frame =
        Window.windowHandle() ? Window.windowHandle()->frameMargins() : QMargins();
    const QSize room(available.width() - frame.left() - frame.right(),
                     available.height() - frame.top() - frame.bottom());
    const QSize size = Window.size().boundedTo(room).expandedTo(Window.minimumSize());
    if (size != Window.size())
        Window.resize(size);
    // Where the frame would pass the area's right or bottom edge, the window moves in.
    QRect framed(Window.pos(), QSize(size.width() + frame.left() + frame.right(),
                                     size.height() + frame.top() + frame.bottom()));
    if (available.contains(framed))
        return;
    framed.moveRight(std::min(framed.right(), available.right()));
    framed.moveBottom(std::min(framed.bottom(), available.bottom()));
    framed.moveLeft(std::max(framed.left(), available.left()));
    framed.moveTop(std::max(framed.top(), available.top()));
    Window.move(framed.topLeft());
}
