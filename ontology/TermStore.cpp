/*
 * Keeps each OWL structure once and names it by an id, its position in nodes_, so that asking
 * again for the same content returns the same id. Terms reach the shared index_ through intern or,
 * for literals, directly; the index doesn't keep full hashes, so storedHash computes them again
 * when it grows. Compound terms are stored at once by make, or queued by makePending and stored in
 * bulk by resolvePending, both using prepareScratch and the shared scratch_ buffer. Exceeding a
 * size limit sets overflowed_ and the work goes on.
 */
#include "TermStore.h"

#include <algorithm>
#include <cassert>

namespace dozuv {
namespace {

// Each step can be undone (an xor with the value's own high bits, a multiplication by an odd
// number), so different inputs never give the same result.
std::uint64_t mix(std::uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33;
    return x;
}

// Removes repeated ids from `ids`, keeping first occurrences in their order.
void removeDuplicates(std::vector<TermId>& ids, std::size_t from, std::size_t to) {
    std::size_t out = from;
    if (to - from <= 32) {
        for (std::size_t i = from; i < to; ++i) {
            if (std::find(ids.begin() + static_cast<std::ptrdiff_t>(from),
                          ids.begin() + static_cast<std::ptrdiff_t>(out), ids[i]) ==
                ids.begin() + static_cast<std::ptrdiff_t>(out))
                ids[out++] = ids[i];
        }
    } else {
        std::vector<TermId> sorted(ids.begin() + static_cast<std::ptrdiff_t>(from),
                                   ids.begin() + static_cast<std::ptrdiff_t>(to));
        std::sort(sorted.begin(), sorted.end());
        // Equal ids share one position in the sorted copy, the first that lower_bound finds: 7, 3,
        // 7 sorts to 3, 7, 7, both 7s map to position 1, and the second is dropped because that
        // position is taken.
        std::vector<bool> taken(sorted.size(), false);
        for (std::size_t i = from; i < to; ++i) {
            auto pos = static_cast<std::size_t>(
                std::lower_bound(sorted.begin(), sorted.end(), ids[i]) - sorted.begin());
            if (!taken[pos]) {
                taken[pos] = true;
                ids[out++] = ids[i];
            }
        }
    }
    ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(out),
              ids.begin() + static_cast<std::ptrdiff_t>(to));
}

// Needs both spans free of repeats, as prepareScratch leaves them. With equal sizes it is then
// enough that each member of `a` occurs in `b`; with repeats, {1, 1} would match {1, 2}.
bool sameSet(std::span<const TermId> a, std::span<const TermId> b) {
    if (a.size() != b.size()) return false;
    if (a.size() <= 8) {
        for (TermId x : a)
            if (std::find(b.begin(), b.end(), x) == b.end()) return false;
        return true;
    }
    std::vector<TermId> sa(a.begin(), a.end()), sb(b.begin(), b.end());
    std::sort(sa.begin(), sa.end());
    std::sort(sb.begin(), sb.end());
    return sa == sb;
}

// Splits an operand list into ordered arguments, an unordered set and the annotations, which are a
// set as well. hashOf and sameContent both rely on this split and must treat each part alike.
struct Regions {
    std::size_t setBegin; // == setEnd when there is no set region
    std::size_t setEnd;
    std::size_t annotationBegin;
};

// A DisjointUnion with a class, three members and two annotations has count 6 and yields a set
// from 1 to 4 and annotations from 4. A SubClassOf without annotations has no set and yields 2, 2,
// 2.
Regions regionsOf(TermKind kind, std::size_t count, std::uint32_t annotations) {
    std::size_t argumentEnd = count - annotations;
    int start = setStartOf(kind);
    if (start < 0 || static_cast<std::size_t>(start) > argumentEnd)
        return {argumentEnd, argumentEnd, argumentEnd};
    return {static_cast<std::size_t>(start), argumentEnd, argumentEnd};
}

} // namespace

