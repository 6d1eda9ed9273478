#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

// The file's bytes as Windows-1252 text and back. The five bytes Windows-1252 leaves
// undefined map to the C1 control characters of the same value, so every byte
// survives the round trip; a character Windows-1252 cannot hold becomes "?".
QString FromCp1252(std::string_view Bytes);
std::string ToCp1252(const QString& Text);

// The check of a value the user typed, in either window: its bytes, or nullopt with
// Problem saying which character the file's code page has no byte for.
std::optional<std::string> TypedBytes(const QString& Text, std::string* Problem = nullptr);
