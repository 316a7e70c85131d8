#pragma once

#include "CompactHashIndex.h"
#include "HashIndex.h"
#include "LargeArray.h"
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

/// One stored structure, in 12 bytes. What `extra` and `value` mean depends on `kind` (see
/// TermKind and TermStore; an entity's `extra` is its number). Its operands run from `first` to the
/// next structure's `first`: structures and their operands are stored in the same order.
struct TermNode {
    TermKind kind;
    std::uint8_t extraLow = 0;   ///< `extra`, 24 bits in three bytes, so the node stays small
    std::uint16_t extraHigh = 0;
    std::uint32_t first = 0;
    std::uint32_t value = 0;

    static constexpr std::uint32_t kExtraLimit = (std::uint32_t{1} << 24) - 1;
    std::uint32_t extra() const { return extraLow | std::uint32_t{extraHigh} << 8; }
    void setExtra(std::uint32_t e) {
        extraLow = static_cast<std::uint8_t>(e);
        extraHigh = static_cast<std::uint16_t>(e >> 8);
    }
};
static_assert(sizeof(TermNode) == 12);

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

    /// Ids from kFirstPending on stand for structures recorded by `makePending` and not yet
    /// stored.
    static constexpr TermId kFirstPending = TermId{1} << 31;
    static bool isPending(TermId id) { return id >= kFirstPending; }
    /// A good number of pending structures to build at once: enough lookups to keep the
    /// memory busy, few enough that their slots stay in the cache.
    static constexpr std::size_t kPendingBatch = 128;
    /// Records a structure as `make` would build it, and returns a pending id for it, which
    /// may be an operand of later pending structures. Nothing is looked up until
    /// `resolvePending`: a reader that records a batch of structures has their lookups in the
    /// index overlap, where `make` waits for memory once per new structure.
    TermId makePending(TermKind kind, std::span<const TermId> operands, std::uint64_t value = 0,
                       std::uint32_t annotationCount = 0);
    /// A pending entity or bare IRI, as `entity` and `iri` would make it.
    TermId makePending(TermKind kind, OWLIRI iri) { return makePending(kind, {}, iri.index()); }
    /// The kind of a pending structure.
    TermKind pendingKind(TermId id) const { return pending_[id - kFirstPending].kind; }
    /// The IRI of a pending entity or bare IRI.
    OWLIRI pendingIriOf(TermId id) const {
        return OWLIRI::fromId(static_cast<IriId>(pending_[id - kFirstPending].value));
    }
    /// How many structures are pending.
    std::size_t pendingCount() const { return pending_.size(); }
    /// Builds (or finds) every pending structure, children before parents, replaces the
    /// pending ids in `ids` by the ids of their structures, and forgets the pending ones.
    void resolvePending(std::span<TermId> ids);
    /// The id the last `resolvePending` gave the pending id `id`, until the next
    /// `makePending`; any other id as it is.
    TermId resolution(TermId id) const {
        return isPending(id) ? resolved_[id - kFirstPending] : id;
    }
    /// Forgets the pending structures without building them.
    void discardPending();

    std::size_t size() const { return nodes_.size(); }
    const TermNode& node(TermId id) const { return nodes_[id]; }
    TermKind kind(TermId id) const { return nodes_[id].kind; }
    /// How many operands the structure has, annotations included.
    std::uint32_t operandCount(TermId id) const {
        const std::size_t end = id + 1 < nodes_.size() ? nodes_[id + 1].first : operands_.size();
        return static_cast<std::uint32_t>(end - nodes_[id].first);
    }
    /// All operands, annotations included.
    std::span<const TermId> operands(TermId id) const {
        return {operands_.data() + nodes_[id].first, operandCount(id)};
    }
    /// The operands without trailing annotations.
    std::span<const TermId> arguments(TermId id) const {
        const TermNode& n = nodes_[id];
        return {operands_.data() + n.first, operandCount(id) - annotationCountOf(n)};
    }
    /// The annotations of an axiom or of an annotation.
    std::span<const TermId> annotations(TermId id) const {
        const TermNode& n = nodes_[id];
        const std::uint32_t k = annotationCountOf(n);
        return {operands_.data() + n.first + (operandCount(id) - k), k};
    }
    /// How many trailing operands of `n` are annotations (`extra` means something else for
    /// other kinds).
    static std::uint32_t annotationCountOf(const TermNode& n) {
        return isAxiomKind(n.kind) || n.kind == TermKind::Annotation ? n.extra() : 0;
    }
    /// The IRI of an entity, of a bare IRI or of a facet restriction's facet.
    OWLIRI iriOf(TermId id) const { return OWLIRI::fromId(static_cast<IriId>(nodes_[id].value)); }
    LiteralView literalOf(TermId id) const;
    std::string_view anonymousLabelOf(TermId id) const { return string(nodes_[id].value); }
    std::uint64_t cardinalityOf(TermId id) const {
        const TermNode& n = nodes_[id];
        return n.extra() == kLargeCardinality ? largeCardinalities_[n.value] : n.value;
    }

    /// Entities are numbered densely (0, 1, 2, ...) in the order they were first made, so that
    /// a table by entity needs a place per entity rather than per structure. Entities made
    /// after the first kNoEntityNumber have no number.
    static constexpr std::uint32_t kNoEntityNumber = TermNode::kExtraLimit;
    /// The number of entity `id`, or kNoEntityNumber.
    std::uint32_t entityNumber(TermId id) const { return nodes_[id].extra(); }
    /// How many entities have a number.
    std::size_t entityCount() const { return entityCount_; }

    /// True when some structure went past a limit of the store (more than 16,777,215
    /// annotations on one axiom or distinct language tags, 2^31 structures, or a text of
    /// 4 GiB or more): the structures made since are not what was asked for, and the document
    /// that made them must be rejected.
    bool overflowed() const { return overflowed_; }
    /// Forgets an overflow, before reading another document.
    void clearOverflow() { overflowed_ = false; }

    /// Makes room for about `structures` more structures with `operands` operands in all, so
    /// that a reader that knows roughly how much it will add moves no arrays and rehashes
    /// nothing while it reads. The index's room costs memory at once: pass an estimate, not a
    /// bound.
    void reserve(std::size_t structures, std::size_t operands);
    /// Operands stored, annotations included, over all structures.
    std::size_t operandCount() const { return operands_.size(); }
    /// Bytes held by the store.
    std::size_t memoryUsage() const;

