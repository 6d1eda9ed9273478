#include "CommandLine.h"
#include "KvVersion.h"
#include "SaveInterruption.h"
#include "StartUp.h"
#include "kvweapon.h"

#include <QApplication>

#include <iostream>

int main(int argc, char* argv[]) {
    // Before QApplication: it needs a display, and --help or --version must not.
    switch (EditorRequest(argc, argv)) {
    case TEditorRequest::Help:
        std::cout << EditorUsage(argc > 0 ? argv[0] : "VoVodariZo");
        return 0;
    case TEditorRequest::Version:
        std::cout << EditorVersion();
        return 0;
    case TEditorRequest::Start:
        break;
    }
    // Before any thread starts: an interrupted save leaves no file behind and no file cut.
    RemoveTemporaryFileOnInterruption();
    QApplication application(argc, argv);
    SetUpEditorApplication();
    TVoVodariZoForm VoVodariZoForm;
    StartEditor(VoVodariZoForm, QApplication::arguments());
    return QApplication::exec();
}
