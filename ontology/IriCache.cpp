#include "IriCache.h"

namespace dozuv {

IriCache::EntryId IriCache::insert(std::string_view spelling, OWLIRI iri) {
    const auto id = static_cast<EntryId>(entries_.size());
    // A spelling of 4 GiB or more keeps its first 4 GiB, so it is never found again: it is
    // expanded each time it is met.
    const auto length = static_cast<std::uint32_t>(spelling.size());
    scratch_.assign(reinterpret_cast<const char*>(&length), sizeof length);
    scratch_.append(spelling.substr(0, length));
    const std::string_view stored = spellings_.store(scratch_);
    entries_.push_back(Entry{stored.data(), iri.index(), kNoTerm, kNoTerm, TermKind::IRI});
    const std::uint64_t hash = hashBytes(spelling);
    index_.add(hash, id);
    recent_[hash & (kRecent - 1)] = Recent{id + 1, static_cast<std::uint32_t>(hash >> 32)};
    return id;
}

} // namespace dozuv
