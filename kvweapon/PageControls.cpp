#include "PageControls.h"

QGroupBox* CreatePageGroup(QWidget* Page, const char* Name, const char* Caption, int Width,
                           int Height) {
    auto* group = new QGroupBox(QString::fromUtf8(Caption), Page);
    group->setObjectName(QLatin1String(Name));
    group->setGeometry(0, 0, Width, Height);
    return group;
}
