#pragma once

#include "OntologyLoading.h"

#include <optional>
#include <string>
#include <vector>

namespace dozuv::tool {

/// A reasoner with its resources and requests loaded, and the items a command works on.
struct MatchmakingSetup {
    LoadedReasoner loaded;
    std::shared_ptr<OWLOntology> requestsOntology; ///< the ontology the requests came from
    std::string requestsFile;                      ///< its file
    std::vector<ItemPtr> resources;                ///< the chosen resources, in load order
    std::vector<ItemPtr> requests;                 ///< the chosen requests, in load order
};

/// Builds the reasoner from `resourcesFile`, loads the individuals of `requestsFile` (of
/// `resourcesFile` when empty) as requests, and picks the resource and the request named by
/// `resource` and `request` (every one when empty; names are resolved as CLASS arguments are,
/// among the resources and the requests). Absent, with the error printed and `exitCode` set,
/// when a file cannot be read (kExitInput) or a name is unknown or ambiguous (kExitUsage).
/// Without `listResources`, `resources` stays empty: a command that walks the reasoner's
/// resources itself need not copy a list of a million of them.
std::optional<MatchmakingSetup> setUpMatchmaking(const std::string& resourcesFile,
                                                 const std::string& requestsFile,
                                                 const std::string& resource,
                                                 const std::string& request, bool followImports,
                                                 PhaseTimer& timer, int& exitCode,
                                                 bool listResources = true);

} // namespace dozuv::tool
