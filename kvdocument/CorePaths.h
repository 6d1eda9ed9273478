#pragma once

#include <QString>

#include <string>

// Paths and messages cross into the core as the bytes the file system takes: the local
// 8-bit encoding on POSIX systems, UTF-8 on Windows, whose core turns it into wide strings.
std::string ToCorePath(const QString& Path);
QString FromCoreText(const char* Text);
