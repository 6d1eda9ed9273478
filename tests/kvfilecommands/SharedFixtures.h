#pragma once

#include <QString>

// A fixture of tests/data/kvfilecommands, which both windows' tests share.
inline QString SharedFixture(const QString& Name) {
    return QStringLiteral(KV_TEST_DATA_DIR "/kvfilecommands/") + Name;
}
