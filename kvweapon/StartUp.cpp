#include "StartUp.h"

#include "kvweapon.h"

#include "KvVersion.h"

#include <QApplication>
#include <QThreadPool>

void SetUpEditorApplication() {
    QApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    QApplication::setApplicationVersion(QString::fromLatin1(kKvVersion));
    // Qt splits a larger fill across the global pool, a thread per processor, started by
    // the first paint; a window this small gains nothing from them and starts later for them.
    // The one it keeps is started now, beside the making of the window, not inside its paint.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    QThreadPool::globalInstance()->start([] {});
}

void StartEditor(TVoVodariZoForm& Form, const QStringList& Arguments) {
    // Shown first: the document exists from then on, and a load error has a window to face.
    Form.show();
    // A "--" before the file lets a name that starts with a dash through as a name.
    const qsizetype file = Arguments.size() > 1 && Arguments.at(1) == "--" ? 2 : 1;
    if (Arguments.size() > file)
        Form.OpenFile(Arguments.at(file));
}
