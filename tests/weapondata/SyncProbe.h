#pragma once

#include <functional>

// Every fsync of a core test program on POSIX comes here first, so a test can watch or
// fail it; empty, the system's own runs.
namespace kvtest {
extern std::function<int(int Descriptor)> SyncProbe;
int RealSync(int Descriptor);
} // namespace kvtest
