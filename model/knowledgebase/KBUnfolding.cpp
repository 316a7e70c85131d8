// Unfolding a description against the knowledge base: every atomic concept that names a
// loaded class is joined by that class's told definition, recursively; a class defined by a
// complex equivalence alone is replaced by its definition. Definitions chain without bound
// (A ⊑ B ⊑ C ⊑ ...), so the recursion runs on an explicit stack of frames, each frame doing
// what one recursive call would, in the same order.

#include "model/knowledgebase/KBWrapper.h"

#include "model/knowledgebase/IndividualDescriptions.h"
#include "model/knowledgebase/SharedFillers.h"

#include "model/description/ListOperations.h"
#include "model/ids/IdLookup.h"
#include "model/ids/WellKnownIds.h"

#include <algorithm>
#include <array>

namespace dozuv {
namespace {

SemanticDescription single(IriId iriId) {
    return SemanticDescription({AtomicConcept(OWLIRI::fromId(iriId))}, {}, {}, {}, {});
}

// Long chains of told superclasses give long unfolded descriptions; past a few dozen concepts
// the duplicate test uses an index instead of a scan.
void appendUniqueConcepts(std::vector<AtomicConcept>& into,
                          const std::vector<AtomicConcept>& from) {
    if (into.size() * from.size() <= 1024) {
        appendUnique(into, from);
        return;
    }
    IdIndex present;
    for (const AtomicConcept& c : into)
        present.assign(c.iriId(), 0);
    for (const AtomicConcept& c : from) {
        if (present.find(c.iriId()) != IdIndex::kAbsent) continue;
        present.assign(c.iriId(), 0);
        into.push_back(c);
    }
}

// Universal restrictions are merged without a duplicate test, so a restriction inherited along
// several paths of a diamond would be copied once per path, and copies would double at every
// diamond. A restriction whose filler is the very same shared description as one already there
// is left out: normalisation merges restrictions per role, and merging a copy of a filler into
// itself changes nothing, so normal forms stay the same while sizes stay linear.
void appendUniversals(std::vector<UniversalRole>& into, const std::vector<UniversalRole>& from) {
    const std::size_t existing = into.size();
    for (const UniversalRole& u : from) {
        bool copy = false;
        for (std::size_t i = 0; i < existing && !copy; ++i)
            copy = into[i].name() == u.name() && into[i].sharedFiller() == u.sharedFiller();
        if (!copy) into.push_back(u);
    }
}

// Makes room for `more` elements at once: a description grows by a definition at a time, and
// growing element by element would move its lists several times per definition.
template <class T> void makeRoom(std::vector<T>& list, std::size_t more) {
    const std::size_t needed = list.size() + more;
    if (needed > list.capacity()) list.reserve(std::max(needed, 2 * list.capacity()));
}

void mergeUnfolded(SemanticDescription& into, const SemanticDescription& x) {
    makeRoom(into.atomicConcepts, x.atomicConcepts.size());
    makeRoom(into.negatedConcepts, x.negatedConcepts.size());
    makeRoom(into.greaterThanRoles, x.greaterThanRoles.size());
    makeRoom(into.lessThanRoles, x.lessThanRoles.size());
    makeRoom(into.universalRoles, x.universalRoles.size());
    appendUniqueConcepts(into.atomicConcepts, x.atomicConcepts);
    appendUnique(into.negatedConcepts, x.negatedConcepts);
    appendUnique(into.greaterThanRoles, x.greaterThanRoles);
    appendUnique(into.lessThanRoles, x.lessThanRoles);
    appendUniversals(into.universalRoles, x.universalRoles);
}

} // namespace

/// One top-level unfolding: its iriStack and its stack of frames.
class Unfolder {
public:
    /// `fillers`, when given, holds the shared fillers whose unfoldings may be reused.
    explicit Unfolder(KBWrapper& kb, SharedFillers* fillers = nullptr)
        : kb_(kb), fillers_(fillers) {
        if (!spareStacks_.empty()) {
            frames_.swap(spareStacks_.back());
            spareStacks_.pop_back();
        } else {
            frames_.reserve(8);
        }
    }
    Unfolder(const Unfolder&) = delete;
    Unfolder& operator=(const Unfolder&) = delete;
    ~Unfolder() {
        // Unfolding runs once per individual, and a stack of frames is too large for the
        // allocator's small-block caches: allocating one for every run was a fair share of
        // building a large knowledge base. The stack goes back, empty, for the next run.
        // A stack grown by an unusually long chain of definitions is not kept.
        if (frames_.capacity() > kKeptStackCapacity) return;
        frames_.clear();
        spareStacks_.push_back(std::move(frames_));
    }