TermStore::TermStore() {
    strings_.push_back(StoredString{nullptr, 0, 0}); // string id 0 is the empty text
    stringIndex_.add(hashBytes({}), 0);
    languages_.emplace_back(); // language 0: none
    languageIndex_.add(hashBytes({}), 0);
    // Ids are positions in nodes_, so these two have to be the first structures stored to match
    // the fixed ids. The calls stay outside the assert because a build with NDEBUG would drop
    // them.
    [[maybe_unused]] TermId thing = entity(TermKind::Class, OWLRDFVocabulary::OWLThing.IRI());
    [[maybe_unused]] TermId nothing = entity(TermKind::Class, OWLRDFVocabulary::OWLNothing.IRI());
    assert(thing == kThingClass && nothing == kNothingClass);
}

std::uint32_t TermStore::internString(std::string_view s) {
    return stringIndex_.findOrAdd(
        hashBytes(s), [&](std::uint32_t id) { return strings_[id].text() == s; },
        [&] {
            strings_.push_back(storedString(s));
            return static_cast<std::uint32_t>(strings_.size() - 1);
        });
}

std::uint32_t TermStore::internLanguage(std::string_view language) {
    return languageIndex_.findOrAdd(
        hashBytes(language), [&](std::uint32_t id) { return languages_[id] == language; },
        [&] {
            // The new tag would get size() as its number, so a size() equal to the limit still
            // fits. Beyond that the tag reads as language 0.
            if (languages_.size() > TermNode::kExtraLimit) {
                overflowed_ = true;
                return std::uint32_t{0};
            }
            languages_.push_back(text_.store(language));
            return static_cast<std::uint32_t>(languages_.size() - 1);
        });
}

// A cardinality too wide for a node's 32-bit `value` is kept here, and the node stores its index
// instead.
std::uint32_t TermStore::internLargeCardinality(std::uint64_t cardinality) {
    const std::string_view bytes(reinterpret_cast<const char*>(&cardinality), sizeof cardinality);
    return largeCardinalityIndex_.findOrAdd(
        hashBytes(bytes),
        [&](std::uint32_t id) { return largeCardinalities_[id] == cardinality; },
        [&] {
            largeCardinalities_.push_back(cardinality);
            return static_cast<std::uint32_t>(largeCardinalities_.size() - 1);
        });
}

std::uint32_t TermStore::checkedExtra(std::uint32_t extra) {
    if (extra <= TermNode::kExtraLimit) return extra;
    overflowed_ = true;
    return 0;
}

// The kind is part of the content, so one IRI used as a class and as an individual gives two ids.
// `extra` isn't set here; intern fills in the entity's number when the node is new.
TermId TermStore::entity(TermKind kind, OWLIRI iri) {
    assert(isEntityKind(kind));
    TermNode n{kind};
    n.value = iri.index();
    return intern(n, {});
}

TermId TermStore::iri(OWLIRI iri) {
    TermNode n{TermKind::IRI};
    n.value = iri.index();
    return intern(n, {});
}

// The label alone is the identity, so equal labels from two documents become the same individual
// unless the caller makes them distinct first.
TermId TermStore::anonymousIndividual(std::string_view label) {
    TermNode n{TermKind::AnonymousIndividual};
    n.value = internString(label);
    return intern(n, {});
}

TermId TermStore::literal(std::string_view lexicalForm, OWLIRI datatype, std::string_view language) {
    // Looked up by content in the one index of structures: a new literal costs one probe, and
    // its lexical form is stored once, when the literal is new.
    TermNode n{TermKind::Literal};
    n.setExtra(internLanguage(language)); // few distinct tags: this table stays in the cache
    const std::uint32_t type = datatype.index();
    return index_.findOrAdd(
        literalHash(lexicalForm, n.extra(), type),
        [&](TermId candidate) {
            const TermNode& e = nodes_[candidate];
            if (e.kind != TermKind::Literal || e.extra() != n.extra()) return false;
            const StoredString& s = strings_[e.value];
            return s.datatype == type && s.text() == lexicalForm;
        },
        [&] {
            n.value = static_cast<std::uint32_t>(strings_.size());
            strings_.push_back(storedString(lexicalForm, type));
            n.first = static_cast<std::uint32_t>(operands_.size()); // a literal has no operands
            nodes_.push_back(n);
            return static_cast<TermId>(nodes_.size() - 1);
        },
        [&](TermId id) { return storedHash(id); });
}

