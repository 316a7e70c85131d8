#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace dozuv {

/// Storage for many texts that live as long as the arena: copies are packed into large
/// chunks and never move, so views of them stay valid. No per-text allocation.
class TextArena {
public:
    TextArena() = default;
    TextArena(const TextArena&) = delete;
    TextArena& operator=(const TextArena&) = delete;
    ~TextArena();

    /// A copy of `text`, valid for the life of the arena.
    std::string_view store(std::string_view text);
    /// Room for `size` bytes (at least one), for the caller to write, valid for the life of
    /// the arena: a text made of pieces is written in place rather than joined first.
    char* place(std::size_t size);
    /// Bytes held.
    std::size_t memoryUsage() const { return reserved_; }

private:
    struct Chunk {
        char* data;
        std::size_t size;
    };
    char* allocate(std::size_t size);

    std::vector<Chunk> chunks_;
    char* current_ = nullptr;
    std::size_t used_ = 0;
    std::size_t capacity_ = 0;
    std::size_t reserved_ = 0;
};

} // namespace dozuv
