#pragma once

#include <QComboBox>

// A pick-only entry list that announces when its list is about to open, so the
// pages can be committed before the user sees the refreshed names.
class TEntryComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TEntryComboBox(QWidget* Parent = nullptr);
    // Commits what the pages hold (dropDown), with the wait cursor, then shows the list.
    void showPopup() override;

    // The height of the list's rows. Set when the list first opens: a start that never
    // opens it does not build the list.
    void SetRowHeight(int Height) { FRowHeight = Height; }

signals:
    void dropDown();

private:
    int FRowHeight = 0;
    bool FRowHeightSet = false;
};