// Works from the literal's content and not from its node, because the node's `value` is a position
// in strings_ that a lookup can't know yet. Language and datatype share one word: language 2 with
// datatype 5 gives 0x200000005.
std::uint64_t TermStore::literalHash(std::string_view lexicalForm, std::uint32_t language,
                                     std::uint32_t datatype) {
    return mix(hashBytes(lexicalForm) ^ (std::uint64_t{language} << 32 | datatype) ^
               static_cast<std::uint64_t>(TermKind::Literal) << 56);
}

// Has to reproduce the hash the term was stored under; otherwise a lookup after the index has
// grown would miss it and store a second copy.
std::uint64_t TermStore::storedHash(TermId id) const {
    TermNode n = nodes_[id];
    if (n.kind == TermKind::Literal) {
        const StoredString& s = strings_[n.value];
        return literalHash(s.text(), n.extra(), s.datatype);
    }
    // An entity was looked up without the number it was given when stored.
    if (isEntityKind(n.kind)) n.setExtra(0);
    return hashOf(n, operands(id));
}

TermStore::StoredString TermStore::storedString(std::string_view text, std::uint32_t datatype) {
    if (text.size() > UINT32_MAX) {
        overflowed_ = true;
        text = {};
    }
    const std::string_view stored = text_.store(text);
    return StoredString{stored.data(), static_cast<std::uint32_t>(stored.size()), datatype};
}

LiteralView TermStore::literalOf(TermId id) const {
    const TermNode& n = nodes_[id];
    assert(n.kind == TermKind::Literal);
    const StoredString& s = strings_[n.value];
    return {s.text(), OWLIRI::fromId(s.datatype), languages_[n.extra()]};
}

// `operands` holds the arguments first and the annotations as its last `annotationCount` entries.
// They must be stored ids, since pending ones would not be replaced here. The list is copied into
// scratch_ because prepareScratch changes it.
TermId TermStore::make(TermKind kind, std::span<const TermId> operands, std::uint64_t value,
                       std::uint32_t annotationCount) {
    assert(kind != TermKind::Literal && !isEntityKind(kind));
    assert(annotationCount <= operands.size());
    scratch_.assign(operands.begin(), operands.end());
    const TermNode n = prepareScratch(kind, value, annotationCount);
    return intern(n, scratch_);
}

// Brings the operands in `scratch_` into stored form (repeats dropped from the sets) and
// returns the node for them, `first` not yet set.
TermNode TermStore::prepareScratch(TermKind kind, std::uint64_t value,
                                   std::uint32_t annotationCount) {
    // Annotations are handled first, because regionsOf needs their final count. EquivalentClasses
    // [A, B, A, x, x] with two annotations becomes [A, B, A, x] with one; then the set from 0 to 3
    // shrinks and [A, B, x] remains.
    std::size_t annotationBegin = scratch_.size() - annotationCount;
    if (annotationCount > 1) {
        removeDuplicates(scratch_, annotationBegin, scratch_.size());
        annotationCount = static_cast<std::uint32_t>(scratch_.size() - annotationBegin);
    }
    Regions r = regionsOf(kind, scratch_.size(), annotationCount);
    if (r.setEnd - r.setBegin > 1) removeDuplicates(scratch_, r.setBegin, r.setEnd);
    TermNode n{kind};
    // The wide number goes to a side table, and `extra` tells that `value` is an index into it.
    // Cardinality kinds carry no annotations, so that field is free.
    if (isCardinalityKind(kind) && value > UINT32_MAX) {
        n.value = internLargeCardinality(value);
        n.setExtra(kLargeCardinality);
    } else {
        assert(value <= UINT32_MAX);
        n.value = static_cast<std::uint32_t>(value);
        n.setExtra(checkedExtra(annotationCount));
    }
    return n;
}

