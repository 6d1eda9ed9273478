// The editor's start as the program makes it, reporting its first painted window.

#include "FirstPaint.h"

#include "StartUp.h"
#include "kvweapon.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    SetUpEditorApplication();
    TVoVodariZoForm VoVodariZoForm;
    new TFirstPaint(&VoVodariZoForm);
    VoVodariZoForm.show();
    return QApplication::exec();
}
