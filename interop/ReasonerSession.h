#pragma once

#include "DocumentLoading.h"
#include "model/reasoner/DozuvIdavovid.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dozuv {

/// A reasoner for applications that name resources, requests and classes as the `dozuv`
/// program's command line does: a full IRI (angle brackets optional), a prefixed name (`:`,
/// `owl:`, `rdf:`, `rdfs:`, `xsd:`) or a local name that only one entity has. A name that does
/// not resolve throws an InteropError (usage) with the program's message. Used by one thread
/// at a time.
class ReasonerSession {
public:
    /// Builds the reasoner from `resources`: its classes, and its individuals as resources.
    explicit ReasonerSession(LoadedOntology resources);

    DozuvIdavovid& reasoner() { return *reasoner_; }
    const LoadedOntology& ontology() const { return root_; }

    /// Loads the individuals of `requests` as requests; returns them in load order. Later names
    /// of requests are resolved in messages and with `:` against this document.
    std::vector<ItemPtr> loadRequests(const LoadedOntology& requests);
    /// Loads the individuals of `resources` as further resources; returns them in load order.
    std::vector<ItemPtr> loadResources(const LoadedOntology& resources);

    /// The resource, the request or the class that `name` stands for.
    ItemPtr resource(std::string_view name) const;
    ItemPtr request(std::string_view name) const;
    OWLIRI cls(std::string_view name) const;

private:
    LoadedOntology root_;
    std::unique_ptr<DozuvIdavovid> reasoner_;
    std::string requestsName_;
    std::optional<OWLIRI> requestsOntologyIri_;
};

/// `classes` sorted by IRI (text order), as the program lists them.
std::vector<OWLIRI> sortedByIri(std::vector<OWLIRI> classes);

} // namespace dozuv
