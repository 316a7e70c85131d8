/*
 * Hands out, resizes and frees raw blocks, choosing between the ordinary heap and direct kernel
 * mappings by the block's size alone. No header records which was used, so a caller must pass back
 * the exact byte count it asked for. Failures surface as std::bad_alloc.
 */
#include "LargeArrayAllocator.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace dozuv {
namespace {
constexpr std::size_t kLarge = std::size_t{1} << 20;
constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Fresh zeroed pages for `bytes`, starting at a huge-page boundary so that the kernel can back
// the whole block with huge pages (a hint: without them all still works).
void* mapAligned(std::size_t bytes) {
    // The extra 2 MiB guarantees a boundary inside the area: a start at 5 MiB is rounded up to 6
    // MiB, and the unused head and tail are unmapped below.
    const std::size_t span = bytes + kHugePage;
    void* area = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED) throw std::bad_alloc();
    char* start = static_cast<char*>(area);
    char* aligned = reinterpret_cast<char*>(
        (reinterpret_cast<std::uintptr_t>(start) + kHugePage - 1) & ~std::uintptr_t{kHugePage - 1});
    const std::size_t pageSize = 4096;
    char* used = aligned + (bytes + pageSize - 1) / pageSize * pageSize;
    if (aligned > start) munmap(start, static_cast<std::size_t>(aligned - start));
    if (start + span > used) munmap(used, static_cast<std::size_t>(start + span - used));
#ifdef MADV_HUGEPAGE
    madvise(aligned, bytes, MADV_HUGEPAGE);
#endif
    return aligned;
}
} // namespace

void* allocateLargeArray(std::size_t bytes, bool zeroed) {
    if (bytes < kLarge) {
        // A request for 0 bytes takes one, because malloc(0) may return null, which would look
        // like failure.
        void* block =
            zeroed ? std::calloc(bytes == 0 ? 1 : bytes, 1) : std::malloc(bytes == 0 ? 1 : bytes);
        if (block == nullptr) throw std::bad_alloc();
        return block;
    }
    // Fresh anonymous pages are zero already, so `zeroed` needs no work here.
    return mapAligned(bytes);
}

void freeLargeArray(void* block, std::size_t bytes) {
    if (block == nullptr) return;
    if (bytes < kLarge) {
        std::free(block);
    } else {
        munmap(block, bytes);
    }
}

void* reallocateLargeArray(void* block, std::size_t oldBytes, std::size_t usedBytes,
                           std::size_t newBytes) {
    if (block != nullptr && oldBytes >= kLarge && newBytes >= kLarge) {
        // The pages move to a fresh aligned place, which the move then replaces.
        void* target = mapAligned(newBytes);
        void* moved = mremap(block, oldBytes, newBytes, MREMAP_MAYMOVE | MREMAP_FIXED, target);
        if (moved == MAP_FAILED) {
            munmap(target, newBytes);
            throw std::bad_alloc();
        }
#ifdef MADV_HUGEPAGE
        madvise(moved, newBytes, MADV_HUGEPAGE);
#endif
        return moved;
    }
    void* fresh = allocateLargeArray(newBytes, false);
    // The guard keeps a null `block` away from memcpy.
    if (usedBytes > 0) std::memcpy(fresh, block, usedBytes);
    freeLargeArray(block, oldBytes);
    return fresh;
}

} // namespace dozuv
