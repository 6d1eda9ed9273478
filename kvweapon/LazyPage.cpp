#include "LazyPage.h"

void TLazyPage::Build() {
    if (FBuilt)
        return;
    FBuilt = true;
    MakeControls();
    emit Built();
}

void TLazyPage::setVisible(bool Visible) {
    if (Visible)
        Build();
    QWidget::setVisible(Visible);
}