// Queues a term without looking it up and returns a provisional id, kFirstPending plus its
// position in the queue. Such an id may serve as an operand of later pending terms until
// resolvePending or discardPending empties the queue.
TermId TermStore::makePending(TermKind kind, std::span<const TermId> operands,
                              std::uint64_t value, std::uint32_t annotationCount) {
    assert(kind != TermKind::Literal && kind != TermKind::AnonymousIndividual);
    assert(!(isEntityKind(kind) || kind == TermKind::IRI) || operands.empty());
    assert(annotationCount <= operands.size());
    // Depth is 1 when no operand is pending, otherwise one more than the deepest pending operand:
    // a pending union in a pending restriction in a pending axiom gives 1, 2, 3. Operands are
    // queued before their parents, so their depth is known.
    std::uint32_t depth = 1;
    for (TermId op : operands)
        if (isPending(op)) depth = std::max(depth, pending_[op - kFirstPending].depth + 1);
    pending_.push_back(PendingTerm{value, static_cast<std::uint32_t>(pendingOperands_.size()),
                                   static_cast<std::uint32_t>(operands.size()), annotationCount,
                                   depth, kind});
    pendingOperands_.insert(pendingOperands_.end(), operands.begin(), operands.end());
    return kFirstPending + static_cast<TermId>(pending_.size() - 1);
}

// Replaces the pending ids in `ids` in place and leaves stored ones as they are. The queue is
// emptied at the end, so a pending id that the caller keeps elsewhere loses its meaning.
void TermStore::resolvePending(std::span<TermId> ids) {
    const std::size_t n = pending_.size();
    if (n == 0) return;
    // Children come before their parents when the structures go depth by depth; within one
    // depth, every lookup is started before the first one is made.
    std::uint32_t maxDepth = 0;
    for (const PendingTerm& p : pending_)
        maxDepth = std::max(maxDepth, p.depth);
    // A counting sort by depth. Depths 1, 1, 2 are counted as 0, 0, 2, 1 and summed to 0, 0, 2, 3,
    // so depth 1 takes positions 0 and 1 and depth 2 takes position 2. The additional entry gives
    // the deepest level an end.
    std::vector<std::uint32_t>& starts = depthStarts_;
    starts.assign(maxDepth + 2, 0);
    for (const PendingTerm& p : pending_)
        ++starts[p.depth + 1];
    for (std::size_t d = 1; d < starts.size(); ++d)
        starts[d] += starts[d - 1];
    byDepth_.resize(n);
    depthNext_.assign(starts.begin(), starts.end() - 1);
    for (std::uint32_t i = 0; i < n; ++i)
        byDepth_[depthNext_[pending_[i].depth]++] = i;
    resolved_.assign(n, kNoTerm);
    prepared_.resize(n);
    hashes_.resize(n);
    for (std::uint32_t depth = 1; depth <= maxDepth; ++depth) {
        const std::uint32_t begin = starts[depth], end = starts[depth + 1];
        for (std::uint32_t k = begin; k < end; ++k) {
            const std::uint32_t i = byDepth_[k];
            PendingTerm& p = pending_[i];
            scratch_.clear();
            for (std::uint32_t j = p.first; j < p.first + p.count; ++j) {
                const TermId op = pendingOperands_[j];
                scratch_.push_back(isPending(op) ? resolved_[op - kFirstPending] : op);
            }
            // Repeats can be dropped only now: two pending operands may have turned out to be the
            // same stored term.
            prepared_[i] = prepareScratch(p.kind, p.value, p.annotationCount);
            // The list can only have shrunk, so it fits back into its old place; `count` has to
            // follow.
            std::copy(scratch_.begin(), scratch_.end(), pendingOperands_.begin() + p.first);
            p.count = static_cast<std::uint32_t>(scratch_.size());
            hashes_[i] = hashOf(prepared_[i], scratch_);
            index_.prefetch(hashes_[i]);
        }
        for (std::uint32_t k = begin; k < end; ++k) {
            const std::uint32_t i = byDepth_[k];
            const PendingTerm& p = pending_[i];
            // Equal terms within one depth meet here, the later one finding the id that the
            // earlier one has just stored.
            resolved_[i] = intern(prepared_[i], {pendingOperands_.data() + p.first, p.count},
                                  hashes_[i]);
        }
    }
    for (TermId& id : ids)
        if (isPending(id)) id = resolved_[id - kFirstPending];
    discardPending();
}

void TermStore::discardPending() {
    pending_.clear();
    pendingOperands_.clear();
}