    SemanticDescription run(const SemanticDescription& description) {
        SemanticDescription result;
        run(description, result);
        return result;
    }

    /// Unfolds `description` into `into`, whose lists keep their room: unfolding merges the
    /// definitions of its classes one by one, and lists grown afresh for every individual were
    /// most of the allocations of building a large knowledge base.
    void run(const SemanticDescription& description, SemanticDescription& into) {
        push(&description, nullptr, &into);
        while (true) {
            Frame& f = frames_.back();
            if (!f.inAtomics && f.index < f.source->universalRoles.size()) {
                const UniversalRole& u = f.source->universalRoles[f.index];
                if (reuseFiller(f, u)) continue;
                SharedFillers::Filler* shared = sharedFiller(u);
                const std::uint64_t version = kb_.memoVersion();
                push(&u.filler(), nullptr);
                frames_.back().sharedFiller = shared;
                frames_.back().versionBefore = version;
                continue;
            }
            if (!f.inAtomics) {
                f.inAtomics = true;
                f.index = 0;
                if (kb_.features().contains(KBFeatures::hasThingDefinition))
                    f.removal.emplace(1, AtomicConcept::thing());
            }
            if (expandAtomics(f)) continue; // a told definition to expand first
            if (f.removal) removeAll(f.result.atomicConcepts, *f.removal);
            SemanticDescription done = std::move(f.result);
            SharedFillers::Filler* shared = f.sharedFiller;
            const std::uint64_t version = f.versionBefore;
            frames_.pop_back();
            if (frames_.empty()) {
                into = std::move(done);
                return;
            }
            if (!frames_.back().inAtomics) {
                auto filler = std::make_shared<const SemanticDescription>(std::move(done));
                // Unfolded from an empty iriStack without changing any memo: what unfolding
                // this filler gives whenever the memos are as they are now.
                if (shared != nullptr && kb_.memoVersion() == version)
                    *shared = SharedFillers::Filler{shared->told, filler, version};
                deliverFiller(frames_.back(), std::move(filler));
                continue;
            }
            deliver(frames_.back(), std::move(done));
        }
    }

private:
    struct Frame {
        const SemanticDescription* source;
        std::unique_ptr<SemanticDescription> owned; // the told definition being expanded
        SemanticDescription result;
        std::optional<std::vector<AtomicConcept>> removal;
        bool inAtomics = false;
        std::size_t index = 0; // next universal restriction, then next atomic concept
        Entry* waitingEntry = nullptr;
        // For the frame of a shared filler whose unfolding is to be kept: the filler, and the
        // memo version when the frame began.
        SharedFillers::Filler* sharedFiller = nullptr;
        std::uint64_t versionBefore = 0;
    };

    // The unfolding of a filler depends on the filler, on the memos of the entries and on the
    // classes already expanded in this run (the iriStack). A shared filler met while the
    // iriStack is empty is unfolded at most once per memo state.
    SharedFillers::Filler* sharedFiller(const UniversalRole& u) {
        if (fillers_ == nullptr || !iriStack_.empty()) return nullptr;
        return fillers_->byTold(&u.filler());
    }

    bool reuseFiller(Frame& f, const UniversalRole& u) {
        SharedFillers::Filler* shared = sharedFiller(u);
        if (shared == nullptr || !shared->unfolded || shared->memoVersion != kb_.memoVersion())
            return false;
        f.result.universalRoles.emplace_back(u.name(), shared->unfolded);
        ++f.index;
        return true;
    }

    // `reuse`, when given, lends its lists to the frame's result.
    void push(const SemanticDescription* source, std::unique_ptr<SemanticDescription> owned,
              SemanticDescription* reuse = nullptr) {
        Frame& f = frames_.emplace_back();
        f.owned = std::move(owned);
        f.source = f.owned ? f.owned.get() : source;
        if (reuse == nullptr) {
            f.result = SemanticDescription(f.source->atomicConcepts, f.source->negatedConcepts,
                                           f.source->greaterThanRoles, f.source->lessThanRoles,
                                           {});
            return;
        }
        f.result = std::move(*reuse);
        const SemanticDescription& from = *f.source;
        f.result.atomicConcepts.assign(from.atomicConcepts.begin(), from.atomicConcepts.end());
        f.result.negatedConcepts.assign(from.negatedConcepts.begin(), from.negatedConcepts.end());
        f.result.greaterThanRoles.assign(from.greaterThanRoles.begin(),
                                         from.greaterThanRoles.end());
        f.result.lessThanRoles.assign(from.lessThanRoles.begin(), from.lessThanRoles.end());
        f.result.universalRoles.clear();
    }

