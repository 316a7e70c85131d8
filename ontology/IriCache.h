#pragma once

#include "HashIndex.h"
#include "LargeArray.h"
#include "OWLIRI.h"
#include "TermStore.h"
#include "TextArena.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace dozuv {

/// The IRIs met in one document, by the text they were written as (`<...>`, `pname:local`, an
/// attribute value), so that each distinct spelling is expanded and interned once, and the
/// entity it names is looked up in the term store once. The cache keeps its own copy of each
/// spelling.
class IriCache {
public:
    using EntryId = std::uint32_t;
    static constexpr EntryId kAbsent = HashIndex::kAbsent;

    /// The entry of `spelling`, or kAbsent.
    EntryId find(std::string_view spelling) {
        const std::uint64_t hash = hashBytes(spelling);
        // Most IRIs are written again soon after they were last written (the axioms about one
        // entity stand together), so a small table of the entries last found, which stays in
        // the processor's cache, answers most lookups without a probe of the large index.
        // A slot also keeps bits of its entry's hash, so that a slot taken by another IRI is
        // passed over without reading that IRI's entry.
        Recent& recent = recent_[hash & (kRecent - 1)];
        const auto tag = static_cast<std::uint32_t>(hash >> 32);
        if (recent.idPlusOne != 0 && recent.tag == tag && spells(recent.idPlusOne - 1, spelling))
            return recent.idPlusOne - 1;
        const EntryId found = index_.find(hash, [&](EntryId id) { return spells(id, spelling); });
        if (found != kAbsent) recent = Recent{found + 1, tag};
        return found;
    }
    /// Stores the IRI written as `spelling` (not stored yet) and returns its entry.
    EntryId insert(std::string_view spelling, OWLIRI iri);

    OWLIRI iri(EntryId entry) const { return OWLIRI::fromId(entries_[entry].iri); }

    /// How many spellings are stored.
    std::size_t size() const { return entries_.size(); }
    /// Makes room for about `more` more spellings, so that storing them moves nothing.
    void reserve(std::size_t more) {
        entries_.reserve(entries_.size() + more);
        index_.reserve(entries_.size() + more);
    }

    /// The term of the entry's IRI as an entity of `kind`, or as a bare IRI for TermKind::IRI:
    /// `make(kind, iri)` the first time. An entry remembers the bare IRI and one entity kind;
    /// an IRI used as entities of several kinds asks `make` again for the others, which the
    /// term store answers from its own index.
    template <class Make> TermId term(EntryId entry, TermKind kind, Make&& make) {
        Entry& e = entries_[entry];
        if (kind == TermKind::IRI) {
            if (e.iriTerm == kNoTerm) e.iriTerm = make(kind, OWLIRI::fromId(e.iri));
            return e.iriTerm;
        }
        if (e.entityTerm != kNoTerm && e.entityKind == kind) return e.entityTerm;
        const TermId term = make(kind, OWLIRI::fromId(e.iri));
        if (e.entityTerm == kNoTerm) {
            e.entityTerm = term;
            e.entityKind = kind;
        }
        return term;
    }

    /// Replaces each term the entry remembers by `replace(term)`: a reader that gave the
    /// cache pending terms (TermStore::makePending) puts in the built ones.
    template <class Replace> void replaceTerms(EntryId entry, Replace&& replace) {
        Entry& e = entries_[entry];
        if (e.entityTerm != kNoTerm) e.entityTerm = replace(e.entityTerm);
        if (e.iriTerm != kNoTerm) e.iriTerm = replace(e.iriTerm);
    }

private:
    bool spells(EntryId id, std::string_view spelling) const {
        return spellingOf(entries_[id]) == spelling;
    }

    struct Entry {
        const char* data; ///< the spelling's length (four bytes), then the spelling
        std::uint32_t iri;
        TermId entityTerm;
        TermId iriTerm;
        TermKind entityKind;
    };

    static_assert(sizeof(Entry) <= 24);
    static std::string_view spellingOf(const Entry& e) {
        std::uint32_t length;
        std::memcpy(&length, e.data, sizeof length);
        return {e.data + sizeof length, length};
    }

    LargeArray<Entry> entries_; // the length beside the spelling keeps an entry at 24 bytes
    HashIndex index_{10};       // of `entries_`, by spelling
    struct Recent {
        EntryId idPlusOne; ///< 0: none
        std::uint32_t tag; ///< the high half of the entry's hash
    };
    static constexpr std::size_t kRecent = 4096;
    std::array<Recent, kRecent> recent_{}; // by the low bits of the hash
    TextArena spellings_;
};

} // namespace dozuv
