#include "TypedComboBox.h"

#include <QComboBox>
#include <QCompleter>

void MakeTypedComboBox(QComboBox* Box) {
    Box->setEditable(true);
    Box->setInsertPolicy(QComboBox::NoInsert);
    // The box's own completer ignores letter case, and on Return or focus-out the box
    // then takes the item that matches that way: a stored "pro" would turn into "PRO".
    // A case-sensitive completer also makes the box match its items case-sensitively.
    auto* completer = new QCompleter(Box->model(), Box);
    completer->setCaseSensitivity(Qt::CaseSensitive);
    completer->setCompletionMode(QCompleter::InlineCompletion);
    completer->setCompletionColumn(Box->modelColumn());
    Box->setCompleter(completer);
}
