#pragma once

#include "ontology/LargeArrayAllocator.h"

#include <cstdint>
#include <vector>

namespace dozuv {

/// A flat open-addressing hash map from 64-bit ids to 32-bit positions: the index behind the
/// library's insertion-ordered containers. Linear probing with backward-shift deletion, so
/// erasing leaves no tombstones behind.
class IdIndex {
public:
    static constexpr std::uint32_t kAbsent = UINT32_MAX;

    std::uint32_t find(std::int64_t id) const {
        if (slots_.empty()) return kAbsent;
        for (std::size_t i = home(id);; i = next(i)) {
            const Slot& s = slots_[i];
            if (s.position == kAbsent) return kAbsent;
            if (s.id == id) return s.position;
        }
    }

    /// Starts loading the slot where a lookup of `id` begins, so that lookups of several ids
    /// can wait for memory together.
    void prefetch(std::int64_t id) const {
        if (!slots_.empty()) __builtin_prefetch(&slots_[home(id)]);
    }

    /// Stores `position` under `id`, replacing an earlier position.
    void assign(std::int64_t id, std::uint32_t position) {
        bool added = false;
        slotOf(id, position, added).position = position;
    }

    /// The position of `id` when present; otherwise stores `position` under it and returns
    /// kAbsent. One probe, where `find` and then `assign` would take two.
    std::uint32_t findOrAssign(std::int64_t id, std::uint32_t position) {
        bool added = false;
        const Slot& s = slotOf(id, position, added);
        return added ? kAbsent : s.position;
    }

    void erase(std::int64_t id) {
        if (slots_.empty()) return;
        std::size_t i = home(id);
        while (true) {
            if (slots_[i].position == kAbsent) return;
            if (slots_[i].id == id) break;
            i = next(i);
        }
        // Shift later members of the probe run back into the hole.
        std::size_t hole = i;
        for (std::size_t j = next(hole);; j = next(j)) {
            if (slots_[j].position == kAbsent) break;
            std::size_t h = home(slots_[j].id);
            bool movable = hole <= j ? (h <= hole || h > j) : (h <= hole && h > j);
            if (movable) {
                slots_[hole] = slots_[j];
                hole = j;
            }
        }
        slots_[hole].position = kAbsent;
        --size_;
    }

    /// Makes room for `count` ids in all, so that assigning them rehashes nothing.
    void reserve(std::size_t count) {
        std::size_t capacity = slots_.empty() ? 16 : slots_.size();
        while ((count + 1) * 4 > capacity * 3)
            capacity *= 2;
        if (capacity > slots_.size()) rehash(capacity);
    }

    void clear() {
        slots_.clear();
        size_ = 0;
    }
    std::size_t size() const { return size_; }

private:
    struct Slot {
        std::int64_t id = 0;
        std::uint32_t position = kAbsent;
    };

    std::size_t home(std::int64_t id) const {
        auto x = static_cast<std::uint64_t>(id) * 0x9E3779B97F4A7C15ULL;
        return static_cast<std::size_t>(x >> 32) & (slots_.size() - 1);
    }
    std::size_t next(std::size_t i) const { return (i + 1) & (slots_.size() - 1); }

    // The slot of `id`; when there is none, a free slot made `id`'s with `position`, and
    // `added` set.
    Slot& slotOf(std::int64_t id, std::uint32_t position, bool& added) {
        if ((size_ + 1) * 4 > slots_.size() * 3) rehash(slots_.empty() ? 16 : slots_.size() * 2);
        for (std::size_t i = home(id);; i = next(i)) {
            Slot& s = slots_[i];
            if (s.position == kAbsent) {
                s = Slot{id, position};
                ++size_;
                added = true;
                return s;
            }
            if (s.id == id) return s;
        }
    }

    using Slots = std::vector<Slot, LargeArrayAllocator<Slot>>;

    void rehash(std::size_t capacity) {
        Slots old;
        old.swap(slots_);
        slots_.assign(capacity, Slot{});
        size_ = 0;
        for (const Slot& s : old)
            if (s.position != kAbsent) assign(s.id, s.position);
    }

    // An index of a million ids spans tens of megabytes entered at random: in huge pages.
    Slots slots_;
    std::size_t size_ = 0;
};

} // namespace dozuv
