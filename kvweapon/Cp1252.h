#pragma once

#include <QString>

#include <string>
#include <string_view>

// The file's bytes as Windows-1252 text and back. The five bytes Windows-1252 leaves
// undefined map to the C1 control characters of the same value, so every byte
// survives the round trip; a character Windows-1252 cannot hold becomes "?".
QString FromCp1252(std::string_view Bytes);
std::string ToCp1252(const QString& Text);
