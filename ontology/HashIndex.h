#pragma once

#include "LargeArrayAllocator.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace dozuv {

/// A 64-bit hash of a byte string, a machine word at a time.
inline std::uint64_t hashBytes(std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t n = bytes.size();
    std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ n;
    while (n >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        h = (h ^ word) * 0xBF58476D1CE4E5B9ULL;
        h ^= h >> 31;
        p += 8;
        n -= 8;
    }
    if (n > 0) {
        // The last 1 to 7 bytes, in the order a little-endian load of them gives, read with
        // loads of fixed size: a copy of a variable length is a call.
        std::uint64_t word;
        if (n >= 4) {
            std::uint32_t low, high;
            std::memcpy(&low, p, 4);
            std::memcpy(&high, p + n - 4, 4);
            word = low | (std::uint64_t{high} >> (8 * (8 - n))) << 32;
        } else {
            const auto byte = [&](std::size_t i) {
                return std::uint64_t{static_cast<unsigned char>(p[i])};
            };
            word = byte(0) | byte(n / 2) << (8 * (n / 2)) | byte(n - 1) << (8 * (n - 1));
        }
        h = (h ^ word) * 0x94D049BB133111EBULL;
        h ^= h >> 29;
    }
    h *= 0xBF58476D1CE4E5B9ULL;
    return h ^ (h >> 32);
}

/// Ids of stored things by a hash of their content (the caller keeps the things and says when
/// two are equal). Open addressing over one flat array: each slot holds an id and the high
/// 32 bits of its hash, so a lookup touches that array alone until the bits match, and growing
/// needs neither the things nor their hashes. The array grows by half its size at a time, so
/// that it is never less than half full once it is large.
class HashIndex {
public:
    static constexpr std::uint32_t kAbsent = UINT32_MAX;

    explicit HashIndex(unsigned initialBits = 10) { allocate(std::size_t{1} << initialBits); }
    ~HashIndex() { freeLargeArray(slots_, capacity() * sizeof(Slot)); }
    HashIndex(const HashIndex&) = delete;
    HashIndex& operator=(const HashIndex&) = delete;

    /// The id stored under `hash` for which `equal(id)` holds, or kAbsent.
    template <class Equal> std::uint32_t find(std::uint64_t hash, Equal&& equal) const {
        const auto tag = static_cast<std::uint32_t>(hash >> 32);
        for (std::size_t i = start(tag);; i = next(i)) {
            const Slot& slot = slots_[i];
            if (slot.idPlusOne == 0) return kAbsent;
            if (slot.tag == tag && equal(slot.idPlusOne - 1)) return slot.idPlusOne - 1;
        }
    }

    /// Starts loading the slot where a lookup of `hash` begins, so that a later `find` or
    /// `findOrAdd` of it does not wait for memory.
    void prefetch(std::uint64_t hash) const {
        __builtin_prefetch(&slots_[start(static_cast<std::uint32_t>(hash >> 32))]);
    }

    /// The id stored under `hash` for which `equal(id)` holds; when there is none, stores
    /// `make()` (which returns the id of the new thing) and returns it.
    template <class Equal, class Make>
    std::uint32_t findOrAdd(std::uint64_t hash, Equal&& equal, Make&& make) {
        const auto tag = static_cast<std::uint32_t>(hash >> 32);
        std::size_t i = start(tag);
        for (;; i = next(i)) {
            const Slot& slot = slots_[i];
            if (slot.idPlusOne == 0) break;
            if (slot.tag == tag && equal(slot.idPlusOne - 1)) return slot.idPlusOne - 1;
        }
        const std::uint32_t id = make();
        slots_[i] = Slot{id + 1, tag};
        if (full(++count_)) grow();
        return id;
    }

    /// Stores `id` under `hash` (no equal id may be stored).
    void add(std::uint64_t hash, std::uint32_t id) {
        place(Slot{id + 1, static_cast<std::uint32_t>(hash >> 32)});
        if (full(++count_)) grow();
    }

    /// Makes room for `count` ids in all, so that adding them moves nothing.
    void reserve(std::size_t count) {
        if (full(count)) resize(count / 3 * 4 + 4);
    }

    /// Bytes held.
    std::size_t memoryUsage() const { return capacity() * sizeof(Slot); }

private:
    struct Slot {
        std::uint32_t idPlusOne; ///< 0 marks a free slot, so fresh zeroed memory is empty
        std::uint32_t tag;
    };

    std::size_t capacity() const { return capacity_; }

    // Up to three quarters full: a probe past a tag mismatch mostly stays in the cache line
    // of the first slot, and the table is the largest array a big document builds.
    bool full(std::size_t count) const { return count * 4 > capacity() * 3; }

    // The tag, scaled to the table, chooses the first slot: slots keep the order of their tags,
    // so a larger table places a slot from its tag alone, and growing writes the new table
    // mostly in order.
    std::size_t start(std::uint32_t tag) const {
        return static_cast<std::size_t>((std::uint64_t{tag} * capacity_) >> 32);
    }
    std::size_t next(std::size_t i) const { return i + 1 == capacity_ ? 0 : i + 1; }

    void allocate(std::size_t capacity) {
        capacity_ = capacity;
        slots_ = static_cast<Slot*>(allocateLargeArray(capacity * sizeof(Slot), true));
    }

    void place(Slot slot) {
        std::size_t i = start(slot.tag);
        while (slots_[i].idPlusOne != 0)
            i = next(i);
        slots_[i] = slot;
    }

    void grow() { resize(std::max<std::size_t>(capacity_ + capacity_ / 2, 16)); }

    void resize(std::size_t capacity) {
        Slot* old = slots_;
        const std::size_t oldCapacity = capacity_;
        allocate(capacity);
        for (std::size_t i = 0; i < oldCapacity; ++i)
            if (old[i].idPlusOne != 0) place(old[i]);
        freeLargeArray(old, oldCapacity * sizeof(Slot));
    }

    Slot* slots_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t count_ = 0;
};

} // namespace dozuv
