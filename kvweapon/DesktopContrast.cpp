/*
 * Answers whether high contrast is wanted through one shared, replaceable probe, which starts out
 * as the platform's own check.
 */
#include "DesktopContrast.h"

#include <QByteArray>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include <utility>

namespace {
TContrastProbe& Probe() {
    static TContrastProbe probe = HighContrastChosen;
    return probe;
}
} // namespace

bool HighContrastChosen() {
#ifdef Q_OS_WIN
    HIGHCONTRASTW setting{};
    // The size must be set before the call; a failed call counts as no high contrast.
    setting.cbSize = sizeof setting;
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, setting.cbSize, &setting, 0) &&
           (setting.dwFlags & HCF_HIGHCONTRASTON) != 0;
#else
    // A theme name may carry a variant after a colon ("HighContrast:dark").
    return qgetenv("GTK_THEME").toLower().contains("highcontrast");
#endif
}

TContrastProbe ReplaceContrastProbe(TContrastProbe Replacement) {
    return std::exchange(Probe(), std::move(Replacement));
}

bool AsksHighContrast() {
    // An empty probe answers false, since calling it would throw.
    return Probe() && Probe()();
}
