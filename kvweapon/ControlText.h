#pragma once

#include "FieldEdit.h"

#include <QString>

#include <string>
#include <string_view>

class QWidget;

// The text of an edit or of a combo box (its edit text when it allows typing).
QString ControlText(const QWidget* Control);
void SetControlText(QWidget* Control, const QString& Text);

// The same as 8-bit field values of the file.
std::string ControlBytes(const QWidget* Control);
void SetControlBytes(QWidget* Control, std::string_view Bytes);
// A message of the core that quotes values' bytes, in UTF-8 as the window shows messages.
std::string ValueMessageText(std::string_view Message);

// The bytes of what the user typed into Control, the value of Field; throws EFieldEdit for
// a character the file's code page has no byte for, rather than write another.
std::string TypedControlBytes(const QWidget* Control, std::string_view Field);

// Compose(), with a refusal's message (field names and the value's bytes) made text.
template <class TCompose> auto WithTextOfValues(TCompose Compose) -> decltype(Compose()) {
    try {
        return Compose();
    } catch (const EFieldEdit& error) {
        throw EFieldEdit(ValueMessageText(error.what()));
    }
}