// Terms that sameContent calls equal must get the same hash here. Ordered operands are chained
// through `h`, so their position counts, while members of a set are mixed singly and added up,
// which gives {A, B} and {B, A} the same sum.
std::uint64_t TermStore::hashOf(const TermNode& n, std::span<const TermId> ops) const {
    std::uint64_t h = mix((static_cast<std::uint64_t>(n.kind) << 56) ^ n.value);
    h = mix(h ^ static_cast<std::uint64_t>(n.extra()) << 32);
    Regions r = regionsOf(n.kind, ops.size(), annotationCountOf(n));
    for (std::size_t i = 0; i < r.setBegin; ++i) h = mix(h + ops[i] + 1);
    std::uint64_t set = 0;
    for (std::size_t i = r.setBegin; i < r.setEnd; ++i) set += mix(ops[i] + 0x9e3779b97f4a7c15ULL);
    h = mix(h ^ set);
    for (std::size_t i = r.setEnd; i < r.annotationBegin; ++i) h = mix(h + ops[i] + 1);
    std::uint64_t annotations = 0;
    for (std::size_t i = r.annotationBegin; i < ops.size(); ++i)
        annotations += mix(ops[i] + 0x51afd7ed558ccdffULL);
    return mix(h ^ annotations ^ ops.size());
}

bool TermStore::sameContent(TermId existing, const TermNode& n, std::span<const TermId> ops) const {
    const TermNode& e = nodes_[existing];
    // An entity's `extra` is the number it was given when stored.
    if (e.kind != n.kind || e.value != n.value ||
        (e.extra() != n.extra() && !isEntityKind(n.kind)) || operandCount(existing) != ops.size())
        return false;
    // Kind, operand count and, except for entities, `extra` agree from here on, so the regions
    // worked out for `ops` fit `other` too and std::equal can't run past its end.
    std::span<const TermId> other = operands(existing);
    Regions r = regionsOf(n.kind, ops.size(), annotationCountOf(n));
    if (!std::equal(ops.begin(), ops.begin() + static_cast<std::ptrdiff_t>(r.setBegin), other.begin()))
        return false;
    if (!sameSet(ops.subspan(r.setBegin, r.setEnd - r.setBegin),
                 other.subspan(r.setBegin, r.setEnd - r.setBegin)))
        return false;
    return sameSet(ops.subspan(r.annotationBegin), other.subspan(r.annotationBegin));
}

TermId TermStore::intern(const TermNode& n, std::span<const TermId> ops, std::uint64_t hash) {
    return index_.findOrAdd(
        hash, [&](TermId candidate) { return sameContent(candidate, n, ops); },
        [&] {
            auto id = static_cast<TermId>(nodes_.size());
            if (id >= kFirstPending) overflowed_ = true; // the id would read as a pending one
            TermNode stored = n;
            stored.first = static_cast<std::uint32_t>(operands_.size());
            // New entities are numbered in the order they are stored, across all entity kinds.
            // Once the counter reaches kNoEntityNumber it stays there, and later entities all
            // carry that value.
            if (isEntityKind(n.kind)) {
                stored.setExtra(entityCount_);
                if (entityCount_ < kNoEntityNumber) ++entityCount_;
            }
            // Operands and node have to be in place before the id is returned, because the index
            // may grow right after and ask storedHash for the new id as well.
            operands_.append(ops);
            nodes_.push_back(stored);
            return id;
        },
        [&](TermId id) { return storedHash(id); });
}

void TermStore::reserve(std::size_t structures, std::size_t operands) {
    nodes_.reserve(nodes_.size() + structures);
    operands_.reserve(operands_.size() + operands);
    // The index's slots are touched at random, so its room costs memory at once where the
    // arrays above cost only the pages they fill; but growing it late in a big document
    // rehashes every slot and holds the old and the new table at once, which costs more time
    // and more peak memory than a close estimate.
    index_.reserve(nodes_.size() + structures, [&](TermId id) { return storedHash(id); });
}

// Counts reserved capacity, not just what is filled. The buffers for pending terms aren't
// included.
std::size_t TermStore::memoryUsage() const {
    return nodes_.capacity() * sizeof(TermNode) + operands_.capacity() * sizeof(TermId) +
           index_.memoryUsage() + strings_.capacity() * sizeof(StoredString) + text_.memoryUsage() +
           stringIndex_.memoryUsage() + languages_.capacity() * sizeof(std::string_view) +
           languageIndex_.memoryUsage();
}

