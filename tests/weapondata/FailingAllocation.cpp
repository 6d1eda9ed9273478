/*
 * Replaces the global new and delete operators with ones built on the C heap, so that one flag can
 * make allocation fail throughout the program. The throwing forms of new go through Allocate or
 * AllocateAligned, which read the flag before they ask for memory; the nothrow forms end in the
 * same two and turn the exception into a null pointer. The delete forms all call std::free, which
 * fits memory from both malloc and aligned_alloc.
 */
#include "FailingAllocation.h"

#include <cstdlib>
#include <new>

namespace kvtest {
// Constant-initialized to false, so allocations made by static initializers before main already
// read a valid value.
std::atomic<bool> FailAllocations{false};
} // namespace kvtest

namespace {
void* Allocate(std::size_t Size) {
    if (kvtest::FailAllocations)
        throw std::bad_alloc();
    // Zero bytes are asked for as one: malloc(0) may return null, which would be taken for
    // exhausted memory here, while operator new must give a non-null pointer.
    if (void* memory = std::malloc(Size ? Size : 1))
        return memory;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t Size, std::align_val_t Alignment) {
    if (kvtest::FailAllocations)
        throw std::bad_alloc();
    const auto alignment = static_cast<std::size_t>(Alignment);
    // C11's aligned_alloc wants a size that is a multiple of the alignment, so it is rounded up:
    // 20 bytes at alignment 16 give (20 + 15) / 16 = 2 blocks, 32 bytes.
    if (void* memory =
            std::aligned_alloc(alignment, (Size + alignment - 1) / alignment * alignment))
        return memory;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t Size) {
    return Allocate(Size);
}
void* operator new[](std::size_t Size) {
    return Allocate(Size);
}
void* operator new(std::size_t Size, std::align_val_t Alignment) {
    return AllocateAligned(Size, Alignment);
}
void* operator new[](std::size_t Size, std::align_val_t Alignment) {
    return AllocateAligned(Size, Alignment);
}
// The nothrow forms too: the library's own (std::stable_sort's buffer) would otherwise come
// from the runtime's allocator and be freed by ours.
void* operator new(std::size_t Size, const std::nothrow_t&) noexcept {
    // The exception has to end here, because leaving a noexcept function with it would call
    // std::terminate.
    try {
        return Allocate(Size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t Size, const std::nothrow_t&) noexcept {
    return operator new(Size, std::nothrow);
}
void* operator new(std::size_t Size, std::align_val_t Alignment, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(Size, Alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t Size, std::align_val_t Alignment, const std::nothrow_t&) noexcept {
    return operator new(Size, Alignment, std::nothrow);
}
void operator delete(void* Memory, const std::nothrow_t&) noexcept {
    std::free(Memory);
}
void operator delete[](void* Memory, const std::nothrow_t&) noexcept {
    std::free(Memory);
}
void operator delete(void* Memory, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(Memory);
}
void operator delete[](void* Memory, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(Memory);
}
void operator delete(void* Memory) noexcept {
    std::free(Memory);
}
void operator delete[](void* Memory) noexcept {
    std::free(Memory);
}
void operator delete(void* Memory, std::size_t) noexcept {
    std::free(Memory);
}
void operator delete[](void* Memory, std::size_t) noexcept {
    std::free(Memory);
}
void operator delete(void* Memory, std::align_val_t) noexcept {
    std::free(Memory);
}
void operator delete[](void* Memory, std::align_val_t) noexcept {
    std::free(Memory);
}
void operator delete(void* Memory, std::size_t, std::align_val_t) noexcept {
    std::free(Memory);
}
void operator delete[](void* Memory, std::size_t, std::align_val_t) noexcept {
    std::free(Memory);
}
