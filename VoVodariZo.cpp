#include "StartUp.h"
#include "kvweapon.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(kApplicationTitle);
    TVoVodariZoForm VoVodariZoForm;
    StartEditor(VoVodariZoForm, QApplication::arguments());
    return QApplication::exec();
}
