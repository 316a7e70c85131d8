#pragma once

#include "LargeArrayAllocator.h"

#include <algorithm>
#include <cstdint>

namespace dozuv {

/// Ids of stored things by a 64-bit hash of their content, for an index too large for the
/// processor's caches (the caller keeps the things, says when two are equal and, to grow,
/// gives the hash of a stored one again). Open addressing, with each slot's 16-bit tag (bits
/// of the hash) in an array of its own, beside the array of ids: a lookup of something not
/// stored, the common case while a big document is read, mostly reads the tag array alone,
/// which is a third of the index and stays in the cache far longer than the ids.
class TermIndex {
public:
    static constexpr std::uint32_t kAbsent = UINT32_MAX;

    explicit TermIndex(unsigned initialBits = 10) { allocate(std::size_t{1} << initialBits); }
    ~TermIndex() { release(tags_, ids_, capacity_); }
    TermIndex(const TermIndex&) = delete;
    TermIndex& operator=(const TermIndex&) = delete;

    /// The id stored under `hash` for which `equal(id)` holds, or kAbsent.
    template <class Equal> std::uint32_t find(std::uint64_t hash, Equal&& equal) const {
        const std::uint16_t tag = tagOf(hash);
        for (std::size_t i = start(hash);; i = next(i)) {
            const std::uint16_t t = tags_[i];
            if (t == kEmpty) return kAbsent;
            if (t == tag && equal(ids_[i])) return ids_[i];
        }
    }

    /// Starts loading the slot where a lookup of `hash` begins.
    void prefetch(std::uint64_t hash) const {
        const std::size_t i = start(hash);
        __builtin_prefetch(&tags_[i]);
        __builtin_prefetch(&ids_[i], 1);
    }

    /// The id stored under `hash` for which `equal(id)` holds; when there is none, stores
    /// `make()` (which returns the id of the new thing) and returns it. Growing the index
    /// asks `hashOf(id)` for the hash of each id stored.
    template <class Equal, class Make, class HashOf>
    std::uint32_t findOrAdd(std::uint64_t hash, Equal&& equal, Make&& make, HashOf&& hashOf) {
        const std::uint16_t tag = tagOf(hash);
        std::size_t i = start(hash);
        for (;; i = next(i)) {
            const std::uint16_t t = tags_[i];
            if (t == kEmpty) break;
            if (t == tag && equal(ids_[i])) return ids_[i];
        }
        const std::uint32_t id = make();
        tags_[i] = tag;
        ids_[i] = id;
        if (full(++count_)) resize(std::max<std::size_t>(capacity_ + capacity_ / 2, 16), hashOf);
        return id;
    }

    /// Makes room for `count` ids in all, so that adding them moves nothing.
    template <class HashOf> void reserve(std::size_t count, HashOf&& hashOf) {
        if (full(count)) resize(count / 3 * 4 + 4, hashOf);
    }

    /// Bytes held.
    std::size_t memoryUsage() const {
        return capacity_ * (sizeof(std::uint16_t) + sizeof(std::uint32_t));
    }

private:
    static constexpr std::uint16_t kEmpty = 0;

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
        // Fresh zeroed tags are empty slots; the ids of empty slots are never read.
        tags_ =
            static_cast<std::uint16_t*>(allocateLargeArray(capacity * sizeof(std::uint16_t), true));
        ids_ = static_cast<std::uint32_t*>(
            allocateLargeArray(capacity * sizeof(std::uint32_t), false));
    }

    static void release(std::uint16_t* tags, std::uint32_t* ids, std::size_t capacity) {
        freeLargeArray(tags, capacity * sizeof(std::uint16_t));
        freeLargeArray(ids, capacity * sizeof(std::uint32_t));
    }

    template <class HashOf> void resize(std::size_t capacity, HashOf&& hashOf) {
        std::uint16_t* oldTags = tags_;
        std::uint32_t* oldIds = ids_;
        const std::size_t oldCapacity = capacity_;
        allocate(capacity);
        for (std::size_t k = 0; k < oldCapacity; ++k) {
            if (oldTags[k] == kEmpty) continue;
            const std::uint64_t hash = hashOf(oldIds[k]);
            std::size_t i = start(hash);
            while (tags_[i] != kEmpty)
                i = next(i);
            tags_[i] = oldTags[k];
            ids_[i] = oldIds[k];
        }
        release(oldTags, oldIds, oldCapacity);
    }

    std::uint16_t* tags_ = nullptr;
    std::uint32_t* ids_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t count_ = 0;
};

} // namespace dozuv
