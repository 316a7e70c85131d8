/*
 * Prepares what a matchmaking command needs: a loaded reasoner, the requests loaded into it, and
 * the resources and requests picked by name. The order matters, since names can be looked up only
 * among individuals the reasoner already holds. Each failure returns an empty optional, with
 * `exitCode` telling the caller how to end.
 */
#include "MatchmakingSetup.h"

#include "ExitCode.h"
#include "ProgressLine.h"
#include "interop/EntityNameResolver.h"

namespace dozuv::tool {
namespace {

/// The items of `map` named by `name` (all of them when `name` is empty), in load order; absent
/// after printing the error when the name is unknown or ambiguous.
std::optional<std::vector<ItemPtr>> chosen(const DozuvIdavovid::ItemMap& map,
                                           const std::string& name, const char* kind,
                                           const std::string& file, const OWLOntology& ontology) {
    if (name.empty()) return map.values();
    std::vector<OWLIRI> iris;
    map.forEach([&](IriId, const ItemPtr& item) { iris.push_back(item->iri()); });
    const EntityNameResolver resolver(std::move(iris), kind, file, ontology.ontologyIRI());
    EntityNameResolver::Resolution found = resolver.resolve(name);
    if (!found.iri) {
        reportUsageError(found.error);
        return std::nullopt;
    }
    // The id serves as the key, so the resolver has to answer with one of the IRIs gathered from
    // this same map.
    return std::vector<ItemPtr>{*map.find(found.iri->id())};
}

} // namespace

std::optional<MatchmakingSetup> setUpMatchmaking(const std::string& resourcesFile,
                                                 const std::string& requestsFile,
                                                 const std::string& resource,
                                                 const std::string& request, bool followImports,
                                                 PhaseTimer& timer, int& exitCode,
                                                 bool listResources) {
    // Set ahead of the steps that can fail: until the requests are loaded, an early return means
    // that a file could not be used.
    exitCode = kExitInput;
    std::optional<LoadedReasoner> loaded = loadReasoner(resourcesFile, followImports, timer);
    if (!loaded) return std::nullopt;
    MatchmakingSetup setup{std::move(*loaded), nullptr, {}, {}, {}};
    DozuvIdavovid& reasoner = *setup.loaded.reasoner;
    if (requestsFile.empty()) {
        // Without a requests file the ontology is shared, so its individuals serve as resources
        // and as requests.
        setup.requestsOntology = setup.loaded.ontology;
        setup.requestsFile = resourcesFile;
    } else {
        setup.requestsOntology =
            loadOntologyFile(*setup.loaded.manager, requestsFile, followImports, timer);
        if (!setup.requestsOntology) return std::nullopt;
        setup.requestsFile = requestsFile;
    }
    timer.measure("Loading the requests", [&] {
        ProgressLine progress("loading the requests");
        reasoner.loadRequest(*setup.requestsOntology);
    });

    // Files are done with; from here an early return means that a name was not resolved.
    exitCode = kExitUsage;
    std::optional<std::vector<ItemPtr>> resources;
    // A given name is resolved even when the caller wants no list, so a wrong one is still
    // reported.
    if (listResources || !resource.empty()) {
        resources = chosen(reasoner.resourceIndividuals(), resource, "resource", resourcesFile,
                           *setup.loaded.ontology);
        if (!resources) return std::nullopt;
    } else {
        // Makes the optional hold an empty vector, because it is dereferenced below.
        resources.emplace();
    }
    std::optional<std::vector<ItemPtr>> requests =
        chosen(reasoner.requestIndividuals(), request, "request", setup.requestsFile,
               *setup.requestsOntology);
    if (!requests) return std::nullopt;
    setup.resources = std::move(*resources);
    setup.requests = std::move(*requests);
    exitCode = kExitSuccess;
    return setup;
}

} // namespace dozuv::tool
