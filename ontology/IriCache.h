#pragma once

#include "OWLIRI.h"
#include "TermStore.h"
#include "TextArena.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace dozuv {

/// The IRIs met in one document, by the text they were written as (`<...>`, `pname:local`, an
/// attribute value), so that each distinct spelling is expanded and interned once, and each
/// entity it names is looked up in the term store once. The cache keeps its own copy of each
/// spelling.
class IriCache {
public:
    using EntryId = std::uint32_t;
    static constexpr EntryId kAbsent = UINT32_MAX;

    IriCache();

    /// The entry of `spelling`, or kAbsent.
    EntryId find(std::string_view spelling) const;
    /// Stores the IRI written as `spelling` (not stored yet) and returns its entry.
    EntryId insert(std::string_view spelling, OWLIRI iri);

    OWLIRI iri(EntryId entry) const { return OWLIRI::fromId(entries_[entry].iri); }
    /// The term of the entry's IRI as an entity of `kind`, or as a bare IRI for
    /// TermKind::IRI; kNoTerm until it is set.
    TermId& term(EntryId entry, TermKind kind) {
        const auto k = static_cast<std::size_t>(kind);
        return entries_[entry].terms[kind == TermKind::IRI ? kEntityKinds : k];
    }

private:
    static constexpr std::size_t kEntityKinds =
        static_cast<std::size_t>(TermKind::NamedIndividual) + 1;

    struct Entry {
        const char* data;
        std::uint64_t hash;
        std::uint32_t length;
        std::uint32_t iri;
        std::array<TermId, kEntityKinds + 1> terms;
    };
    struct Slot {
        EntryId entry = kAbsent;
        std::uint32_t tag = 0; ///< high bits of the spelling's hash
    };

    static std::uint64_t hashOf(std::string_view spelling);
    static void place(std::vector<Slot>& slots, EntryId id, std::uint64_t hash);
    void grow();

    std::vector<Entry> entries_;
    std::vector<Slot> slots_;
    TextArena spellings_;
};

} // namespace dozuv
