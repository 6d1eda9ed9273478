#include "EntryComboBox.h"

void TEntryComboBox::showPopup() {
    emit dropDown();
    QComboBox::showPopup();
}
