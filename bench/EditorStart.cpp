// The editor's start as the program makes it, reporting its first painted window.

#include "FirstPaint.h"
#include "FontSetUp.h"

#include "StartUp.h"
#include "kvweapon.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    TFontSetUp fonts;
    QApplication application(argc, argv);
    SetUpEditorApplication();
    fonts.Wait();
    TVoVodariZoForm VoVodariZoForm;
    new TFirstPaint(&VoVodariZoForm);
    VoVodariZoForm.show();
    return QApplication::exec();
}
