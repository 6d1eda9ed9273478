#pragma once

#include <QApplication>
#include <QMainWindow>
#include <QStatusBar>

// While the window reads, compares or rewrites a long file: the wait cursor and what it is
// doing in the status bar, shown at once; the cursor is back when the work is done.
class TBusyIndication {
public:
    TBusyIndication(QMainWindow& Window, const QString& Doing)
        : FStatus(*Window.statusBar()), FDoing(Doing) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        FStatus.showMessage(Doing);
        FStatus.repaint();
    }
    ~TBusyIndication() {
        if (FStatus.currentMessage() == FDoing)
            FStatus.clearMessage();
        QApplication::restoreOverrideCursor();
    }
    TBusyIndication(const TBusyIndication&) = delete;
    TBusyIndication& operator=(const TBusyIndication&) = delete;

private:
    QStatusBar& FStatus;
    QString FDoing;
};
