#pragma once

#include <functional>

// Whether the desktop asks programs for high contrast: on Windows its high-contrast setting;
// elsewhere a high-contrast GTK theme chosen by name (GTK_THEME, as GNOME's "HighContrast"
// and "HighContrastInverse"), the one place Qt 6.4 programs can read it.
bool HighContrastChosen();

// What the window asks: HighContrastChosen by default. Returns the one replaced, so a test
// can answer and then put it back.
using TContrastProbe = std::function<bool()>;
TContrastProbe ReplaceContrastProbe(TContrastProbe Probe);
bool AsksHighContrast();
