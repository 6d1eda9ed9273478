#pragma once

#include <functional>

// Every fsync of a core test program on POSIX comes here first, so a test can watch or
// fail it; empty, the system's own runs. Likewise every file mkostemps creates is shown to
// CreateProbe once it exists.
namespace kvtest {
extern std::function<int(int Descriptor)> SyncProbe;
int RealSync(int Descriptor);
extern std::function<void(const char* Path)> CreateProbe;
} // namespace kvtest
