/*
 * Converts paths and core text between Qt strings and the platform's local encoding.
 */
#include "CorePaths.h"

#include <QFile>

std::string ToCorePath(const QString& Path) {
    return QFile::encodeName(Path).toStdString();
}

QString FromCoreText(const char* Text) {
    return QString::fromLocal8Bit(Text);
}
