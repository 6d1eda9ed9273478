/*
 * Reads and writes the text of a control held as a plain QWidget, finding by qobject_cast whether
 * it is a line edit or a combo box. The byte versions go through the same two functions and add
 * the code page conversion.
 */
#include "ControlText.h"

#include "Cp1252.h"

#include "FieldEdit.h"
#include "Text1252.h"

#include <QComboBox>
#include <QLineEdit>

#include <optional>
#include <utility>

QString ControlText(const QWidget* Control) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(Control))
        return edit->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(Control))
        return combo->currentText();
    // Another kind of widget, or null, reads as empty; SetControlText ignores both.
    return {};
}

void SetControlText(QWidget* Control, const QString& Text) {
    if (auto* edit = qobject_cast<QLineEdit*>(Control))
        edit->setText(Text);
    else if (auto* combo = qobject_cast<QComboBox*>(Control))
        combo->setCurrentText(Text);
}

std::string ControlBytes(const QWidget* Control) {
    return ToCp1252(ControlText(Control));
}

void SetControlBytes(QWidget* Control, std::string_view Bytes) {
    SetControlText(Control, FromCp1252(Bytes));
}

std::string TypedControlBytes(const QWidget* Control, std::string_view Field) {
    const QString text = ControlText(Control);
    std::string problem;
    // ControlBytes would turn an unrepresentable character into "?"; here no bytes come back and
    // the value is refused.
    std::optional<std::string> bytes = TypedBytes(text, &problem);
    if (!bytes)
        throw EFieldEdit(std::string(Field) + "=" + text.toStdString() + ": " + problem);
    return std::move(*bytes);
}

std::string ValueMessageText(std::string_view Message) {
    return Utf8From1252(Message);
}
