#pragma once

#include "LargeArrayAllocator.h"

#include <algorithm>
#include <cstdint>

namespace dozuv {

/// Ids of stored things by a 64-bit hash of their content, for an index of millions (the
/// caller keeps the things, says when two are equal and, to grow, gives the hash of a stored
/// one again). Open addressing over slots of six bytes, a 16-bit tag (bits of the hash) and an
/// id, packed ten to a 64-byte line: a lookup mostly reads one line, and the index takes a
/// quarter less memory than one that keeps 32 bits of each hash (HashIndex), which it needs
/// only to grow. Growing asks the caller for every hash again, so the index doubles each
/// time: a reader that knows roughly how much it will add reserves room instead.
///
/// The ids are those of a flat array the caller fills: 0, 1, 2, ... in the order added, so
/// that growing places them again in that order, reading the caller's things front to back.
class CompactHashIndex {
public:
    static constexpr std::uint32_t kAbsent = UINT32_MAX;

    explicit CompactHashIndex(unsigned initialBits = 10) {
        allocate(std::size_t{1} << initialBits);
    }
    ~CompactHashIndex() { freeLargeArray(lines_, lineCount() * sizeof(Line)); }
    CompactHashIndex(const CompactHashIndex&) = delete;
    CompactHashIndex& operator=(const CompactHashIndex&) = delete;

    /// The id stored under `hash` for which `equal(id)` holds, or kAbsent.
    template <class Equal> std::uint32_t find(std::uint64_t hash, Equal&& equal) const {
        const std::size_t i = probe(hash, equal);
        return tagAt(i) == kEmpty ? kAbsent : idAt(i);
    }

    /// Starts loading the line where a lookup of `hash` begins.
    void prefetch(std::uint64_t hash) const { __builtin_prefetch(&lines_[start(hash) / kPerLine]); }

    /// The id stored under `hash` for which `equal(id)` holds; when there is none, stores
    /// `make()` (which returns the id of the new thing) and returns it. Growing the index
    /// asks `hashOf(id)` for the hash of each id stored.
    template <class Equal, class Make, class HashOf>
    std::uint32_t findOrAdd(std::uint64_t hash, Equal&& equal, Make&& make, HashOf&& hashOf) {
        const std::size_t i = probe(hash, equal);
        if (tagAt(i) != kEmpty) return idAt(i);
        const std::uint32_t id = make();
        place(i, hash, id);
        if (full(++count_)) resize(std::max<std::size_t>(capacity_ * 2, 16), hashOf);
        return id;
    }

    /// Makes room for `count` ids in all, so that adding them moves nothing.
    template <class HashOf> void reserve(std::size_t count, HashOf&& hashOf) {
        if (full(count)) resize(count / 3 * 4 + 4, hashOf);
    }

    /// Bytes held.
    std::size_t memoryUsage() const { return lineCount() * sizeof(Line); }

private:
    static constexpr std::uint16_t kEmpty = 0;
    static constexpr std::size_t kPerLine = 10;

    // Large indexes start at a page boundary, so a line is a cache line.
    struct Line {
        std::uint32_t ids[kPerLine];
        std::uint16_t tags[kPerLine];
        std::uint32_t unused;
    };
    static_assert(sizeof(Line) == 64);

    std::size_t lineCount() const { return (capacity_ + kPerLine - 1) / kPerLine; }
    std::uint16_t tagAt(std::size_t i) const { return lines_[i / kPerLine].tags[i % kPerLine]; }
    std::uint32_t idAt(std::size_t i) const { return lines_[i / kPerLine].ids[i % kPerLine]; }
    void place(std::size_t i, std::uint64_t hash, std::uint32_t id) {
        lines_[i / kPerLine].tags[i % kPerLine] = tagOf(hash);
        lines_[i / kPerLine].ids[i % kPerLine] = id;
    }

    // The slot of the id stored under `hash` for which `equal(id)` holds, or else the empty
    // slot that ends its probe run.
    template <class Equal> std::size_t probe(std::uint64_t hash, Equal& equal) const {
        const std::uint16_t tag = tagOf(hash);
        std::size_t i = start(hash);
        for (std::uint16_t t; (t = tagAt(i)) != kEmpty; i = next(i))
            if (t == tag && equal(idAt(i))) break;
        return i;
    }

    // The low bits tag a slot; the high ones choose where its lookup begins, scaled to the
    // table, so that growing writes the new table mostly in order.
    static std::uint16_t tagOf(std::uint64_t hash) {
        const auto tag = static_cast<std::uint16_t>(hash);
        return tag == kEmpty ? 1 : tag;
    }
    std::size_t start(std::uint64_t hash) const {
        return static_cast<std::size_t>(((hash >> 32) * capacity_) >> 32);
    }
    std::size_t next(std::size_t i) const { return i + 1 == capacity_ ? 0 : i + 1; }
    // Up to three quarters full, as HashIndex.
    bool full(std::size_t count) const { return count * 4 > capacity_ * 3; }

    void allocate(std::size_t capacity) {
        capacity_ = capacity;
        // Fresh zeroed tags are empty slots.
        lines_ = static_cast<Line*>(allocateLargeArray(lineCount() * sizeof(Line), true));
    }

    template <class HashOf> void resize(std::size_t capacity, HashOf&& hashOf) {
        freeLargeArray(lines_, lineCount() * sizeof(Line));
        allocate(capacity);
        // The ids are distinct: each goes to the first empty slot of its run.
        const auto distinct = [](std::uint32_t) { return false; };
        for (std::uint32_t id = 0; id < count_; ++id) {
            const std::uint64_t hash = hashOf(id);
            place(probe(hash, distinct), hash, id);
        }
    }

    Line* lines_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t count_ = 0;
};

} // namespace dozuv
