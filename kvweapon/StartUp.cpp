#include "StartUp.h"

#include "kvweapon.h"

void StartEditor(TVoVodariZoForm& Form, const QStringList& Arguments) {
    // Shown first: the document exists from then on, and a load error has a window to face.
    Form.show();
    if (Arguments.size() > 1)
        Form.OpenFile(Arguments.at(1));
}
