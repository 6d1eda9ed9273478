#pragma once

class QComboBox;

// A combo box the user types into, whose items only suggest values: typing may be
// completed from the items, but the text never changes letter case, and never becomes
// an item, unless the user typed it so. Return adds nothing to the items.
void MakeTypedComboBox(QComboBox* Box);
