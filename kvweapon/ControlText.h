#pragma once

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
