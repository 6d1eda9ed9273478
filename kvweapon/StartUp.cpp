#include "StartUp.h"

#include "kvweapon.h"

void StartEditor(TVoVodariZoForm& Form, const QStringList& Arguments) {
    // Shown first: the document exists from then on, and a load error has a window to face.
    Form.show();
    // A "--" before the file lets a name that starts with a dash through as a name.
    const qsizetype file = Arguments.size() > 1 && Arguments.at(1) == "--" ? 2 : 1;
    if (Arguments.size() > file)
        Form.OpenFile(Arguments.at(file));
}
