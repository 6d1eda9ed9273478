// Preloaded into kvw by SaveGuardTest: the first flush to the disk marks that the save has
// written its bytes and then waits, so that the test can interrupt the save right there.
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

extern "C" int fsync(int Descriptor) {
    if (const char* mark = std::getenv("KV_TEST_FLUSH_MARK")) {
        const int file = open(mark, O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        if (file >= 0)
            close(file);
        // Long enough for any test machine; a kvw that ignores the signal ends here.
        for (int i = 0; i < 600; ++i)
            usleep(100000);
        _exit(99);
    }
    using TSync = int (*)(int);
    static const auto real = reinterpret_cast<TSync>(dlsym(RTLD_NEXT, "fsync"));
    return real(Descriptor);
}
