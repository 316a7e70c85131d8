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
    if (!localIndex_)
        return isEntityKind(terms().kind(term)) ? terms().entityNumber(term) : HashIndex::kAbsent;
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
    // Entities are numbered by the store, densely; when they are too many for that, or this
    // ontology uses few of the store's structures, every structure this ontology reaches is
    // numbered here.
    if (axioms_.size() * kStructuresPerAxiomForLocalNumbers < store.size() ||
        store.entityCount() >= TermStore::kNoEntityNumber)
        localIndex_ = std::make_unique<HashIndex>();
    std::size_t numberCount = localIndex_ ? 0 : store.entityCount();
    std::vector<bool> inSignature(numberCount, false);
    // offsets_[n + 2] counts entity n's axioms; then, after the sums, offsets_[n + 1] is where
    // the next of them is filed; once all are, where n's list ends.
    offsets_.assign(numberCount + 2, 0);

    // Structures the axiom being walked has reached: by local number, the last axiom walked
    // that reached it, plus one; else one bit by structure, cleared after each axiom.
    LargeArray<std::uint32_t> stamp;
    std::vector<bool> reachedTerm(localIndex_ ? 0 : store.size(), false);
    std::vector<TermId> reachedTerms; // whose bits are set
    std::vector<TermId> stack;
    std::uint32_t walk = 0;
    // Calls `visit(entity, number)` for each entity axiom `axiom` reaches, once, in preorder,
    // left to right: the order in which a reader meets them. A structure shared inside the
    // axiom is walked once.
    auto forEachEntity = [&](TermId axiom, auto&& visit) {
        ++walk;
        stack.assign(1, axiom);
        while (!stack.empty()) {
            const TermId t = stack.back();
            stack.pop_back();
            const TermKind kind = store.kind(t);
            std::uint32_t n = 0;
            if (localIndex_) {
                n = addLocalNumber(t);
                if (n >= numberCount) {
                    numberCount = n + 1;
                    stamp.resize(numberCount);
                    inSignature.resize(numberCount, false);
                    offsets_.resize(numberCount + 2);
                }
                if (stamp[n] == walk) continue;
                stamp[n] = walk;
            } else {
                if (reachedTerm[t]) continue;
                reachedTerm[t] = true;
                reachedTerms.push_back(t);
                if (isEntityKind(kind)) n = store.entityNumber(t);
            }
            if (isEntityKind(kind)) {
                visit(t, n);
                continue;
            }
            std::span<const TermId> ops = store.operands(t);
            for (auto it = ops.rbegin(); it != ops.rend(); ++it)
                stack.push_back(*it);
        }
        for (TermId t : reachedTerms)
            reachedTerm[t] = false;
        reachedTerms.clear();
    };

    // One walk over the axioms finds the signature, counts the axioms referencing each entity
    // and lists the entity numbers each axiom reaches; the lists are then filed by entity.
    // The first number an axiom reaches carries kFirstOfAxiom. An axiom that reaches none is
    // marked in `reachesNone`, so that filing can tell which axiom each run belongs to without
    // a table of where the runs end.
    constexpr std::uint32_t kFirstOfAxiom = std::uint32_t{1} << 31;
    LargeArray<std::uint32_t> reached;
    std::vector<bool> reachesNone(axioms_.size(), false);
    for (std::size_t a = 0; a < axioms_.size(); ++a) {
        const std::size_t runStart = reached.size();
        forEachEntity(axioms_[a], [&](TermId entity, std::uint32_t n) {
            reached.push_back(reached.size() == runStart ? n | kFirstOfAxiom : n);
            ++offsets_[n + 2];
            if (inSignature[n]) return;
            inSignature[n] = true;
            switch (store.kind(entity)) {
            case TermKind::Class:
                classes_.push_back(entity);
                break;
            case TermKind::ObjectProperty:
                objectProperties_.push_back(entity);
                break;
            case TermKind::DataProperty:
                dataProperties_.push_back(entity);
                break;
            case TermKind::NamedIndividual:
                individuals_.push_back(entity);
                break;
            default:
                break;
            }
        });
        if (reached.size() == runStart) reachesNone[a] = true;
    }
    stamp = {};
    reachedTerm = {};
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
