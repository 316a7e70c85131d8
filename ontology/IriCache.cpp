#include "IriCache.h"

#include <algorithm>
#include <cstring>

namespace dozuv {

IriCache::EntryId IriCache::insert(std::string_view spelling, OWLIRI iri) {
    const auto id = static_cast<EntryId>(entries_.size());
    // A spelling of 4 GiB or more keeps its first 4 GiB, so it is never found again: it is
    // expanded each time it is met.
    const auto length = static_cast<std::uint32_t>(spelling.size());
    const std::string_view kept = spelling.substr(0, length);
    char* stored = spellings_.place(sizeof length + kept.size());
    std::memcpy(stored, &length, sizeof length);
    std::copy(kept.begin(), kept.end(), stored + sizeof length);
    entries_.push_back(Entry{stored, iri.index(), kNoTerm, kNoTerm, TermKind::IRI});
    const std::uint64_t hash = hashBytes(spelling);
    index_.add(hash, id);
    recent_[hash & (kRecent - 1)] = Recent{id + 1, static_cast<std::uint32_t>(hash >> 32)};
    return id;
}

} // namespace dozuv
