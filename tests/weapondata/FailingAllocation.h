#pragma once

#include <atomic>

// Every operator new of the core's test program fails with std::bad_alloc while this is
// set, as it would when memory runs out.
namespace kvtest {
extern std::atomic<bool> FailAllocations;
} // namespace kvtest
