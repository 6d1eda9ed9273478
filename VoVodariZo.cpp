#include "kvweapon.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(kApplicationTitle);
    TVoVodariZoForm VoVodariZoForm;
    VoVodariZoForm.show();
    return QApplication::exec();
}