private:
    // `extra` of a cardinality restriction whose cardinality does not fit in `value`, which
    // then indexes largeCardinalities_.
    static constexpr std::uint32_t kLargeCardinality = 1;

    std::uint32_t internString(std::string_view s);
    std::uint32_t internLanguage(std::string_view language);
    std::uint32_t internLargeCardinality(std::uint64_t cardinality);
    std::uint32_t checkedExtra(std::uint32_t extra);
    std::string_view string(std::uint32_t id) const { return strings_[id].text(); }
    TermNode prepareScratch(TermKind kind, std::uint64_t value, std::uint32_t annotationCount);
    std::uint64_t hashOf(const TermNode& n, std::span<const TermId> ops) const;
    static std::uint64_t literalHash(std::string_view lexicalForm, std::uint32_t language,
                                     std::uint32_t datatype);
    /// The hash structure `id` was stored under.
    std::uint64_t storedHash(TermId id) const;
    bool sameContent(TermId existing, const TermNode& n, std::span<const TermId> ops) const;
    TermId intern(const TermNode& n, std::span<const TermId> ops) {
        return intern(n, ops, hashOf(n, ops));
    }
    TermId intern(const TermNode& n, std::span<const TermId> ops, std::uint64_t hash);

    /// A structure recorded by `makePending`; its operands are `pendingOperands_[first, first +
    /// count)`.
    struct PendingTerm {
        std::uint64_t value;
        std::uint32_t first;
        std::uint32_t count;
        std::uint32_t annotationCount;
        std::uint32_t depth; ///< 1 + the largest depth of its pending operands
        TermKind kind;
    };

    LargeArray<TermNode> nodes_;
    LargeArray<TermId> operands_;
    CompactHashIndex index_{10}; // of `nodes_`, by structure
    /// A lexical form and its literal's datatype, or a blank node label.
    struct StoredString {
        const char* data;
        std::uint32_t size;
        std::uint32_t datatype; ///< of a literal's lexical form
        std::string_view text() const { return {data, size}; }
    };
    StoredString storedString(std::string_view text, std::uint32_t datatype = 0);
    LargeArray<StoredString> strings_; // lexical forms and blank node labels
    TextArena text_;                // the characters of `strings_`
    HashIndex stringIndex_{8};     // of the labels in `strings_`, by text
    std::vector<std::string_view> languages_; // language tags, "" first; characters in `text_`
    HashIndex languageIndex_{6};
    std::vector<std::uint64_t> largeCardinalities_; // each once
    HashIndex largeCardinalityIndex_{4};
    std::vector<TermId> scratch_;
    std::vector<PendingTerm> pending_;
    std::vector<TermId> pendingOperands_;
    std::vector<TermId> resolved_;        // while resolving: the id of each pending structure
    std::vector<std::uint32_t> byDepth_;  // while resolving: pending structures, by depth
    std::vector<std::uint32_t> depthStarts_; // while resolving: where each depth begins
    std::vector<std::uint32_t> depthNext_;   // while resolving: the next place of each depth
    std::vector<TermNode> prepared_;      // while resolving: the node of each, without `first`
    std::vector<std::uint64_t> hashes_;   // while resolving: the hash of each
    std::uint32_t entityCount_ = 0;
    bool overflowed_ = false;
};

} // namespace dozuv
