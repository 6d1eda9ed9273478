#pragma once

class QTabWidget;

// Keeps the pages whose tabs are hidden out of reach. The tab bar's arrow keys and wheel,
// and Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDn and Ctrl+PgUp from anywhere in Pages' window,
// move between the shown pages only; a hidden page brought to the front any other way
// gives way to the page that was in front.
void KeepHiddenPagesOutOfReach(QTabWidget* Pages);

// The shown page Step places away from the one in front (+1 the next, -1 the one before),
// going round past the ends when Wrap; -1 when there is none.
int ShownPageAfter(const QTabWidget* Pages, int Step, bool Wrap);
