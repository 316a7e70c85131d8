#include "IriCache.h"

namespace dozuv {

IriCache::EntryId IriCache::insert(std::string_view spelling, OWLIRI iri) {
    const auto id = static_cast<EntryId>(entries_.size());
    const std::string_view stored = spellings_.store(spelling);
    entries_.push_back(Entry{stored.data(), static_cast<std::uint32_t>(stored.size()), iri.index(),
                             kNoTerm, kNoTerm, TermKind::IRI});
    const std::uint64_t hash = hashBytes(spelling);
    index_.add(hash, id);
    recent_[hash & (kRecent - 1)] = Recent{id + 1, static_cast<std::uint32_t>(hash >> 32)};
    return id;
}

} // namespace dozuv
