#pragma once

#include <windows.h>

// The calls that put a saved file in place on Windows, reached through here so that tests
// can play the rare failures the system reports half way.
struct TWindowsSaveCalls {
    decltype(&ReplaceFileW) Replace = &ReplaceFileW;
    decltype(&MoveFileExW) Move = &MoveFileExW;
};

TWindowsSaveCalls& WindowsSaveCalls();
