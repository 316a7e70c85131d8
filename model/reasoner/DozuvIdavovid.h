#pragma once

#include "model/matchmaking/Abduction.h"
#include "model/matchmaking/Composition.h"
#include "model/matchmaking/Contraction.h"
#include "model/ids/IdOrderedMap.h"
#include "model/description/Item.h"
#include "model/knowledgebase/KBWrapper.h"
#include "ontology/OWLOntology.h"

#include <memory>
#include <optional>
#include <vector>

namespace dozuv {

/// The reasoner: built from one ontology, it owns the knowledge base of that ontology's
/// classes, the resources (the ontology's named individuals, and any loaded later) and the
/// requests. It answers matchmaking questions between a resource and a request by IRI, and the
/// standard inferences on the ontology's classes. Used by one thread at a time.
class DOZUV_API DozuvIdavovid {
public:
    using ItemMap = IdOrderedMap<ItemPtr>; ///< items by the `id()` of their IRI, in load order

    /// Builds the knowledge base from `ontology` and loads its named individuals as resources.
    explicit DozuvIdavovid(std::shared_ptr<const OWLOntology> ontology);

    const std::shared_ptr<const OWLOntology>& rootOntology() const { return rootOntology_; }
    KBWrapper& kb() { return kb_; }
    const ItemMap& resourceIndividuals() const { return resourceIndividuals_; }
    const ItemMap& requestIndividuals() const { return requestIndividuals_; }

    // Loading. Later ontologies contribute individuals only; their types are unfolded against
    // the classes of the root ontology. An item loaded again under the same IRI replaces the
    // earlier one.

    /// Loads the named individuals of `ontology` as resources; returns just those.
    ItemMap loadResources(const OWLOntology& ontology);
    /// Stores the normalised form of `individual` as a resource and returns it.
    ItemPtr loadResource(const Item& individual);
    /// Loads the named individuals of `ontology` as requests; returns just those.
    ItemMap loadRequest(const OWLOntology& ontology);
    /// Stores the normalised form of `individual` as a request and returns it.
    ItemPtr loadRequest(const Item& individual);

    // Matchmaking: absent when the resource or the request IRI is unknown.

    /// Whether the resource and the request can hold together.
    std::optional<bool> compatibility(OWLIRI resource, OWLIRI request);
    /// Whether the resource offers everything the request asks for.
    std::optional<bool> subsumption(OWLIRI resource, OWLIRI request);
    /// What the resource would have to be assumed to have to satisfy the request.
    std::optional<Abduction> abduction(OWLIRI resource, OWLIRI request);
    /// What the request must give up to become compatible with the resource.
    std::optional<Contraction> contraction(OWLIRI resource, OWLIRI request);
    /// Which compatible resources together cover the request, in resource load order.
    std::optional<Composition> composition(OWLIRI request);

    // Class hierarchy. Results list each class once.

    /// True unless some class is equivalent to owl:Nothing.
    bool isConsistent();
    /// False when the class's normal form holds owl:Nothing; true for unknown IRIs.
    bool isSatisfiable(OWLIRI cls);
    /// The classes found equivalent to owl:Nothing.
    std::vector<OWLIRI> unsatisfiableClasses();
    /// The (direct) subclasses of the class; empty for an unknown IRI.
    std::vector<OWLIRI> subClasses(OWLIRI cls, bool direct);
    /// The (direct) superclasses of the class; empty for an unknown IRI.
    std::vector<OWLIRI> superClasses(OWLIRI cls, bool direct);
    /// The classes equivalent to the class, itself included; empty for an unknown IRI.
    std::vector<OWLIRI> equivalentClasses(OWLIRI cls);

private:
    ItemMap loadIndividuals(const OWLOntology& ontology, ItemMap& into);
    ItemPtr load(const Item& individual, ItemMap& into);
    template <class Inference>
    auto pairwise(OWLIRI resource, OWLIRI request, Inference inference)
        -> std::optional<decltype(inference(std::declval<const SemanticDescription&>(),
                                            std::declval<const SemanticDescription&>()))>;
    Node* classifiedNode(OWLIRI cls);

    std::shared_ptr<const OWLOntology> rootOntology_;
    KBWrapper kb_;
    ItemMap resourceIndividuals_;
    ItemMap requestIndividuals_;
};

} // namespace dozuv
