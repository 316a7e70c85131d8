#pragma once

#include "HashIndex.h"
#include "LargeArray.h"
#include "OWLIRI.h"
#include "TermStore.h"
#include "TextArena.h"

#include <cstdint>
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
    EntryId find(std::string_view spelling) const {
        return index_.find(hashBytes(spelling), [&](EntryId id) {
            const Entry& e = entries_[id];
            return std::string_view(e.data, e.length) == spelling;
        });
    }
    /// Stores the IRI written as `spelling` (not stored yet) and returns its entry.
    EntryId insert(std::string_view spelling, OWLIRI iri);

    OWLIRI iri(EntryId entry) const { return OWLIRI::fromId(entries_[entry].iri); }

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
    struct Entry {
        const char* data;
        std::uint32_t length;
        std::uint32_t iri;
        TermId entityTerm;
        TermId iriTerm;
        TermKind entityKind;
    };

    LargeArray<Entry> entries_;
    HashIndex index_{10}; // of `entries_`, by spelling
    TextArena spellings_;
};

} // namespace dozuv
