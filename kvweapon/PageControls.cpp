/*
 * Creates a page's group box and connects its edit signals to a callback.
 */
#include "PageControls.h"

#include <QCheckBox>

QGroupBox* CreatePageGroup(QWidget* Page, const char* Name, const char* Caption, int Width,
                           int Height) {
    auto* group = new QGroupBox(QString::fromUtf8(Caption), Page);
    group->setObjectName(QLatin1String(Name));
    group->setGeometry(0, 0, Width, Height);
    return group;
}

void ReportEdits(QWidget* Page, const std::function<void()>& Edited) {
    // The search covers nested children but only those existing now, so call this after the page's
    // controls are built.
    for (QLineEdit* edit : Page->findChildren<QLineEdit*>())
        QObject::connect(edit, &QLineEdit::textChanged, Page, Edited);
    for (QCheckBox* box : Page->findChildren<QCheckBox*>())
        QObject::connect(box, &QCheckBox::toggled, Page, Edited);
}
