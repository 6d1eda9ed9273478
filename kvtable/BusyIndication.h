#pragma once

#include <QApplication>
#include <QMainWindow>
#include <QProgressDialog>
#include <QStatusBar>

#include <algorithm>
#include <cstddef>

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

// Work that may take long: a window-modal progress dialog with Cancel, shown only once the
// work has gone on for a moment, so that a small file shows nothing.
class TProgressIndication {
public:
    TProgressIndication(QWidget& Window, const QString& Doing)
        : FDialog(Doing, QStringLiteral("Cancel"), 0, kSteps, &Window) {
        FDialog.setWindowModality(Qt::WindowModal);
        FDialog.setAutoReset(false);
        FDialog.setAutoClose(false);
        FDialog.setMinimumDuration(kShownAfterMs);
    }
    TProgressIndication(const TProgressIndication&) = delete;
    TProgressIndication& operator=(const TProgressIndication&) = delete;

    // False once the user has cancelled.
    bool Report(std::size_t Done, std::size_t Total) {
        if (Total != 0)
            FDialog.setValue(static_cast<int>(std::min(Done, Total) * kSteps / Total));
        return !FDialog.wasCanceled();
    }

private:
    static constexpr int kSteps = 1000;
    static constexpr int kShownAfterMs = 500;
    QProgressDialog FDialog;
};
