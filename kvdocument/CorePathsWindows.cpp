#include "CorePaths.h"

#include <QDir>

// With the system's own separators: the core names the path in its messages as it got it.
std::string ToCorePath(const QString& Path) {
    return QDir::toNativeSeparators(Path).toUtf8().toStdString();
}

QString FromCoreText(const char* Text) {
    return QString::fromUtf8(Text);
}
