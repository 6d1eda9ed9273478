#pragma once

class QWidget;

// Makes a window about to be shown the first time fit its screen's free area (taskbars and
// panels aside), frame included: no larger than that area, moved into it where it would
// stick out. A window that fits is left as it is. At a high DPI a size chosen in device-
// independent pixels can be wider than the screen.
void FitOnScreen(QWidget& Window);
