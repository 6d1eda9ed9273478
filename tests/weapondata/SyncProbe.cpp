#include "SyncProbe.h"

#include <dlfcn.h>

namespace kvtest {
std::function<int(int Descriptor)> SyncProbe;

int RealSync(int Descriptor) {
    using TSync = int (*)(int);
    static const auto real = reinterpret_cast<TSync>(dlsym(RTLD_NEXT, "fsync"));
    return real(Descriptor);
}
} // namespace kvtest

extern "C" int fsync(int Descriptor) {
    return kvtest::SyncProbe ? kvtest::SyncProbe(Descriptor) : kvtest::RealSync(Descriptor);
}
