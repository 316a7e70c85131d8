/*
 * Resolves the names an application passes in to items and classes of one reasoner. Each lookup
 * gathers the candidate IRIs afresh, lets an EntityNameResolver pick one, and turns a failed
 * resolution into a usage InteropError. Resources and classes are resolved against the root
 * ontology; requests are resolved against the document last given to loadRequests, or against the
 * root until then.
 */
#include "ReasonerSession.h"

#include "EntityNameResolver.h"
#include "InteropError.h"
#include "model/description/TextOrder.h"

#include <algorithm>

namespace dozuv {
namespace {

std::vector<ItemPtr> itemsOf(const DozuvIdavovid::ItemMap& map) {
    return map.values();
}

ItemPtr itemNamed(const DozuvIdavovid::ItemMap& map, std::string_view name, const char* kind,
                  const std::string& file, std::optional<OWLIRI> ontologyIri) {
    std::vector<OWLIRI> iris;
    map.forEach([&](IriId, const ItemPtr& item) { iris.push_back(item->iri()); });
    const EntityNameResolver resolver(std::move(iris), kind, file, ontologyIri);
    EntityNameResolver::Resolution found = resolver.resolve(name);
    if (!found.iri) throw InteropError(InteropError::Kind::usage, found.error);
    // The resolver is given only IRIs taken from this map, which is what lets the result of find
    // be dereferenced directly.
    return *map.find(found.iri->id());
}

} // namespace

// root_ is declared before reasoner_ and so is initialised first; the other members read from
// root_ because the parameter has been moved from by then.
ReasonerSession::ReasonerSession(LoadedOntology resources)
    : root_(std::move(resources)), reasoner_(std::make_unique<DozuvIdavovid>(root_.ontology)),
      requestsName_(root_.name), requestsOntologyIri_(root_.ontology->ontologyIRI()) {}

std::vector<ItemPtr> ReasonerSession::loadRequests(const LoadedOntology& requests) {
    requestsName_ = requests.name;
    requestsOntologyIri_ = requests.ontology->ontologyIRI();
    return itemsOf(reasoner_->loadRequest(*requests.ontology));
}

std::vector<ItemPtr> ReasonerSession::loadResources(const LoadedOntology& resources) {
    // root_ stays as it is, so resources added here are still looked up with the root's name and
    // ontology IRI.
    return itemsOf(reasoner_->loadResources(*resources.ontology));
}

ItemPtr ReasonerSession::resource(std::string_view name) const {
    return itemNamed(reasoner_->resourceIndividuals(), name, "resource", root_.name,
                     root_.ontology->ontologyIRI());
}

ItemPtr ReasonerSession::request(std::string_view name) const {
    return itemNamed(reasoner_->requestIndividuals(), name, "request", requestsName_,
                     requestsOntologyIri_);
}

OWLIRI ReasonerSession::cls(std::string_view name) const {
    // The classes a name may stand for: those of the ontology, owl:Thing and owl:Nothing.
    std::vector<OWLIRI> classes{OWLRDFVocabulary::OWLThing.IRI(),
                                OWLRDFVocabulary::OWLNothing.IRI()};
    // The two built-in classes are already in the list; skipping them here keeps each from
    // becoming a candidate twice.
    for (const OWLClass& c : root_.ontology->classesInSignature())
        if (!c.isOWLThing() && !c.isOWLNothing()) classes.push_back(c.IRI());
    const EntityNameResolver resolver(std::move(classes), "class", root_.name,
                                      root_.ontology->ontologyIRI());
    EntityNameResolver::Resolution found = resolver.resolve(name);
    if (!found.iri) throw InteropError(InteropError::Kind::usage, found.error);
    return *found.iri;
}

std::vector<OWLIRI> sortedByIri(std::vector<OWLIRI> classes) {
    std::sort(classes.begin(), classes.end(),
              [](OWLIRI a, OWLIRI b) { return textLess(a.string(), b.string()); });
    return classes;
}

} // namespace dozuv
