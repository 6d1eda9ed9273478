#include "SaveInterruption.h"

#include "FileSystemPort.h"
#include "InterruptionState.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace {
// The open holds, the signal kept for the last one to end the program by, and whether the
// program is ending, in one word.
constexpr std::uint32_t kCountMask = 0xFFFF;
constexpr int kSignalShift = 16;
constexpr std::uint32_t kSignalMask = 0xFF << kSignalShift;
constexpr std::uint32_t kEnding = 1u << 31;
std::atomic<std::uint32_t> State{0};
static_assert(std::atomic<std::uint32_t>::is_always_lock_free);

// A noted path: free, being written or forgotten, noted, or being removed by the handler.
enum ESlot : int { kFree, kBusy, kNoted, kRemoving };
struct TSlot {
    std::atomic<int> State{kFree};
    char Path[8192];
};
// Saves at once in one process, each with its temporary file and perhaps a scratch file.
TSlot Slots[16];
static_assert(std::atomic<int>::is_always_lock_free);

[[noreturn]] void Fail(int Error) {
    throw ESystemError(std::generic_category().message(Error));
}
} // namespace

namespace interruption {
bool KeepWhileHeld(int Signal) noexcept {
    std::uint32_t state = State.load();
    for (;;) {
        if (state & kEnding)
            return true; // another thread is ending the program already
        std::uint32_t next = state | kEnding;
        if (state & kCountMask) {
            // The first signal counts; later ones change nothing.
            next =
                state & kSignalMask
                    ? state
                    : state | ((static_cast<std::uint32_t>(Signal) << kSignalShift) & kSignalMask);
        }
        if (State.compare_exchange_weak(state, next))
            return (state & kCountMask) != 0;
    }
}

bool ClaimEnding() noexcept {
    std::uint32_t state = State.load();
    for (;;) {
        if (state & kCountMask)
            return false;
        if (State.compare_exchange_weak(state, state | kEnding))
            return (state & kEnding) == 0;
    }
}

void RemoveNotedFiles() noexcept {
    for (TSlot& slot : Slots) {
        int noted = kNoted;
        if (slot.State.compare_exchange_strong(noted, kRemoving))
            RemoveNotedPath(slot.Path);
    }
}
} // namespace interruption

TInterruptionHold::TInterruptionHold() noexcept {
    std::uint32_t state = State.load();
    for (;;) {
        if (state & kEnding)
            interruption::WaitForEnd();
        if (State.compare_exchange_weak(state, state + 1))
            return;
    }
}

TInterruptionHold::~TInterruptionHold() {
    std::uint32_t state = State.load();
    for (;;) {
        std::uint32_t next = state - 1;
        const bool last = (state & kCountMask) == 1;
        // The last hold ends the program by the signal that came while it was held.
        if (last && (state & kSignalMask))
            next = (next & ~kSignalMask) | kEnding;
        if (State.compare_exchange_weak(state, next)) {
            if (next & kEnding && !(state & kEnding)) {
                interruption::RemoveNotedFiles();
                interruption::EndBy(static_cast<int>((state & kSignalMask) >> kSignalShift));
            }
            return;
        }
    }
}

void TNotedFile::Note(const std::string& Path) {
    Forget();
    if (Path.size() >= sizeof Slots[0].Path)
        Fail(ENAMETOOLONG);
    for (int i = 0; i < static_cast<int>(std::size(Slots)); ++i) {
        int free = kFree;
        if (Slots[i].State.compare_exchange_strong(free, kBusy)) {
            std::memcpy(Slots[i].Path, Path.c_str(), Path.size() + 1);
            Slots[i].State.store(kNoted);
            FSlot = i;
            return;
        }
    }
    Fail(EMFILE);
}

void TNotedFile::Forget() noexcept {
    if (FSlot < 0)
        return;
    TSlot& slot = Slots[FSlot];
    FSlot = -1;
    int noted = kNoted;
    // A slot the handler is removing stays its: the program is ending.
    if (slot.State.compare_exchange_strong(noted, kBusy))
        slot.State.store(kFree);
}
