// The floor for a start: a bare window of the editor's size that shows one label.

#include "FirstPaint.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(415, 301);
    QLabel label(QStringLiteral("Weapons:"), &window);
    label.move(8, 8);
    new TFirstPaint(&window);
    window.show();
    return QApplication::exec();
}