std::string_view termKindName(TermKind k) {
    switch (k) {
// The macro turns the enumerator itself into the text, so the two can't differ. A kind missing
// from the list would come back as "?".
#define DOZUV_KIND(name)                                                                           \
    case TermKind::name:                                                                           \
        return #name;
        DOZUV_KIND(Class)
        DOZUV_KIND(Datatype)
        DOZUV_KIND(ObjectProperty)
        DOZUV_KIND(DataProperty)
        DOZUV_KIND(AnnotationProperty)
        DOZUV_KIND(NamedIndividual)
        DOZUV_KIND(AnonymousIndividual)
        DOZUV_KIND(Literal)
        DOZUV_KIND(IRI)
        DOZUV_KIND(ObjectInverseOf)
        DOZUV_KIND(ObjectPropertyChain)
        DOZUV_KIND(PropertySet)
        DOZUV_KIND(DataIntersectionOf)
        DOZUV_KIND(DataUnionOf)
        DOZUV_KIND(DataComplementOf)
        DOZUV_KIND(DataOneOf)
        DOZUV_KIND(DatatypeRestriction)
        DOZUV_KIND(FacetRestriction)
        DOZUV_KIND(ObjectIntersectionOf)
        DOZUV_KIND(ObjectUnionOf)
        DOZUV_KIND(ObjectComplementOf)
        DOZUV_KIND(ObjectOneOf)
        DOZUV_KIND(ObjectSomeValuesFrom)
        DOZUV_KIND(ObjectAllValuesFrom)
        DOZUV_KIND(ObjectHasValue)
        DOZUV_KIND(ObjectHasSelf)
        DOZUV_KIND(ObjectMinCardinality)
        DOZUV_KIND(ObjectMaxCardinality)
        DOZUV_KIND(ObjectExactCardinality)
        DOZUV_KIND(DataSomeValuesFrom)
        DOZUV_KIND(DataAllValuesFrom)
        DOZUV_KIND(DataHasValue)
        DOZUV_KIND(DataMinCardinality)
        DOZUV_KIND(DataMaxCardinality)
        DOZUV_KIND(DataExactCardinality)
        DOZUV_KIND(Annotation)
        DOZUV_KIND(Declaration)
        DOZUV_KIND(SubClassOf)
        DOZUV_KIND(EquivalentClasses)
        DOZUV_KIND(DisjointClasses)
        DOZUV_KIND(DisjointUnion)
        DOZUV_KIND(SubObjectPropertyOf)
        DOZUV_KIND(EquivalentObjectProperties)
        DOZUV_KIND(DisjointObjectProperties)
        DOZUV_KIND(InverseObjectProperties)
        DOZUV_KIND(ObjectPropertyDomain)
        DOZUV_KIND(ObjectPropertyRange)
        DOZUV_KIND(FunctionalObjectProperty)
        DOZUV_KIND(InverseFunctionalObjectProperty)
        DOZUV_KIND(ReflexiveObjectProperty)
        DOZUV_KIND(IrreflexiveObjectProperty)
        DOZUV_KIND(SymmetricObjectProperty)
        DOZUV_KIND(AsymmetricObjectProperty)
        DOZUV_KIND(TransitiveObjectProperty)
        DOZUV_KIND(SubDataPropertyOf)
        DOZUV_KIND(EquivalentDataProperties)
        DOZUV_KIND(DisjointDataProperties)
        DOZUV_KIND(DataPropertyDomain)
        DOZUV_KIND(DataPropertyRange)
        DOZUV_KIND(FunctionalDataProperty)
        DOZUV_KIND(DatatypeDefinition)
        DOZUV_KIND(HasKey)
        DOZUV_KIND(SameIndividual)
        DOZUV_KIND(DifferentIndividuals)
        DOZUV_KIND(ClassAssertion)
        DOZUV_KIND(ObjectPropertyAssertion)
        DOZUV_KIND(NegativeObjectPropertyAssertion)
        DOZUV_KIND(DataPropertyAssertion)
        DOZUV_KIND(NegativeDataPropertyAssertion)
        DOZUV_KIND(AnnotationAssertion)
        DOZUV_KIND(SubAnnotationPropertyOf)
        DOZUV_KIND(AnnotationPropertyDomain)
        DOZUV_KIND(AnnotationPropertyRange)
#undef DOZUV_KIND
    }
    return "?";
}

} // namespace dozuv
