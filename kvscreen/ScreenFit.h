#pragma once

class QWidget;

// Makes a window being shown the first time fit its screen's free area (taskbars and panels
// aside), frame included: no larger than that area (nor smaller than the window's least size),
// and at its own place unless part of it would be off the area there: then as near to it as
// the area allows. At a high DPI a size chosen in device-independent pixels can be wider than
// the screen.
void FitOnScreen(QWidget& Window);