    // Walks the atomic concepts of `f` from where it stopped; true when it pushed a frame for a
    // told definition and must wait for it.
    bool expandAtomics(Frame& f) {
        const std::vector<AtomicConcept>& atomics = f.source->atomicConcepts;
        while (f.index < atomics.size()) {
            const AtomicConcept& a = atomics[f.index];
            IriId w = a.iriId();
            Entry* e = kb_.entry(w);
            if (e == nullptr) {
                ++f.index;
                continue;
            }
            if (e->cached.holdsDescription()) {
                mergeUnfolded(f.result, *e->cached.description);
            } else if (!iriStack_.contains(w)) {
                auto definition = std::make_unique<SemanticDescription>(e->description);
                if (!holdsId(definition->atomicConcepts, w))
                    definition->atomicConcepts.push_back(a);
                iriStack_.insert(w);
                f.waitingEntry = e;
                push(nullptr, std::move(definition));
                return true;
            }
            afterConcept(f, *e, a);
        }
        return false;
    }

    void afterConcept(Frame& f, const Entry& e, const AtomicConcept& a) {
        if (e.equivalenceType.rawValue() == Entry::EquivalenceType::complexEquivalence) {
            if (!f.removal) f.removal.emplace();
            if (!holdsId(*f.removal, a.iriId())) f.removal->push_back(a);
        }
        ++f.index;
    }

    void deliverFiller(Frame& f, std::shared_ptr<const SemanticDescription> filler) {
        const UniversalRole& u = f.source->universalRoles[f.index++];
        f.result.universalRoles.emplace_back(u.name(), std::move(filler));
    }

    void deliver(Frame& f, SemanticDescription x) {
        const AtomicConcept& a = f.source->atomicConcepts[f.index];
        Entry& e = *f.waitingEntry;
        auto shared = std::make_shared<const SemanticDescription>(std::move(x));
        if (!kb_.conceptsInCycle().contains(a.iriId()) || e.onlyContainsNamedEquivalences()) {
            e.cached = Entry::Cached{Entry::Cached::State::unfolded, shared};
            ++kb_.memoVersion_;
        }
        mergeUnfolded(f.result, *shared);
        afterConcept(f, e, a);
    }

