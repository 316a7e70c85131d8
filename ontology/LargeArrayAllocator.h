#pragma once

#include <cstddef>
#include <new>

namespace dozuv {

/// Memory for large flat arrays (the term store's nodes and indexes). Blocks of a megabyte
/// and more come straight from the kernel, zero-filled, and are asked for in huge pages:
/// random access to tables of many megabytes then costs far fewer page faults and TLB
/// misses. Smaller blocks come from the ordinary heap.
void* allocateLargeArray(std::size_t bytes, bool zeroed);
void freeLargeArray(void* block, std::size_t bytes);
/// Moves a block of `oldBytes` (from allocateLargeArray, or null when 0) whose first `usedBytes`
/// matter to a block of `newBytes` (not fewer than `usedBytes`). Between large blocks the
/// kernel moves the pages: nothing is copied.
void* reallocateLargeArray(void* block, std::size_t oldBytes, std::size_t usedBytes,
                           std::size_t newBytes);

/// A standard allocator over allocateLargeArray, for std::vector.
template <class T> struct LargeArrayAllocator {
    using value_type = T;
    LargeArrayAllocator() = default;
    template <class U> LargeArrayAllocator(const LargeArrayAllocator<U>&) {}
    T* allocate(std::size_t n) {
        return static_cast<T*>(allocateLargeArray(n * sizeof(T), false));
    }
    void deallocate(T* block, std::size_t n) { freeLargeArray(block, n * sizeof(T)); }
    template <class U> bool operator==(const LargeArrayAllocator<U>&) const { return true; }
};

} // namespace dozuv
