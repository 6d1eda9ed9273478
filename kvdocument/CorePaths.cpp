/*
 * Qt does both conversions; `Q_OS_WIN` picks the encoding at compile time, so both directions must
 * change together.
 */
#include "CorePaths.h"

#include <QFile>

std::string ToCorePath(const QString& Path) {
#ifdef Q_OS_WIN
    return Path.toUtf8().toStdString();
#else
    return QFile::encodeName(Path).toStdString();
#endif
}

QString FromCoreText(const char* Text) {
#ifdef Q_OS_WIN
    return QString::fromUtf8(Text);
#else
    return QString::fromLocal8Bit(Text);
#endif
}
