#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

// Says "painted" on standard output once Window has been painted and put on screen the
// first time, then ends the process: the start-up benchmark times a start up to that line.
class TFirstPaint final : public QObject {
public:
    explicit TFirstPaint(QWidget* Window) : QObject(Window) { Window->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() == QEvent::Paint && !FSeen) {
            FSeen = true;
            // The flush to the screen follows the paint within the same update.
            QTimer::singleShot(0, [] {
                std::fputs("painted\n", stdout);
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    bool FSeen = false;
};
