// Semantic matchmaking with the dozuv library, step by step: read an ontology whose named
// individuals are offers, build the reasoner, load buyer requests, then ask each service about
// the first request and print the answers with the library's logger.
//
//   dozuv_matchmaking_example [ONTOLOGY REQUESTS]
//
// Without arguments it reads the bundled marketplace example.

#include "model/reasoner/DozuvIdavovid.h"
#include "model/logging/Logger.h"
#include "ontology/OWLOntologyManager.h"

#include <iostream>
#include <string>

using namespace dozuv;

int main(int argc, char** argv) {
    const std::string ontologyFile = argc > 2 ? argv[1] : DOZUV_EXAMPLES_DIR "/marketplace.ofn";
    const std::string requestsFile =
        argc > 2 ? argv[2] : DOZUV_EXAMPLES_DIR "/marketplace-requests.ofn";

    // A manager reads ontology documents (Functional Syntax, RDF/XML, Turtle, OWL/XML, ...).
    // Bad input comes back as an error value naming the file, line and column.
    std::shared_ptr<OWLOntologyManager> manager = OWLOntologyManager::create();
    LoadResult offers = manager->loadOntologyFromDocument(ontologyFile);
    if (!offers) {
        std::cerr << offers.error->toString() << '\n';
        return 2;
    }

    // The reasoner builds its knowledge base from the ontology's classes and takes the
    // ontology's named individuals as resources, each described by its asserted types.
    DozuvIdavovid reasoner(offers.ontology);

    // Requests are the named individuals of another document, written with the same classes.
    LoadResult requests = manager->loadOntologyFromDocument(requestsFile);
    if (!requests) {
        std::cerr << requests.error->toString() << '\n';
        return 2;
    }
    reasoner.loadRequest(*requests.ontology);
    if (reasoner.resourceIndividuals().empty() || reasoner.requestIndividuals().empty()) {
        std::cerr << "the example needs at least one resource and one request\n";
        return 1;
    }

    // The loggers print the library's values as indented text; this one writes to standard
    // output. Items are shared: the maps hand out the very items the services use.
    Logger& out = Logger::stdOut();
    const ItemPtr request = reasoner.requestIndividuals().values().front();
    out.log(std::string_view("Request:"));
    out.log(*request);

    // The services take the IRIs of a resource and a request; they answer absent only when an
    // IRI is unknown.
    reasoner.resourceIndividuals().forEach([&](IriId, const ItemPtr& resource) {
        out.log("Resource " + resource->description());
        const bool compatible = *reasoner.compatibility(resource->iri(), request->iri());
        const bool satisfies = *reasoner.subsumption(resource->iri(), request->iri());
        out.log(std::string("Compatible: ") + (compatible ? "yes" : "no") +
                ", satisfies the request: " + (satisfies ? "yes" : "no"));
        if (compatible) {
            // Abduction: what the offer would have to be assumed to have, and at what penalty.
            out.log(*reasoner.abduction(resource->iri(), request->iri()));
        } else {
            // Contraction: what of the request must be given up to make the two compatible.
            out.log(*reasoner.contraction(resource->iri(), request->iri()));
        }
    });

    // Covering: compatible offers that together provide as much of the request as they can.
    out.log(std::string_view("Composition:"));
    out.log(*reasoner.composition(request->iri()));

    // The same reasoner answers the standard inferences on the ontology's classes.
    out.log(std::string("Consistent: ") + (reasoner.isConsistent() ? "yes" : "no"));
    out.log(std::string_view("Taxonomy:"));
    out.log(reasoner.kb());
    return 0;
}
