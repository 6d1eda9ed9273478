#include "FailingAllocation.h"

#include <cstdlib>
#include <new>

namespace kvtest {
std::atomic<bool> FailAllocations{false};
} // namespace kvtest

namespace {
void* Allocate(std::size_t Size) {
    if (kvtest::FailAllocations)
        throw std::bad_alloc();
    if (void* memory = std::malloc(Size ? Size : 1))
        return memory;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t Size, std::align_val_t Alignment) {
    if (kvtest::FailAllocations)
        throw std::bad_alloc();
    const auto alignment = static_cast<std::size_t>(Alignment);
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
