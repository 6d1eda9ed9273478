/*
 * Defines fsync and mkostemps in the test program, so calls bound to those names arrive here and
 * reach the probes, with the system's versions looked up by dlsym.
 */
#include "SyncProbe.h"

#include <dlfcn.h>

namespace kvtest {
std::function<int(int Descriptor)> SyncProbe;
std::function<void(const char* Path)> CreateProbe;

int RealSync(int Descriptor) {
    using TSync = int (*)(int);
    // RTLD_NEXT searches past this program's own fsync, which would otherwise call itself without
    // end.
    static const auto real = reinterpret_cast<TSync>(dlsym(RTLD_NEXT, "fsync"));
    return real(Descriptor);
}
} // namespace kvtest

extern "C" int fsync(int Descriptor) {
    return kvtest::SyncProbe ? kvtest::SyncProbe(Descriptor) : kvtest::RealSync(Descriptor);
}

extern "C" int mkostemps(char* Template, int SuffixLength, int Flags) {
    using TCreate = int (*)(char*, int, int);
    static const auto real = reinterpret_cast<TCreate>(dlsym(RTLD_NEXT, "mkostemps"));
    const int descriptor = real(Template, SuffixLength, Flags);
    if (descriptor >= 0 && kvtest::CreateProbe)
        kvtest::CreateProbe(Template);
    return descriptor;
}
