#pragma once

#include "HashIndex.h"
#include "LargeArrayAllocator.h"
#include "OWLIRI.h"
#include "TermKind.h"
#include "TextArena.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace dozuv {

/// Index of a structure in a TermStore.
using TermId = std::uint32_t;
constexpr TermId kNoTerm = UINT32_MAX;

/// One stored structure. What `value`, `aux` and the operands mean depends on `kind`
/// (see TermKind).
struct TermNode {
    TermKind kind;
    std::uint8_t reserved0 = 0;
    std::uint16_t reserved1 = 0;
    std::uint32_t aux = 0;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    std::uint64_t value = 0;
};

/// The parts of a literal.
struct LiteralView {
    std::string_view lexicalForm;
    OWLIRI datatype;
    std::string_view language; ///< empty when the literal has no language tag
};

/// Arena of hash-consed OWL structures: building the same structure twice yields the same id,
/// so structural equality of expressions and axioms is id equality. Unordered operand lists
/// (the members of an intersection, of an equivalent-classes axiom, an axiom's annotations, ...)
/// compare as sets: they are stored without duplicates, in the order first given.
///
/// The classes owl:Thing and owl:Nothing always exist, as ids kThingClass and kNothingClass.
class DOZUV_API TermStore {
public:
    static constexpr TermId kThingClass = 0;
    static constexpr TermId kNothingClass = 1;

    TermStore();
    TermStore(const TermStore&) = delete;
    TermStore& operator=(const TermStore&) = delete;

    TermId entity(TermKind kind, OWLIRI iri);
    TermId iri(OWLIRI iri);
    TermId anonymousIndividual(std::string_view label);
    TermId literal(std::string_view lexicalForm, OWLIRI datatype, std::string_view language = {});
    /// Builds (or finds) a structure. For axioms and annotations, the last `annotationCount`
    /// operands are the annotations. `value` holds a cardinality or a facet IRI index.
    TermId make(TermKind kind, std::span<const TermId> operands, std::uint64_t value = 0,
                std::uint32_t annotationCount = 0);

    std::size_t size() const { return nodes_.size(); }
    const TermNode& node(TermId id) const { return nodes_[id]; }
    TermKind kind(TermId id) const { return nodes_[id].kind; }
    /// All operands, annotations included.
    std::span<const TermId> operands(TermId id) const {
        const TermNode& n = nodes_[id];
        return {operands_.data() + n.first, n.count};
    }
    /// The operands without trailing annotations.
    std::span<const TermId> arguments(TermId id) const {
        const TermNode& n = nodes_[id];
        return {operands_.data() + n.first, n.count - annotationCountOf(n)};
    }
    /// The annotations of an axiom or of an annotation.
    std::span<const TermId> annotations(TermId id) const {
        const TermNode& n = nodes_[id];
        std::uint32_t k = annotationCountOf(n);
        return {operands_.data() + n.first + (n.count - k), k};
    }
    /// How many trailing operands of `n` are annotations (`aux` means something else for
    /// literals).
    static std::uint32_t annotationCountOf(const TermNode& n) {
        return isAxiomKind(n.kind) || n.kind == TermKind::Annotation ? n.aux : 0;
    }
    /// The IRI of an entity, of a bare IRI or of a facet restriction's facet.
    OWLIRI iriOf(TermId id) const { return OWLIRI::fromId(static_cast<IriId>(nodes_[id].value)); }
    LiteralView literalOf(TermId id) const;
    std::string_view anonymousLabelOf(TermId id) const { return string(nodes_[id].value); }
    std::uint64_t cardinalityOf(TermId id) const { return nodes_[id].value; }

    /// Makes room for about `structures` more structures with `operands` operands in all, so
    /// that a reader that knows roughly how much it will add grows nothing while it reads.
    void reserve(std::size_t structures, std::size_t operands);
    /// Bytes held by the store.
    std::size_t memoryUsage() const;

private:
    std::uint32_t internString(std::string_view s);
    std::string_view string(std::uint64_t id) const { return strings_[id]; }
    std::uint64_t hashOf(const TermNode& n, std::span<const TermId> ops) const;
    bool sameContent(TermId existing, const TermNode& n, std::span<const TermId> ops) const;
    TermId intern(const TermNode& n, std::span<const TermId> ops);

    std::vector<TermNode, LargeArrayAllocator<TermNode>> nodes_;
    std::vector<TermId, LargeArrayAllocator<TermId>> operands_;
    HashIndex index_{10};          // of `nodes_`, by structure
    std::vector<std::string_view> strings_; // lexical forms, language tags, blank node labels
    TextArena text_;                // the characters of `strings_`
    HashIndex stringIndex_{8};     // of the language tags and labels in `strings_`, by text
    std::vector<TermId> scratch_;
};

} // namespace dozuv
