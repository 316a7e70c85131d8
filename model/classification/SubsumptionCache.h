#pragma once

// The answers of subsumption tests between named classes, kept for the life of a knowledge
// base. Classification stores millions of them on large ontologies, so each answer costs one
// 8-byte slot (the two class ids packed) and one bit, in a flat open-addressing table. Its
// lookups land anywhere in many megabytes: the table lives in huge pages where it is large.

#include "ontology/LargeArrayAllocator.h"
#include "ontology/OWLIRI.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace dozuv {

/// Answers "is `subsumed` subsumed by `subsumer`?" by pair of class ids.
class SubsumptionCache {
public:
    std::optional<bool> find(IriId subsumed, IriId subsumer) const {
        if (slots_.empty()) return std::nullopt;
        const std::uint64_t key = packed(subsumed, subsumer);
        for (std::size_t i = home(key);; i = next(i)) {
            if (slots_[i] == kEmpty) return std::nullopt;
            if (slots_[i] == key) return answer(i);
        }
    }

    /// Stores `value` for the pair, replacing an earlier answer.
    void assign(IriId subsumed, IriId subsumer, bool value) {
        if ((size_ + 1) * 4 > slots_.size() * 3) grow();
        const std::uint64_t key = packed(subsumed, subsumer);
        for (std::size_t i = home(key);; i = next(i)) {
            if (slots_[i] == kEmpty) {
                slots_[i] = key;
                setAnswer(i, value);
                ++size_;
                return;
            }
            if (slots_[i] == key) {
                setAnswer(i, value);
                return;
            }
        }
    }

    /// Starts loading the slot where the pair's lookup begins, so that a store or lookup soon
    /// after does not wait for memory.
    void prefetch(IriId subsumed, IriId subsumer) const {
        if (!slots_.empty()) __builtin_prefetch(&slots_[home(packed(subsumed, subsumer))]);
    }

    std::size_t size() const { return size_; }

private:
    // Class ids are interned indices below the IRI table's 32-bit count, so at most
    // 2^32 - 2: no pair packs to all ones.
    static constexpr std::uint64_t kEmpty = ~0ULL;

    static std::uint64_t packed(IriId subsumed, IriId subsumer) {
        return (static_cast<std::uint64_t>(subsumed) << 32) |
               (static_cast<std::uint64_t>(subsumer) & 0xFFFFFFFFULL);
    }
    std::size_t home(std::uint64_t key) const {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> 32) & (slots_.size() - 1);
    }
    std::size_t next(std::size_t i) const { return (i + 1) & (slots_.size() - 1); }
    bool answer(std::size_t i) const { return ((answers_[i / 64] >> (i % 64)) & 1) != 0; }
    void setAnswer(std::size_t i, bool value) {
        const std::uint64_t bit = 1ULL << (i % 64);
        if (value)
            answers_[i / 64] |= bit;
        else
            answers_[i / 64] &= ~bit;
    }

    void grow() {
        Words oldSlots;
        Words oldAnswers;
        oldSlots.swap(slots_);
        oldAnswers.swap(answers_);
        const std::size_t capacity = oldSlots.empty() ? 64 : oldSlots.size() * 2;
        slots_.assign(capacity, kEmpty);
        answers_.assign(capacity / 64, 0);
        for (std::size_t i = 0; i < oldSlots.size(); ++i) {
            if (oldSlots[i] == kEmpty) continue;
            std::size_t j = home(oldSlots[i]);
            while (slots_[j] != kEmpty)
                j = next(j);
            slots_[j] = oldSlots[i];
            if (((oldAnswers[i / 64] >> (i % 64)) & 1) != 0) setAnswer(j, true);
        }
    }

    using Words = std::vector<std::uint64_t, LargeArrayAllocator<std::uint64_t>>;
    Words slots_;
    Words answers_; // one bit per slot
    std::size_t size_ = 0;
};

} // namespace dozuv