    KBWrapper& kb_;
    SharedFillers* fillers_;
    IdOrderedSet iriStack_;
    std::vector<Frame> frames_;
    // Emptied stacks of finished runs. Runs nest (unfolding a class may normalise another), so
    // each run takes a stack of its own; per thread, as knowledge bases may live on several.
    static thread_local std::vector<std::vector<Frame>> spareStacks_;
    static constexpr std::size_t kKeptStackCapacity = 64;
};

thread_local std::vector<std::vector<Unfolder::Frame>> Unfolder::spareStacks_;

SemanticDescription KBWrapper::unfolded(const SemanticDescription& description) {
    if (features_.contains(KBFeatures::hasThingDefinition) &&
        !holdsId(description.atomicConcepts, thing)) {
        SemanticDescription withThing = description;
        withThing.atomicConcepts.push_back(AtomicConcept::thing());
        return Unfolder(*this).run(withThing);
    }
    return Unfolder(*this).run(description);
}

void KBWrapper::unfolded(const SemanticDescription& description, SharedFillers& fillers,
                         SemanticDescription& into) {
    if (features_.contains(KBFeatures::hasThingDefinition) &&
        !holdsId(description.atomicConcepts, thing)) {
        SemanticDescription withThing = description;
        withThing.atomicConcepts.push_back(AtomicConcept::thing());
        Unfolder(*this, &fillers).run(withThing, into);
        return;
    }
    Unfolder(*this, &fillers).run(description, into);
}

std::shared_ptr<const SemanticDescription> KBWrapper::normalizedDescription(IriId iriId) {
    Entry* e = entry(iriId);
    if (e == nullptr)
        return std::make_shared<const SemanticDescription>(
            unfolded(single(iriId)).normalized(normalizationMemo_));
    switch (e->cached.state) {
    case Entry::Cached::State::normalized:
        return e->cached.description;
    case Entry::Cached::State::unfolded: {
        auto n = std::make_shared<const SemanticDescription>(
            e->cached.description->normalized(normalizationMemo_));
        e->cached = Entry::Cached{Entry::Cached::State::normalized, n};
        ++memoVersion_;
        return n;
    }
    case Entry::Cached::State::none:
        break;
    }
    auto n = std::make_shared<const SemanticDescription>(
        unfolded(single(iriId)).normalized(normalizationMemo_));
    e->cached = Entry::Cached{Entry::Cached::State::normalized, n};
    ++memoVersion_;
    return n;
}

SemanticDescription KBWrapper::normalized(const AtomicConcept& atomicConcept) {
    return *normalizedDescription(atomicConcept.iriId());
}

SemanticDescription KBWrapper::normalized(const SemanticDescription& description) {
    return unfolded(description).normalized(normalizationMemo_);
}

SemanticDescription KBWrapper::normalized(const GreaterThanRole& role) const {
    return SemanticDescription({}, {}, {role}, {}, {});
}

SemanticDescription KBWrapper::normalized(const LessThanRole& role) const {
    return SemanticDescription({}, {}, {}, {role}, {});
}

SemanticDescription KBWrapper::normalized(const UniversalRole& role) {
    return unfolded(SemanticDescription({}, {}, {}, {}, {role})).normalized(normalizationMemo_);
}

ItemPtr KBWrapper::normalized(const Item& item) {
    return Item::create(item.iri(),
                        unfolded(item.semanticDescription()).normalized(normalizationMemo_));
}

IdOrderedMap<ItemPtr> KBWrapper::tBox(bool normalized) {
    IdOrderedMap<ItemPtr> out;
    out.reserve(ontology_.size());
    for (IriId w : ontology_.keys()) {
        SemanticDescription d = normalized ? *normalizedDescription(w) : entry(w)->description;
        out.assign(w, Item::create(OWLIRI::fromId(w), std::move(d)));
    }
    return out;
}

IdOrderedMap<ItemPtr> KBWrapper::aBox(const OWLOntology& ontology, bool normalized) {
    IdOrderedMap<ItemPtr> out;
    const std::vector<OWLNamedIndividual> individuals = ontology.namedIndividualsInSignature();
    out.reserve(individuals.size());
    IndividualDescriptions descriptions(*this, normalized);
    // The items lie side by side in one block, which they share: a million offers are a
    // million small objects fewer, and a pass over them reads memory in order.
    auto items = std::make_shared<std::vector<Item>>();
    items->reserve(individuals.size());
    // The types of the individuals a few ahead, whose memory is asked for a step at a time
    // while the ones before are described: only while describing reads the types, as it does
    // for individuals whose types are not met again.
    constexpr std::size_t kStepAhead = 4;
    constexpr std::size_t kAhead = kStepAhead * IndividualDescriptions::kPrefetchSteps;
    std::array<std::vector<OWLClassExpression>, kAhead> ahead;
    std::size_t lookedAhead = 0; // individuals before this one have their types in `ahead`
    out.assignEach(individuals.size(), [&](std::size_t i) {
        const OWLNamedIndividual& individual = individuals[i];
        const std::vector<OWLClassExpression> types =
            i < lookedAhead ? std::move(ahead[i % kAhead]) : individual.typesInOntology(ontology);
        if (descriptions.readsTypes()) {
            const std::size_t end = std::min(individuals.size(), i + 1 + kAhead);
            for (lookedAhead = std::max(lookedAhead, i + 1); lookedAhead < end; ++lookedAhead) {
                ahead[lookedAhead % kAhead] = individuals[lookedAhead].typesInOntology(ontology);
                descriptions.prefetch(ahead[lookedAhead % kAhead], 0);
            }
            for (int step = 1; step < IndividualDescriptions::kPrefetchSteps; ++step) {
                const std::size_t j = i + kAhead - step * kStepAhead;
                if (j < lookedAhead) descriptions.prefetch(ahead[j % kAhead], step);
            }
        }
        const Item& item = items->emplace_back(individual.IRI(), descriptions.describe(types));
        return std::pair<IriId, ItemPtr>(individual.IRI().id(), ItemPtr(items, &item));
    });
    return out;
}

} // namespace dozuv
