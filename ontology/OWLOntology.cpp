#include "OWLOntology.h"

#include "HashIndex.h"
#include "OWLOntologyManager.h"

#include <cassert>

namespace dozuv {
namespace {

// Fewer axioms than this fraction of the store's structures make the numbering local.
constexpr std::size_t kStructuresPerAxiomForLocalNumbers = 64;

std::uint64_t hashOfTerm(TermId term) {
    std::uint64_t x = std::uint64_t{term} * 0x9E3779B97F4A7C15ULL;
    return x ^ (x >> 29);
}

} // namespace

OWLOntology::OWLOntology(std::shared_ptr<OWLOntologyManager> manager)
    : manager_(std::move(manager)), countByKind_(kAxiomKindCount, 0) {}

OWLOntology::~OWLOntology() = default;

const TermStore& OWLOntology::terms() const {
    return manager_->terms();
}
TermStore& OWLOntology::mutableTerms() {
    return manager_->mutableTerms();
}

void OWLOntology::addAxiom(TermId axiom) {
    assert(isAxiomKind(terms().kind(axiom)));
    if (axiom >= isMember_.size())
        isMember_.resize(std::max<std::size_t>(axiom + 1, isMember_.size() * 2));
    if (isMember_[axiom]) return;
    isMember_[axiom] = true;
    axioms_.push_back(axiom);
    ++countByKind_[static_cast<int>(terms().kind(axiom)) - static_cast<int>(kFirstAxiomKind)];
}

void OWLOntology::addQueuedAxioms() {
    mutableTerms().resolvePending(queued_);
    for (TermId axiom : queued_)
        addAxiom(axiom);
    queued_.clear();
}

std::uint32_t OWLOntology::localNumber(TermId term) const {
    if (!localIndex_) return term;
    return localIndex_->find(hashOfTerm(term),
                             [&](std::uint32_t number) { return localTerms_[number] == term; });
}

std::uint32_t OWLOntology::addLocalNumber(TermId term) {
    if (!localIndex_) return term;
    return localIndex_->findOrAdd(
        hashOfTerm(term), [&](std::uint32_t number) { return localTerms_[number] == term; },
        [&] {
            localTerms_.push_back(term);
            return static_cast<std::uint32_t>(localTerms_.size() - 1);
        });
}

void OWLOntology::finish() {
    const TermStore& store = terms();
    if (axioms_.size() * kStructuresPerAxiomForLocalNumbers < store.size())
        localIndex_ = std::make_unique<HashIndex>();
    std::size_t numberCount = localIndex_ ? 0 : store.size();
    // Each axiom's structures are visited once (a structure may be shared inside one axiom), in
    // preorder, left to right: the order in which a reader meets the entities. The walk finds
    // the signature, counts the axioms referencing each entity and lists the entity numbers
    // each axiom reaches; the lists are then filed by entity.
    LargeArray<std::uint32_t> stamp; // by number: the last axiom walked that reached it, plus one
    stamp.assign(numberCount, 0);
    std::vector<bool> inSignature(numberCount, false);
    // offsets_[n + 2] counts entity n's axioms; then, after the sums, offsets_[n + 1] is where
    // the next of them is filed; once all are, where n's list ends.
    offsets_.assign(numberCount + 2, 0);
    // Entity numbers, axiom after axiom; the first number an axiom reaches carries
    // kFirstOfAxiom. An axiom that reaches none is marked in `reachesNone`, so that filing
    // can tell which axiom each run belongs to without a table of where the runs end.
    constexpr std::uint32_t kFirstOfAxiom = std::uint32_t{1} << 31;
    LargeArray<std::uint32_t> reached;
    std::vector<bool> reachesNone(axioms_.size(), false);
    std::vector<TermId> stack;
    for (std::size_t a = 0; a < axioms_.size(); ++a) {
        const auto mark = static_cast<std::uint32_t>(a + 1);
        const std::size_t runStart = reached.size();
        stack.assign(1, axioms_[a]);
        while (!stack.empty()) {
            TermId t = stack.back();
            stack.pop_back();
            const std::uint32_t n = addLocalNumber(t);
            if (n >= numberCount) {
                numberCount = n + 1;
                stamp.resize(numberCount);
                inSignature.resize(numberCount, false);
                offsets_.resize(numberCount + 2);
            }
            if (stamp[n] == mark) continue;
            stamp[n] = mark;
            TermKind kind = store.kind(t);
            if (isEntityKind(kind)) {
                reached.push_back(reached.size() == runStart ? n | kFirstOfAxiom : n);
                ++offsets_[n + 2];
                if (!inSignature[n]) {
                    inSignature[n] = true;
                    switch (kind) {
                    case TermKind::Class:
                        classes_.push_back(t);
                        break;
                    case TermKind::ObjectProperty:
                        objectProperties_.push_back(t);
                        break;
                    case TermKind::DataProperty:
                        dataProperties_.push_back(t);
                        break;
                    case TermKind::NamedIndividual:
                        individuals_.push_back(t);
                        break;
                    default:
                        break;
                    }
                }
                continue;
            }
            std::span<const TermId> ops = store.operands(t);
            for (auto it = ops.rbegin(); it != ops.rend(); ++it)
                stack.push_back(*it);
        }
        if (reached.size() == runStart) reachesNone[a] = true;
    }
    stamp = {};
    inSignature = {};
    for (std::size_t i = 2; i < offsets_.size(); ++i)
        offsets_[i] += offsets_[i - 1];
    referencing_.resize(reached.size());
    std::size_t next = 0; // the next axiom whose run has not begun
    TermId axiom = 0;
    for (std::uint32_t n : reached) {
        if (n & kFirstOfAxiom) {
            while (reachesNone[next])
                ++next;
            axiom = axioms_[next++];
            n &= ~kFirstOfAxiom;
        }
        referencing_[offsets_[n + 1]++] = axiom;
    }
    offsets_.resize(numberCount + 1);
    isMember_.clear();
    isMember_.shrink_to_fit();
}

std::span<const TermId> OWLOntology::axiomsReferencing(TermId entity) const {
    const std::uint32_t n = localNumber(entity);
    if (n == HashIndex::kAbsent || std::size_t{n} + 1 >= offsets_.size()) return {};
    return {referencing_.data() + offsets_[n], offsets_[n + 1] - offsets_[n]};
}

void OWLOntology::enumerateAxiomsReferencingClass(
    const OWLClass& cls, OWLAxiomTypeMask typeMask,
    const std::function<void(const OWLAxiom&)>& handler) const {
    const TermStore& store = terms();
    for (TermId axiom : axiomsReferencing(cls.termId())) {
        if (static_cast<OWLAxiomTypeMask>(axiomTypeOf(store.kind(axiom))) & typeMask)
            handler(OWLAxiom(store, axiom));
    }
}

std::size_t OWLOntology::axiomCount(OWLAxiomType type) const {
    for (int k = 0; k < kAxiomKindCount; ++k) {
        auto kind = static_cast<TermKind>(static_cast<int>(kFirstAxiomKind) + k);
        if (axiomTypeOf(kind) == type) return countByKind_[k];
    }
    return 0;
}

namespace {
template <class Handle>
std::vector<Handle> handles(const TermStore& store, const std::vector<TermId>& ids) {
    std::vector<Handle> out;
    out.reserve(ids.size());
    for (TermId id : ids)
        out.emplace_back(store, id);
    return out;
}
} // namespace

std::vector<OWLClass> OWLOntology::classesInSignature() const {
    return handles<OWLClass>(terms(), classes_);
}
std::vector<OWLNamedIndividual> OWLOntology::namedIndividualsInSignature() const {
    return handles<OWLNamedIndividual>(terms(), individuals_);
}
std::vector<OWLObjectProperty> OWLOntology::objectPropertiesInSignature() const {
    return handles<OWLObjectProperty>(terms(), objectProperties_);
}
std::vector<OWLDataProperty> OWLOntology::dataPropertiesInSignature() const {
    return handles<OWLDataProperty>(terms(), dataProperties_);
}

std::size_t OWLOntology::classCountExcludingBuiltIns() const {
    std::size_t n = 0;
    for (TermId c : classes_)
        if (c != TermStore::kThingClass && c != TermStore::kNothingClass) ++n;
    return n;
}

} // namespace dozuv
