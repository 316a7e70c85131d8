#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace dozuv {

/// Finds the id given to a text, for texts stored elsewhere (the IRI table, a label arena).
/// Open addressing over a flat array: a slot holds 32 bits of the text's hash beside the id,
/// so a lookup almost never reads a text that does not match.
class TextIndex {
public:
    static constexpr std::uint32_t kNone = UINT32_MAX;

    static std::uint64_t hash(std::string_view text) {
        std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ (text.size() * 0xC2B2AE3D27D4EB4FULL);
        const char* p = text.data();
        std::size_t n = text.size();
        for (; n >= 8; p += 8, n -= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            h = (h ^ word) * 0xBF58476D1CE4E5B9ULL;
            h ^= h >> 31;
        }
        if (n > 0) {
            std::uint64_t word = 0;
            std::memcpy(&word, p, n);
            h = (h ^ word) * 0xBF58476D1CE4E5B9ULL;
        }
        h ^= h >> 29;
        h *= 0x94D049BB133111EBULL;
        return h ^ (h >> 32);
    }

    /// The id of `text`, or (after calling `create()` for a new id) the new one. `textOf(id)`
    /// gives back the text of an id already in the index.
    template <typename TextOf, typename Create>
    std::uint32_t findOrAdd(std::string_view text, TextOf textOf, Create create) {
        if ((count_ + 1) * 4 > slots_.size() * 3) grow(textOf);
        std::uint64_t h = hash(text);
        auto tag = static_cast<std::uint32_t>(h >> 32);
        std::size_t mask = slots_.size() - 1;
        for (std::size_t i = static_cast<std::size_t>(h) & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (slot.id == kNone) {
                std::uint32_t id = create();
                slot = Slot{tag, id};
                ++count_;
                return id;
            }
            if (slot.tag == tag && textOf(slot.id) == text) return slot.id;
        }
    }

private:
    struct Slot {
        std::uint32_t tag = 0;
        std::uint32_t id = kNone;
    };

    template <typename TextOf> void grow(TextOf textOf) {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
        std::size_t mask = slots_.size() - 1;
        for (const Slot& s : old) {
            if (s.id == kNone) continue;
            std::uint64_t h = hash(textOf(s.id));
            std::size_t i = static_cast<std::size_t>(h) & mask;
            while (slots_[i].id != kNone)
                i = (i + 1) & mask;
            slots_[i] = s;
        }
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

} // namespace dozuv
