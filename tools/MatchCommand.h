#pragma once

#include "OutputOptions.h"

#include <string>

namespace CLI {
class App;
} // namespace CLI

namespace dozuv::tool {

/// The arguments of `dozuv match RESOURCES [--requests FILE] [--resource IRI] [--request IRI]
/// [--inference compatibility|subsumption|abduction|contraction|composition|all]`.
struct MatchOptions {
    std::string resources;
    std::string requests; ///< empty: the individuals of `resources` are the requests too
    std::string resource; ///< empty: every resource
    std::string request;  ///< empty: every request
    std::string inference = "all";
    bool noImports = false;
    OutputOptions output;
};

/// Adds the `match` subcommand to `app`; parsing fills `options`.
CLI::App& addMatchCommand(CLI::App& app, MatchOptions& options);

/// Builds the reasoner from `options.resources`, loads the requests, and prints the chosen
/// services for each resource and request (resource-major, in load order) and the covering of
/// each request, with the library's reports or as JSON; returns the exit code.
int runMatchCommand(const MatchOptions& options);

} // namespace dozuv::tool
