#pragma once

#include <QComboBox>

// A pick-only entry list that announces when its list is about to open, so the
// pages can be committed before the user sees the refreshed names.
class TEntryComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;

signals:
    void dropDown();
};
