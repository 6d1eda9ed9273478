#pragma once

#include "SharedFixtures.h"

#include <QProcess>
#include <QString>
#include <QStringList>

// Another program changes the open file meanwhile: kvw, run as a user runs it beside the
// window. The test target defines KVW_PATH. True when it ran and succeeded.
inline bool RunKvw(const QStringList& Arguments) {
    QProcess kvw;
    kvw.start(QStringLiteral(KVW_PATH), Arguments);
    return kvw.waitForFinished(30000) && kvw.exitStatus() == QProcess::NormalExit &&
           kvw.exitCode() == 0;
}
