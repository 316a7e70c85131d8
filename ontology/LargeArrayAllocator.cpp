#include "LargeArrayAllocator.h"

#include <sys/mman.h>

#include <cstdlib>

namespace dozuv {
namespace {
constexpr std::size_t kLarge = std::size_t{1} << 20;
} // namespace

void* allocateLargeArray(std::size_t bytes, bool zeroed) {
    if (bytes < kLarge) {
        void* block =
            zeroed ? std::calloc(bytes == 0 ? 1 : bytes, 1) : std::malloc(bytes == 0 ? 1 : bytes);
        if (block == nullptr) throw std::bad_alloc();
        return block;
    }
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(block, bytes, MADV_HUGEPAGE); // a hint: without huge pages all still works
#endif
    return block;
}

void freeLargeArray(void* block, std::size_t bytes) {
    if (block == nullptr) return;
    if (bytes < kLarge) {
        std::free(block);
    } else {
        munmap(block, bytes);
    }
}

} // namespace dozuv
