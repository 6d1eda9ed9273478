#include "ControlText.h"

#include "Cp1252.h"

#include <QComboBox>
#include <QLineEdit>

QString ControlText(const QWidget* Control) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(Control))
        return edit->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(Control))
        return combo->currentText();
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
