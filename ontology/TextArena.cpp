#include "TextArena.h"

#include "LargeArrayAllocator.h"

#include <algorithm>

namespace dozuv {
namespace {
// Chunks start small, so that a small document costs little, and double up to a size the
// large-array allocator places in huge pages.
constexpr std::size_t kFirstChunk = std::size_t{1} << 16;
constexpr std::size_t kLargestChunk = std::size_t{1} << 22;
} // namespace

TextArena::~TextArena() {
    for (const Chunk& chunk : chunks_)
        freeLargeArray(chunk.data, chunk.size);
}

char* TextArena::allocate(std::size_t size) {
    chunks_.reserve(chunks_.size() + 1);
    char* data = static_cast<char*>(allocateLargeArray(size, false));
    chunks_.push_back(Chunk{data, size});
    reserved_ += size;
    return data;
}

std::string_view TextArena::store(std::string_view text) {
    if (text.empty()) return {};
    char* out = place(text.size());
    std::copy(text.begin(), text.end(), out);
    return {out, text.size()};
}

char* TextArena::place(std::size_t size) {
    if (capacity_ - used_ < size) {
        const std::size_t next =
            std::min(capacity_ == 0 ? kFirstChunk : capacity_ * 2, kLargestChunk);
        // A long text gets a chunk of its own; the current chunk keeps filling.
        if (size > next / 4) return allocate(size);
        current_ = allocate(next);
        used_ = 0;
        capacity_ = next;
    }
    char* out = current_ + used_;
    used_ += size;
    return out;
}

} // namespace dozuv
