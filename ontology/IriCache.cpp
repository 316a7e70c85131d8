#include "IriCache.h"

#include "HashIndex.h"

#include <cstring>

namespace dozuv {

IriCache::IriCache() : slots_(1024) {}

std::uint64_t IriCache::hashOf(std::string_view spelling) {
    return hashBytes(spelling);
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
    entry.data = spellings_.store(spelling).data();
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

} // namespace dozuv
