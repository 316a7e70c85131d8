#include "IriCache.h"

#include <cstring>

namespace dozuv::fss {

IriCache::IriCache() : slots_(1024) {}

std::uint64_t IriCache::hashOf(std::string_view spelling) {
    const char* p = spelling.data();
    std::size_t n = spelling.size();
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
        std::uint64_t word = 0;
        std::memcpy(&word, p, n);
        h = (h ^ word) * 0x94D049BB133111EBULL;
        h ^= h >> 29;
    }
    h *= 0xBF58476D1CE4E5B9ULL;
    return h ^ (h >> 32);
}

IriCache::EntryId IriCache::find(std::string_view spelling) const {
    const std::uint64_t h = hashOf(spelling);
    const auto tag = static_cast<std::uint32_t>(h >> 32);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.entry == kAbsent) return kAbsent;
        if (slot.tag != tag) continue;
        const Entry& e = entries_[slot.entry];
        if (e.length == spelling.size() && std::memcmp(e.data, spelling.data(), e.length) == 0)
            return slot.entry;
    }
}

IriCache::EntryId IriCache::insert(std::string_view spelling, OWLIRI iri) {
    if ((entries_.size() + 1) * 2 > slots_.size()) grow();
    const auto id = static_cast<EntryId>(entries_.size());
    Entry entry{};
    entry.data = spelling.data();
    entry.hash = hashOf(spelling);
    entry.length = static_cast<std::uint32_t>(spelling.size());
    entry.iri = iri.index();
    entry.terms.fill(kNoTerm);
    entries_.push_back(entry);
    place(slots_, id, entry.hash);
    return id;
}

void IriCache::place(std::vector<Slot>& slots, EntryId id, std::uint64_t hash) {
    const std::size_t mask = slots.size() - 1;
    std::size_t i = hash & mask;
    while (slots[i].entry != kAbsent)
        i = (i + 1) & mask;
    slots[i] = Slot{id, static_cast<std::uint32_t>(hash >> 32)};
}

void IriCache::grow() {
    std::vector<Slot> bigger(slots_.size() * 2);
    for (EntryId id = 0; id < entries_.size(); ++id)
        place(bigger, id, entries_[id].hash);
    slots_.swap(bigger);
}

} // namespace dozuv::fss
