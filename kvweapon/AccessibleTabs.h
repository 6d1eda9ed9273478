#pragma once

// Has assistive technology read tab bars through TAccessibleTabBar (AccessibleTabs.cpp):
// a hidden tab is reported as not showing, and pressing it does nothing.
void InstallAccessibleTabs();
