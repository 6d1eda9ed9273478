#include "InterruptionState.h"
#include "SaveInterruption.h"

#include <cerrno>
#include <csignal>
#include <pthread.h>
#include <unistd.h>

namespace {
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Runs on whichever thread the system picks. While a hold is open anywhere the signal is
// only kept, and the last hold to close ends the program by it.
extern "C" void OnInterruption(int Signal) {
    const int error = errno;
    if (!interruption::KeepWhileHeld(Signal)) {
        interruption::RemoveNotedFiles();
        interruption::EndBy(Signal);
    }
    errno = error;
}
} // namespace

void RemoveTemporaryFileOnInterruption() {
    struct sigaction action {};
    action.sa_handler = OnInterruption;
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals)
        sigaddset(&action.sa_mask, signal);
    // A kept signal must not cut the save's own calls short.
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals) {
        struct sigaction before {};
        // A signal the program was started to ignore (nohup) stays ignored.
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler != SIG_IGN)
            sigaction(signal, &action, nullptr);
    }
}

namespace interruption {
void RemoveNotedPath(const char* Utf8Path) noexcept {
    unlink(Utf8Path);
}

void EndBy(int Signal) noexcept {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(Signal, &action, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, Signal);
    // Inside the handler the signal is blocked; the default action takes it at once.
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    raise(Signal);
    _exit(128 + Signal);
}

void WaitForEnd() noexcept {
    for (;;)
        pause();
}
} // namespace interruption
