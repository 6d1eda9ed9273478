/*
 * Exchanges paths and text with the core as UTF-8 both ways.
 */
#include "CorePaths.h"

std::string ToCorePath(const QString& Path) {
    return Path.toUtf8().toStdString();
}

QString FromCoreText(const char* Text) {
    return QString::fromUtf8(Text);
}
