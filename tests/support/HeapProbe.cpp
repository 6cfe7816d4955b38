// The test binaries' one replacement of the global operator new and delete: it counts
// allocations while an AllocationCounter lives, keeps a running total of the bytes in use and
// overwrites what is deleted. Each block carries its size in a header as wide as the largest fundamental
// alignment, so the pointers handed out stay aligned as malloc's are.
#include "support/HeapUsage.h"
#include "realtime/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace
{
std::atomic<std::ptrdiff_t> bytesInUse { 0 };
std::atomic<long> allocations { 0 };
std::atomic<bool> counting { false };
constexpr std::size_t headerBytes = alignof (std::max_align_t);
constexpr int deadByte = 0xdd;

void* allocate (std::size_t size)
{
    if (counting.load (std::memory_order_relaxed))
        allocations.fetch_add (1, std::memory_order_relaxed);

    auto* base = static_cast<unsigned char*> (std::malloc (size + headerBytes));

    if (base == nullptr)
        throw std::bad_alloc();

    *reinterpret_cast<std::size_t*> (base) = size;
    bytesInUse.fetch_add (static_cast<std::ptrdiff_t> (size), std::memory_order_relaxed);
    return base + headerBytes;
}

void release (void* p) noexcept
{
    if (p == nullptr)
        return;

    auto* base = static_cast<unsigned char*> (p) - headerBytes;
    const auto size = *reinterpret_cast<std::size_t*> (base);
    bytesInUse.fetch_sub (static_cast<std::ptrdiff_t> (size), std::memory_order_relaxed);
    // a dead object's virtual functions then lead nowhere: a listener left behind by a closed
    // editor crashes the first time it is called instead of running on stale memory
    std::memset (p, deadByte, size);
    std::free (base);
}
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void operator delete (void* p) noexcept { release (p); }
void operator delete[] (void* p) noexcept { release (p); }
void operator delete (void* p, std::size_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t) noexcept { release (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { release (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { release (p); }

std::ptrdiff_t liveHeapBytes() { return bytesInUse.load(); }

AllocationCounter::AllocationCounter()
{
    allocations = 0;
    counting = true;
}

AllocationCounter::~AllocationCounter() { counting = false; }

long AllocationCounter::count() const { return allocations.load(); }
