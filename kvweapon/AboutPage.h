#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;

// The About page (TabSheet5): the program's picture.
class TAboutPage : public QWidget {
public:
    explicit TAboutPage(QWidget* Parent = nullptr);

    QGroupBox* GroupBox5{};
    QLabel* AboutImage{};
};
