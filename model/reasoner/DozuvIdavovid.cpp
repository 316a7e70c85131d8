/*
 * Ties the knowledge base to two sets of individuals, resources and requests, and answers
 * questions about them. Individuals are normalised by the knowledge base before they are stored,
 * and the matchmaking calls look them up by IRI and hand their descriptions to the inference.
 * Class hierarchy queries go through `classifiedNode`, which computes the taxonomy on first need,
 * and gather their answers in an id set so that no class appears twice.
 */
#include "model/reasoner/DozuvIdavovid.h"

namespace dozuv {

// Members are initialised in the order the class declares them: the knowledge base reads the
// ontology, and loading the resources needs the knowledge base. Reordering those members would
// break this. `ontology` must not be null, as it is dereferenced here.
DozuvIdavovid::DozuvIdavovid(std::shared_ptr<const OWLOntology> ontology)
    : rootOntology_(std::move(ontology)), kb_(*rootOntology_),
      resourceIndividuals_(kb_.aBox(*rootOntology_, true)) {}

// The knowledge base stays that of the root ontology; only `into` gains entries, and those under
// other IRIs remain.
DozuvIdavovid::ItemMap DozuvIdavovid::loadIndividuals(const OWLOntology& ontology, ItemMap& into) {
    ItemMap loaded = kb_.aBox(ontology, true);
    loaded.forEach([&](IriId iri, const ItemPtr& item) { into.assign(iri, item); });
    return loaded;
}

// The key comes from the individual passed in, the value is its normalised form.
ItemPtr DozuvIdavovid::load(const Item& individual, ItemMap& into) {
    ItemPtr stored = kb_.normalized(individual);
    into.assign(individual.iriId(), stored);
    return stored;
}

DozuvIdavovid::ItemMap DozuvIdavovid::loadResources(const OWLOntology& ontology) {
    return loadIndividuals(ontology, resourceIndividuals_);
}
ItemPtr DozuvIdavovid::loadResource(const Item& individual) { return load(individual, resourceIndividuals_); }
DozuvIdavovid::ItemMap DozuvIdavovid::loadRequest(const OWLOntology& ontology) {
    return loadIndividuals(ontology, requestIndividuals_);
}
ItemPtr DozuvIdavovid::loadRequest(const Item& individual) { return load(individual, requestIndividuals_); }

// Looks up both sides before running `inference`, which gets the resource first and the request
// second; the order matters, since subsumption, abduction and contraction are not symmetric. The
// result type follows from what the inference returns.
template <class Inference>
auto DozuvIdavovid::pairwise(OWLIRI resource, OWLIRI request, Inference inference)
    -> std::optional<decltype(inference(std::declval<const SemanticDescription&>(),
                                        std::declval<const SemanticDescription&>()))> {
    const ItemPtr* r = resourceIndividuals_.find(resource.id());
    if (r == nullptr) return std::nullopt;
    const ItemPtr* q = requestIndividuals_.find(request.id());
    if (q == nullptr) return std::nullopt;
    return inference((*r)->semanticDescription(), (*q)->semanticDescription());
}

std::optional<bool> DozuvIdavovid::compatibility(OWLIRI resource, OWLIRI request) {
    return pairwise(resource, request, [](const SemanticDescription& s, const SemanticDescription& r) {
        return s.isCompatible(r);
    });
}

std::optional<bool> DozuvIdavovid::subsumption(OWLIRI resource, OWLIRI request) {
    return pairwise(resource, request, [](const SemanticDescription& s, const SemanticDescription& r) {
        return s.isSubsumedBy(r);
    });
}

std::optional<Abduction> DozuvIdavovid::abduction(OWLIRI resource, OWLIRI request) {
    return pairwise(resource, request, [](const SemanticDescription& s, const SemanticDescription& r) {
        return s.abduce(r);
    });
}

std::optional<Contraction> DozuvIdavovid::contraction(OWLIRI resource, OWLIRI request) {
    // Contraction alone captures `this`: it unfolds named concepts through the knowledge base
    // while giving pieces up.
    return pairwise(resource, request, [this](const SemanticDescription& s, const SemanticDescription& r) {
        return s.contract(r, kb_);
    });
}

// Resources that contradict the request are left out first, since `cover` compares candidates only
// with each other. Candidates keep load order, so ties go to the resource loaded earlier. With no
// candidate left the answer is still present, with the whole request uncovered.
std::optional<Composition> DozuvIdavovid::composition(OWLIRI request) {
    const ItemPtr* q = requestIndividuals_.find(request.id());
    if (q == nullptr) return std::nullopt;
    const SemanticDescription& wanted = (*q)->semanticDescription();
    std::vector<ItemPtr> candidates;
    resourceIndividuals_.forEach([&](IriId, const ItemPtr& item) {
        if (item->semanticDescription().isCompatible(wanted)) candidates.push_back(item);
    });
    return wanted.cover(candidates);
}

bool DozuvIdavovid::isConsistent() { return kb_.isConsistent(); }

bool DozuvIdavovid::isSatisfiable(OWLIRI cls) { return kb_.isSatisfiable(cls); }

std::vector<OWLIRI> DozuvIdavovid::unsatisfiableClasses() { return kb_.unsatisfiableConcepts(); }

// The first hierarchy query pays for the classification and later ones reuse it. The result is
// null for an unknown class, which callers must check.
Node* DozuvIdavovid::classifiedNode(OWLIRI cls) {
    if (!kb_.state().isClassified) kb_.computeTaxonomy(false);
    return kb_.taxonomy().node(cls.id());
}

namespace {

std::vector<OWLIRI> iris(const IdOrderedSet& ids) {
    std::vector<OWLIRI> out;
    out.reserve(ids.size());
    ids.forEach([&](IriId id) { out.push_back(OWLIRI::fromId(id)); });
    return out;
}

// One node stands for a group of equivalent classes, so the direct case adds each neighbour's
// equivalents beside its name. Neighbour and equivalent sets may be absent, hence the tests. The
// other case leaves the whole walk to `closure`.
template <class Neighbours, class Closure>
std::vector<OWLIRI> related(const Node& n, bool direct, Neighbours neighbours, Closure closure) {
    IdOrderedSet collected;
    if (direct) {
        if (const auto& set = neighbours(n)) {
            set->forEach([&](IriId, Node* s) {
                collected.insert(s->name());
                if (s->equivalents()) s->equivalents()->forEach([&](IriId e) { collected.insert(e); });
            });
        }
    } else {
        closure(n, collected);
    }
    return iris(collected);
}

} // namespace

std::vector<OWLIRI> DozuvIdavovid::subClasses(OWLIRI cls, bool direct) {
    Node* n = classifiedNode(cls);
    // The `const auto&` return type hands back the node's own set; plain `auto` would return by
    // value.
    if (n == nullptr) return {};
    return related(*n, direct, [](const Node& x) -> const auto& { return x.successors(); },
                   insertAllSuccessors);
}

std::vector<OWLIRI> DozuvIdavovid::superClasses(OWLIRI cls, bool direct) {
    Node* n = classifiedNode(cls);
    if (n == nullptr) return {};
    return related(*n, direct, [](const Node& x) -> const auto& { return x.predecessors(); },
                   insertAllPredecessors);
}

std::vector<OWLIRI> DozuvIdavovid::equivalentClasses(OWLIRI cls) {
    Node* n = classifiedNode(cls);
    if (n == nullptr) return {};
    IdOrderedSet collected;
    // The equivalents may be absent; adding the node's name afterwards still gives a class without
    // equivalents an answer of one.
    if (n->equivalents()) n->equivalents()->forEach([&](IriId e) { collected.insert(e); });
    collected.insert(n->name());
    return iris(collected);
}

} // namespace dozuv
