#include "SaveInterruption.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <pthread.h>
#include <unistd.h>

namespace {
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Read by the signal handler: a fixed buffer, and a flag set only once the path is whole.
char NotedPath[4096];
volatile std::sig_atomic_t Noted = 0;

extern "C" void RemoveAndEnd(int Signal) {
    if (Noted)
        unlink(NotedPath);
    // The handler was reset to the default on entry, and the signal is blocked until the
    // handler returns: then it ends the program as it would have without us.
    raise(Signal);
}

sigset_t Interruptions() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kSignals)
        sigaddset(&set, signal);
    return set;
}
} // namespace

void RemoveTemporaryFileOnInterruption() {
    struct sigaction action {};
    action.sa_handler = RemoveAndEnd;
    action.sa_mask = Interruptions();
    action.sa_flags = SA_RESETHAND;
    for (const int signal : kSignals) {
        struct sigaction before {};
        // A signal the program was started to ignore (nohup) stays ignored.
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler != SIG_IGN)
            sigaction(signal, &action, nullptr);
    }
}

void NoteTemporaryFile(const std::string& Path) noexcept {
    Noted = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (Path.size() >= sizeof NotedPath)
        return;
    std::memcpy(NotedPath, Path.c_str(), Path.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    Noted = 1;
}

void ForgetTemporaryFile() noexcept {
    Noted = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

static_assert(sizeof(sigset_t) <= 128);

TInterruptionHold::TInterruptionHold() noexcept {
    const sigset_t held = Interruptions();
    pthread_sigmask(SIG_BLOCK, &held, reinterpret_cast<sigset_t*>(FSaved));
}

TInterruptionHold::~TInterruptionHold() {
    pthread_sigmask(SIG_SETMASK, reinterpret_cast<const sigset_t*>(FSaved), nullptr);
}
